/*
 * Builds a confirmation dialog from its asset and drives it until it destroys itself. Create fills
 * in the question, callbacks and cost cells, Start wires the buttons and the reply listener, and a
 * tap runs the stored callback. The confirm flag ties taps and replies together: a tap clears it
 * and an error reply sets it again.
 */
#include "client/player/qv_consume_query_window.h"

#include <memory>

#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"

QVConsumeQueryWindow* QVConsumeQueryWindow::Create(const std::string& tips, Callback confirmCb, Callback cancelCb,
                                                   const LocalDataProto::LocalStarLevelCostInfo& costInfo) {
  qvui::RegisterWidgetKinds();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVConsumeQueryWindow");
  if (!go) return nullptr;
  auto* window = go->GetComponent<QVConsumeQueryWindow>();
  if (!window) window = go->AddComponent<QVConsumeQueryWindow>();
  // Fill uses the handles that Awake looks up, so Awake must have run by now; otherwise the
  // question stays unset and the grid counts as missing.
  window->Fill(tips, std::move(confirmCb), std::move(cancelCb), costInfo);
  return window;
}

void QVConsumeQueryWindow::Awake() {
  engine::GameObject* go = gameObject();
  m_tipsLb = qvui::FindDeepComponent<uikit::UILabel>(go, "TipsLabel");
  m_grid = qvui::FindDeepComponent<uikit::UIGrid>(go, "Grid");
  m_confirmBtn = go->FindDeep("ConfirmBtn");
  m_cancelBtn = go->FindDeep("CancelBtn");
}

void QVConsumeQueryWindow::Fill(const std::string& tips, Callback confirmCb, Callback cancelCb,
                                const LocalDataProto::LocalStarLevelCostInfo& costInfo) {
  if (m_tipsLb) m_tipsLb->set_text(tips);
  m_confirmCallback = std::move(confirmCb);
  m_cancelCallback = std::move(cancelCb);
  // The callbacks are stored before this check, so a dialog without a grid still confirms and
  // cancels; it only lacks its cost cells.
  if (!m_grid) {
    engine::Debug::LogError("consume dialog: no Grid for the cost cells");
    return;
  }
  for (const auto& cost : costInfo.mCostItemList) {
    auto item = std::make_shared<protocol::ItemMsg>();
    item->itemId = cost.mItemId;
    item->itemCount = cost.mNum;
    QVUIItemReviewSlot* cell = QVUIItemReviewSlot::Create(m_grid->gameObject(), {0, 0, 0}, false, item, false);
    if (cell && cell->m_nameLabel) cell->m_nameLabel->gameObject()->SetActive(true);
  }
  m_grid->Reposition();
}

void QVConsumeQueryWindow::Start() {
  if (m_confirmBtn) qvui::OnClick(m_confirmBtn.Get(), [this](engine::GameObject*) { OnConfirm(); });
  if (m_cancelBtn) qvui::OnClick(m_cancelBtn.Get(), [this](engine::GameObject*) { OnCancel(); });
  // The caller's screen shows a refusal; here it only lets the player try again.
  m_replies.OnDone(
      E_UNLOCK_SECOND_CHARACTERISTIC_95011, [this] { engine::Destroy(gameObject()); },
      [this](const QVReplyTable::Frame&) { SetConfirmEnabled(true); });
  m_replies.Listen(this);
}

// The reply handlers capture this, so listening has to end with the component.
void QVConsumeQueryWindow::OnDestroy() { m_replies.Stop(); }

void QVConsumeQueryWindow::SetConfirmEnabled(bool on) {
  m_confirmEnabled = on;
  if (m_confirmBtn) uikit::UIButton::SetUIButtonUsable(m_confirmBtn.Get(), on);
}

void QVConsumeQueryWindow::OnConfirm() {
  // One paid request at a time: the button waits for the server's answer.
  if (!m_confirmEnabled) return;
  // The button goes off before the callback runs, so a callback that leads straight back here
  // finds the flag cleared.
  SetConfirmEnabled(false);
  if (m_confirmCallback) m_confirmCallback();
}

void QVConsumeQueryWindow::OnCancel() {
  // Cancel does not look at the confirm flag, so it also closes a dialog that is waiting for a
  // reply.
  if (m_cancelCallback) m_cancelCallback();
  engine::Destroy(gameObject());
}

