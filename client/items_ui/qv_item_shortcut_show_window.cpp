/*
 * Keeps one tooltip window and refills it for each item. The first Create builds it from its
 * asset, and Awake finds the parts and sets m_self; later calls go straight to Show, which fills
 * the labels from the item tables and the player's counts and then places the panel. Close and a
 * tap on the background only hide the object. Because the window is reused, Show must set or clear
 * what the previous item left behind.
 */
#include "client/items_ui/qv_item_shortcut_show_window.h"

#include <algorithm>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using qvui::Part;
using qvui::OnClick;
using qvui::SetText;

}  // namespace

QVItemShortcutShowWindow* QVItemShortcutShowWindow::m_self = nullptr;

// Both axes scale by 1280 / width: on a 640-wide screen (100, 300) becomes (200, 600). Half the
// panel width, 194, holds x within 194..1086 before the centre is taken off, so 200 gives -440 and
// 0 would give -446. A y of 600 is above 400 and gives 240; a y of 200 is raised by the panel
// height, 200 - 360 + 244 = 84. A width of 0 or less counts as 1280.
engine::Vector3 QVItemShortcutShowWindow::PanelPosition(float x, float y, int screenWidth) {
  const float k = 1280.0f / static_cast<float>(screenWidth > 0 ? screenWidth : 1280);
  const float xs = x * k;
  const float ys = y * k;
  const float h = m_windowWidth / 2.0f;
  const float px = std::clamp(xs, h, 1280.0f - h) - 640.0f;
  const float py = ys > 400.0f ? ys - 360.0f : ys - 360.0f + m_windowHeight;
  return {px, py, 0};
}

void QVItemShortcutShowWindow::Create(int32_t itemId, float x, float y) {
  if (!m_self) {
    qvui::RegisterWidgetKinds();
    engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVItemShortcutShowWindow");
    if (!go) return;
    go->transform().SetPosition({333, 333, 333});
    go->AddComponent<QVItemShortcutShowWindow>();
  }
  if (m_self) m_self->Show(itemId, x, y);
}

void QVItemShortcutShowWindow::Close() {
  if (m_self) m_self->HideWindow();
}

void QVItemShortcutShowWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_showPanelTrans = r->Find("ShowPanel");
  m_slotRootTrans = r->Find("ShowPanel/SlotRoot");
  m_bgCollider = r->Find("BgCollider");
  m_amountSet = r->Find("ShowPanel/AmountSet");
  m_priceSet = r->Find("ShowPanel/PriceSet");
  m_itemNameLabel = Part<uikit::UILabel>(r, "ShowPanel/NameLabel");
  m_itemRqrLvLabel = Part<uikit::UILabel>(r, "ShowPanel/RqrLvLabel");
  m_keepAmountLabel = Part<uikit::UILabel>(r, "ShowPanel/AmountSet/AmountLabel");
  m_itemPriceLabel = Part<uikit::UILabel>(r, "ShowPanel/PriceSet/PriceLabel");
  m_itemDescLabel = Part<uikit::UILabel>(r, "ShowPanel/DescLabel");
  if (m_slotRootTrans) m_slotCS = QVUIItemReviewSlot::Create(m_slotRootTrans.Get(), {7, 0, 0}, true);
  engine::DontDestroyOnLoad(r);
  m_self = this;
  if (m_bgCollider)
    if (auto* l = uikit::UIEventListener::Get(m_bgCollider.Get()))
      qvui::OnClick(l->gameObject(), [this](engine::GameObject*) { HideWindow(); });
}

// Only the current window clears the pointer, and the next Create then builds a new one.
void QVItemShortcutShowWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVItemShortcutShowWindow::Show(int32_t itemId, float x, float y) {
  const auto* info = QVItemDataMgr::GetLocalItemInfo(itemId);
  if (!info) return;  // nothing to show: stays hidden
  gameObject()->SetActive(true);
  if (m_slotCS) {
    m_slotCS->Create(itemId);
    SetText(m_slotCS->m_nameLabel, "");
  }
  SetText(m_itemNameLabel, QVItemDataMgr::GetItemNameByQuality(*info));
  // A card is counted among the player's creatures by its m_iconName, anything else in the
  // backpack by item id.
  const int32_t kept = info->m_type == QVItem::ItemType::E_CARD
                           ? QVCharacterDataMgr::SharedInstance()->GetPbCharacterAmount(info->m_iconName)
                           : QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(itemId);
  SetText(m_keepAmountLabel, std::to_string(kept));
  SetText(m_itemPriceLabel, std::to_string(info->m_sellPrice));
  SetText(m_itemDescLabel, info->m_desc);
  SetText(m_itemRqrLvLabel,
          info->m_requireLv != 0 ? uikit::Localization::Format("REQUIRE_LV_1", info->m_requireLv) : "");
  // Set both ways, since the last item shown may have been a currency, for which both sections are
  // off.
  const bool currency = QVItemDataMgr::IsCurrency(info);
  if (m_amountSet) m_amountSet->SetActive(!currency);
  if (m_priceSet) m_priceSet->SetActive(!currency);
  if (m_showPanelTrans) m_showPanelTrans->transform().localPosition = PanelPosition(x, y, engine::Screen::width());
}
