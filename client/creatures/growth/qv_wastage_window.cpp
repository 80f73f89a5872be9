/*
 * Builds a popup from its asset, fills it with a title, a text and one slot per item, and holds
 * the caller's step until confirm is clicked. Create instantiates the window and then calls Show;
 * Awake finds the parts and wires the clicks, and each click ends in Close. A static pointer,
 * shared by all copies, remembers the latest one awakened.
 */
#include "client/creatures/growth/qv_wastage_window.h"

#include <memory>

#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"

namespace {

// Does not own the window. A copy clears it only when it points to that copy, so an older popup
// going away leaves a newer one registered.
QVWastageWindow* s_last = nullptr;


}  // namespace

QVWastageWindow* QVWastageWindow::Last() { return s_last; }

QVWastageWindow* QVWastageWindow::Create(const std::string& title, const std::string& content,
                                         const std::vector<protocol::ItemMsg>& itemList, Callback confirm) {
  QVCharacterGrowthKinds::Register();
  auto* w = qvui::InstantiatePopup<QVWastageWindow>(kAsset, {0, 3000, 0}, "QVWastageWindow");
  if (!w) return nullptr;
  w->Show(title, content, itemList, std::move(confirm));
  return w;
}

void QVWastageWindow::Awake() {
  engine::GameObject* r = gameObject();
  titleLabel = qvui::Part<uikit::UILabel>(r, "Camera/TitleLabel");
  contentLabel = qvui::Part<uikit::UILabel>(r, "Camera/ContentLabel");
  itemGrid = qvui::Part<uikit::UIGrid>(r, "Camera/ItemGrid");
  confirmBtn = r->Find("Camera/ConfirmBtn");
  cancelBtn = r->Find("Camera/CancelBtn");
  bgClose = r->Find("Camera/Bg");
  if (!confirmBtn || !cancelBtn) engine::Debug::LogError("QVWastageWindow: the layout lacks its buttons");
  if (confirmBtn)
    qvui::OnClick(confirmBtn.Get(), [this](engine::GameObject*) {
      // Taken first: the step may open another copy, and runs only once.
      Callback step = std::move(m_ConfirmCallBack);
      // A moved-from std::function has no specified content, so it is emptied explicitly; another
      // click would then find nothing to run.
      m_ConfirmCallBack = nullptr;
      Close();
      if (step) step();
    });
  for (engine::GameObject* b : {cancelBtn.Get(), bgClose.Get()})
    if (b) qvui::OnClick(b, [this](engine::GameObject*) { Close(); });
  s_last = this;
}

void QVWastageWindow::OnDestroy() {
  if (s_last == this) s_last = nullptr;
}

void QVWastageWindow::Close() {
  if (confirmBtn) qvui::ClearClick(confirmBtn.Get());
  // Done here as well as in OnDestroy, so Last() stops returning this copy as soon as it closes.
  if (s_last == this) s_last = nullptr;
  engine::Destroy(gameObject());
}

void QVWastageWindow::Show(const std::string& title, const std::string& content,
                           const std::vector<protocol::ItemMsg>& itemList, Callback confirm) {
  m_ConfirmCallBack = std::move(confirm);
  if (titleLabel) titleLabel->set_text(title);
  if (contentLabel) contentLabel->set_text(content);
  if (itemGrid) {
    int32_t index = 0;
    // Each slot gets its own copy of the item, so the caller's list may go afterwards. The index
    // advances even when a slot cannot be created.
    for (const protocol::ItemMsg& item : itemList)
      if (QVUIBackpackSlot* slot =
              QVUIBackpackSlot::Create(std::make_shared<protocol::ItemMsg>(item), index++, itemGrid->gameObject()))
        slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_NONE;
    itemGrid->repositionNow = true;
  }
  // Calling Show again on an open window does not replay the opening animation.
  if (!m_animated) {
    m_animated = true;
    if (engine::GameObject* cam = gameObject()->Find("Camera")) QVUIPopupAnimation::Create(cam, nullptr);
  }
}
