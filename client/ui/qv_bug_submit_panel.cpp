/*
 * Opens the bug report panel, sends the typed text to the server and reports success. Start looks
 * up the controls and wires the buttons; Submit sends the request but does not wait for its
 * result. The reply comes back separately through m_replies, which listens between OnEnable and
 * OnDisable, and only a success clears the input.
 */
#include "client/ui/qv_bug_submit_panel.h"

#include <string>

#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "generated/protocol/messages.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::ProtocolId;

QVBugSubmitPanel* QVBugSubmitPanel::Create() {
  qvui::RegisterLayoutKinds();
  auto* wnd = qvui::OpenStackWindow<QVBugSubmitPanel>(kAsset, QVWindowID::E_WINDOW_ID_BUGPANEL, "QVBugSubmitPanel");
  if (!wnd) return nullptr;
  // The stack places its windows at its origin; this one sits a little lower.
  wnd->gameObject()->transform().localPosition = {0, -20, 0};
  return wnd;
}

void QVBugSubmitPanel::FindControls() {
  engine::GameObject* r = gameObject();
  auto go = [r](const char* path) { return engine::Handle<engine::GameObject>(r->Find(path)); };
  m_coverBg = go("CoverBg");
  m_cancelBtn = go("Panel/CancelBtn");
  m_submitBtn = go("Panel/SubmitBtn");
  engine::GameObject* input = r->Find("Panel/BugFeedbackInput");
  m_bugFeedbackInput = input ? input->GetComponent<uikit::UIInput>() : nullptr;
  // The panel still works without its input: Submit then treats the text as empty and asks for
  // one.
  if (!m_bugFeedbackInput) engine::Debug::LogWarning("BugFeedBackPanel: no input");
}

void QVBugSubmitPanel::Start() {
  FindControls();
  auto on = [](const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
    // A control missing from the template is skipped, so the remaining buttons still get their
    // handlers.
    if (!go) return;
    qvui::OnClick(go.Get(), [fn = std::move(fn)](engine::GameObject*) { fn(); });
  };
  // Closing goes by window id, so the backdrop and the cancel button share one handler that does
  // not hold the panel.
  auto close = [] { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_BUGPANEL); };
  on(m_coverBg, close);
  on(m_cancelBtn, close);
  on(m_submitBtn, [this] { Submit(); });
}

void QVBugSubmitPanel::Submit() {
  // No trimming and no length check here: the input's template limits it.
  if (!m_bugFeedbackInput || m_bugFeedbackInput->value().empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PLESSE_INPUT_BUG"));
    return;
  }
  protocol::SendBugMsgCS req;
  req.bugStr = m_bugFeedbackInput->value();
  // The id must match the one registered in OnEnable, or the success would neither clear the input
  // nor show its message.
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(int32_t(ProtocolId::E_SUBNIT_BUG_MSG_6201), req, true);
}

void QVBugSubmitPanel::OnEnable() {
  // A refusal keeps the text, so the player can send it again.
  m_replies.OnDone(ProtocolId::E_SUBNIT_BUG_MSG_6201, [this] {
    // The input is optional here too; the success message shows even without it.
    if (m_bugFeedbackInput) m_bugFeedbackInput->set_value("");
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("SUBMIT_BUG_SUCCESS"));
  });
  m_replies.Listen(this);
}

// Pairs with the Listen in OnEnable: a reply that arrives while the panel is disabled does not
// clear the input or show the message.
void QVBugSubmitPanel::OnDisable() { m_replies.Stop(); }
