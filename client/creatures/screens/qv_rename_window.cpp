/*
 * Asks the player for a new creature name and sends it to the server. Create instantiates the
 * layout, adds the component and hands the caller's data to Show, while Awake finds the widgets
 * and subscribes to the rename reply. Confirm either ends at once on an unchanged name or sends a
 * request and waits. Cancel, an unchanged name and a successful reply all end in Finish, which
 * runs one callback and destroys both the caller's object and the window.
 */
#include "client/creatures/screens/qv_rename_window.h"

#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

engine::GameObject* QVRenameWindow::Create(int64_t cardId, std::optional<std::string> oldName, Callback confirmCallback,
                                           Callback cancelCallback, engine::GameObject* parentGo) {
  qvui::RegisterWidgetKinds();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVRenameWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {800, -800, 800};
  auto* window = go->AddComponent<QVRenameWindow>();
  window->Show(cardId, std::move(oldName), std::move(confirmCallback), std::move(cancelCallback), parentGo);
  return go;
}

void QVRenameWindow::Show(int64_t cardId, std::optional<std::string> oldName, Callback confirmCallback,
                          Callback cancelCallback, engine::GameObject* parentGo) {
  m_currCardId = cardId;
  m_oldName = std::move(oldName);
  m_confirmCallback = std::move(confirmCallback);
  m_cancelCallback = std::move(cancelCallback);
  m_parentGo = parentGo;
  // The input is looked up in Awake, so the old name reaches it only if Awake has already run. No
  // old name gives an empty field.
  if (m_nameInputCS) m_nameInputCS->set_value(m_oldName.value_or(""));
}

void QVRenameWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_confirmBtn = r->Find("Panel/ConfirmBtn");
  m_cancelBtn = r->Find("Panel/CancelBtn");
  if (engine::GameObject* in = r->Find("Panel/NameInput")) m_nameInputCS = in->GetComponent<uikit::UIInput>();
  if (!m_confirmBtn || !m_cancelBtn || !m_nameInputCS)
    engine::Debug::LogError("QVRenameWindow: the layout lacks a button or the name input");
  if (m_confirmBtn) qvui::OnClick(m_confirmBtn.Get(), [this](engine::GameObject*) { OnConfirm(); });
  if (m_cancelBtn) qvui::OnClick(m_cancelBtn.Get(), [this](engine::GameObject*) { OnCancel(); });
  // Every answer clears the waiting flag, a refusal included, so the player can press confirm
  // again. Finish is tied to success alone.
  m_replies.Always(ProtocolId::E_CHARACTER_RENAME_1424, [this] { m_waiting = false; })
      .OnDone(ProtocolId::E_CHARACTER_RENAME_1424, [this] { Finish(m_confirmCallback); })
      .Listen(this);
}

void QVRenameWindow::OnDestroy() { m_replies.Stop(); }

// The callback runs first, while the parent object and the window still exist. A null callback is
// skipped, and a parent that is already gone is left out.
void QVRenameWindow::Finish(const Callback& callback) {
  if (callback) callback();
  if (m_parentGo) engine::Destroy(m_parentGo.Get());
  engine::Destroy(gameObject());
}

void QVRenameWindow::OnConfirm() {
  if (m_waiting) return;
  const std::string name = m_nameInputCS ? m_nameInputCS->value() : std::string();
  // Only a zero-length name is stopped here; a name of three blanks passes and would be sent.
  if (name.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("INPUT_NAME_INVALID"));
    return;
  }
  // The comparison is exact: "Pebble" against "pebble" counts as a change and goes out. Without an
  // old name this shortcut never applies.
  if (m_oldName && name == *m_oldName) {
    Finish(m_confirmCallback);
    return;
  }
  protocol::CardChangeNameCS msg;
  msg.cardId = m_currCardId;
  msg.newName = name;
  // Set before the request goes out, so an answer handled during the call could not have its reset
  // overwritten afterwards.
  m_waiting = true;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_CHARACTER_RENAME_1424), msg);
}

void QVRenameWindow::OnCancel() { Finish(m_cancelCallback); }
