#include "client/social/qv_social_area.h"

#include <cstdint>
#include <memory>

#include "client/core/qv_client_events.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/friends/qv_friend_data_manager.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/social/mail/qv_mailbox_mgr.h"
#include "client/core/qv_install_record.h"

namespace {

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

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVSocialArea::Install() {
  QVInstallRecord& record = Record();
  QVChattingDataMgr::InstallReplyRoutes();
  record.Did(&QVChattingDataMgr::UninstallReplyRoutes);
  QVFriendDataManager::InstallReplyRoutes();
  record.Did(&QVFriendDataManager::UninstallReplyRoutes);
  QVMailboxMgr::Install(record);
  record.Listener(&Events());
}

void QVSocialArea::Uninstall() { Record().Undo(); }
