#include "client/social/qv_social_area.h"

#include <cstdint>
#include <memory>

#include "client/core/qv_client_events.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/friends/qv_friend_data_manager.h"
#include "client/social/friends/qv_friend_list_window.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/social/mail/qv_mailbox_mgr.h"
#include "client/ui/qv_ui_data_hooks.h"

namespace {

constexpr const char* kActions[] = {"QVChatPanel.Create", "QVFriendListWindow.Create", "QVFriendFightWindow.Create",
                                    "QVFriendFightWindow.CtrateRingWindow"};

struct SocialEvents : QVClientEvents {
  // Back at the login screen the waiting invitations are refused first, and
  // the last login's chat is forgotten.
  void ClearServerData() override {
    QVInteractionDataMgr::SharedInstance()->ClearData();
    QVChattingDataMgr::Release();
  }
};
SocialEvents& Events() {
  static SocialEvents listener;
  return listener;
}

}  // namespace

void QVSocialArea::Install() {
  QVChattingDataMgr::InstallReplyRoutes();
  QVFriendDataManager::InstallReplyRoutes();
  QVMailboxMgr::Install();
  auto& actions = QVUIDataHooks::Get().actions;
  actions[kActions[0]] = [](int64_t) { QVChatPanel::Create(); };
  actions[kActions[1]] = [](int64_t) { QVFriendListWindow::Create(); };
  actions[kActions[2]] = [](int64_t) { QVFriendFightWindow::Create(); };
  actions[kActions[3]] = [](int64_t) { QVFriendFightWindow::CtrateRingWindow(); };
  QVClientEvents::Add(&Events());
}

void QVSocialArea::Uninstall() {
  QVClientEvents::Remove(&Events());
  for (const char* a : kActions) QVUIDataHooks::Get().actions.erase(a);
}
