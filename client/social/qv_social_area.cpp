#include "client/social/qv_social_area.h"

#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/mail/qv_mailbox_mgr.h"

void QVSocialArea::Install() {
  QVChattingDataMgr::InstallReplyRoutes();
  QVMailboxMgr::Install();
}
