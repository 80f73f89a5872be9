#include "client/social/qv_social_area.h"

#include "client/social/chat/qv_chat_panel.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/friends/qv_check_other_window.h"
#include "client/social/friends/qv_friend_data_manager.h"
#include "client/social/friends/qv_friend_list_window.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/login/qv_login_hooks.h"
#include "client/social/mail/qv_mailbox_mgr.h"
#include "client/social/qv_social_hooks.h"
#include "client/ui/qv_ui_data_hooks.h"

void QVSocialArea::Install() {
  QVChattingDataMgr::InstallReplyRoutes();
  QVFriendDataManager::InstallReplyRoutes();
  QVMailboxMgr::Install();
  QVSocialHooks::Current().openPlayerCard = [](const std::string& portrait, const std::string& name, int32_t level,
                                               int32_t playerId) {
    QVCheckOtherWindow::Create(portrait, name, level, playerId, QVCheckOtherWindow::Type::E_CHAT);
  };
  auto& actions = QVUIDataHooks::Get().actions;
  actions["QVChatPanel.Create"] = [](int64_t) { QVChatPanel::Create(); };
  actions["QVFriendListWindow.Create"] = [](int64_t) { QVFriendListWindow::Create(); };
  actions["QVFriendFightWindow.Create"] = [](int64_t) { QVFriendFightWindow::Create(); };
  actions["QVFriendFightWindow.CtrateRingWindow"] = [](int64_t) { QVFriendFightWindow::CtrateRingWindow(); };
  // Back at the login screen the waiting invitations are refused first, and
  // the last login's chat is forgotten.
  QVLoginHooks& login = QVLoginHooks::Get();
  login.releasePlayerData = [before = login.releasePlayerData] {
    QVInteractionDataMgr::SharedInstance()->ClearData();
    QVChattingDataMgr::Release();
    if (before) before();
  };
}
