/*
 * Runs the popup that offers actions on one chosen player inside the chat window. ShowFor stores
 * the player and shows the popup, and its four buttons all lead to PrivateUIMessage, which picks
 * the action by the tapped object's name. The chosen id stays until the next ShowFor.
 */
#include "client/social/chat/qv_private_ui_listen.h"

#include "client/social/chat/qv_chat_panel.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_controls.h"

namespace {
constexpr const char* kOwner = "QVPrivateUIListen";
}  // namespace

// Gives null when the chat window, the popup object or its component is absent, so callers must
// check.
QVPrivateUIListen* QVPrivateUIListen::Find() {
  QVChatPanel* chat = QVChatPanel::GetInstance();
  engine::GameObject* go = chat ? chat->gameObject()->Find(kObjectName) : nullptr;
  return go ? go->GetComponent<QVPrivateUIListen>() : nullptr;
}

void QVPrivateUIListen::Awake() {
  engine::GameObject* r = gameObject();
  m_privateUI = engine::Handle<engine::GameObject>(r);
  m_closeBtn = qvui::Child(r, "CloseBtn", kOwner);
  m_privateBtn = qvui::Child(r, "Startprivate", kOwner);
  m_blackListBtn = qvui::Child(r, "Blacklist", kOwner);
  m_addFriendBtn = qvui::Child(r, "AddFriendlist", kOwner);
  // One handler for the four buttons, told which one was tapped.
  for (const auto* button : {&m_closeBtn, &m_privateBtn, &m_blackListBtn, &m_addFriendBtn}) {
    if (!*button) continue;  // a missing child was logged when looked up
    // The handler keeps its own handle to the button, which tells PrivateUIMessage what was
    // tapped, and does nothing once the popup is gone.
    qvui::OnClick(button->Get(), [self = engine::Handle<QVPrivateUIListen>(this), tapped = *button] {
      if (self) self->PrivateUIMessage(tapped.Get());
    });
  }
}

void QVPrivateUIListen::ShowFor(int32_t heroId, const std::string& heroName) {
  m_heroId = heroId;
  m_heroName = heroName;
  gameObject()->SetActive(true);  // its parts are found when it first shows
}

// These names must match the children looked up in Awake. A null tap becomes an empty name and is
// ignored. Closing is handled before the id check, so the popup can be closed even with no player
// chosen.
void QVPrivateUIListen::PrivateUIMessage(engine::GameObject* tapped) {
  const std::string name = tapped ? tapped->name() : std::string();
  if (name == "CloseBtn") {
    qvui::Show(m_privateUI, false);
    return;
  }
  if (name != "Startprivate" && name != "Blacklist" && name != "AddFriendlist") return;
  // Id 0 stands for no player, the value before any ShowFor with a real id.
  if (m_heroId == 0) {
    engine::Debug::LogWarning("QVPrivateUIListen: no player chosen for the private-chat popup; nothing sent");
    return;
  }
  if (name == "Startprivate") {
    QVChatPanel* chat = QVChatPanel::GetInstance();
    if (!chat) return;
    // Moves the tab marks from world to private before the chat starts.
    qvui::Show(chat->m_worldClick, false);
    qvui::Show(chat->m_worldUnClick, true);
    qvui::Show(chat->m_privateClick, true);
    qvui::Show(chat->m_privateUnClick, false);
    chat->PrivateChatting(m_heroId, m_heroName);
    qvui::Show(m_privateUI, false);
  } else if (name == "Blacklist") {
    using uikit::Localization;
    // Blacklisting waits for the answer. The chat window is looked up again then, as it may have
    // closed while the question was open.
    QVQueryWindow::ShowQueryWindow(
        Localization::Get("BLACKLIST"), Localization::Format("YESORNO_BLACK_LIST"), Localization::Get("YES"),
        Localization::Get("NO"),
        [] {
          if (QVChatPanel* chat = QVChatPanel::GetInstance()) chat->ConfirmBlackListListen();
        },
        nullptr, false);
  } else {
    // The popup stays open after the request, unlike after starting a private chat.
    QVInteractionDataMgr::SendApplyFriendMessage(m_heroId);
  }
}
