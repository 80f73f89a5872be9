#include "client/player/qv_app_bridge.h"

#include <string>

#include "client/core/qv_client_events.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_data_routes.h"
#include "client/player/qv_player_record_view.h"
#include "client/player/qv_red_point.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/player/qv_user_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/sdk/channel_sdk.h"
#include "client/core/qv_install_record.h"

namespace {

// Back at the login screen the record, the unlock list and the red dots go
// (the backpack's own mirror is the items area's); the review build's story,
// quest and mount texts.
struct PlayerRecordEvents : QVClientEvents {
  void ReleasePlayerData() override {
    QVPlayer::Destroy();
    QVFunctionOpen::GetInstance()->Release();
    QVRedPoint::ReleaseTree();
  }
  void UseReviewNames() override {
    QVStoryChatDataMgr::SharedInstance()->ChangeChatContentToFake();
    QVTaskDataMgr::SharedInstance()->ChangeQuestConentToFake();
    QVPersonalityDataMgr::SharedInstance()->ChangeMountToFake();
  }
};
PlayerRecordEvents& RecordEvents() {
  static PlayerRecordEvents listener;
  return listener;
}

// The player's record, tables and gates: their replies, their config load
// steps and the player view of the areas below.
// The load steps the bridge replaced, put back by its Uninstall.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

void InstallPlayerArea() {
  QVPlayer::InstallReplyRoutes();
  QVPlayerDataRoutes::Install();
  QVFunctionOpen::InstallReplyRoutes();
  QVFunctionOpen::InstallLoader(Record());
  QVTaskDataMgr::InstallLoader(Record());
  QVUserDataMgr::InstallLoader(Record());
  QVStoryChatDataMgr::InstallLoader(Record());

  QVPlayerView::Install(&QVPlayerRecordView::Instance());

  QVClientEvents::Add(&RecordEvents());
  QVBadgeDataMgr::InstallReplyRoutes();
}

}  // namespace

void QVAppBridge::Install() { InstallPlayerArea(); }

void QVAppBridge::Uninstall() {
  QVReplyRoutes::Reset();
  QVPlayerView::Install(nullptr);
  QVClientEvents::Remove(&RecordEvents());
  Record().Undo();
}

// ---- channel SDK callbacks ----

void QVSdkCallbackPump::ResVersionNotify(const std::string& resVerType) {
  QVAndroidSdkMgr::ResVersionNotify(resVerType);
}

void QVSdkCallbackPump::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  sdk::ChannelSdk::Shared().SetReceiver([](std::string_view method, const std::string& arg) {
    if (method == "ResVersionNotify") {
      ResVersionNotify(arg);
    } else if (QVAndroidSdkMgr* bridge = QVAndroidSdkMgr::Instance();
               !bridge || !bridge->OnSdkCallback(method, arg)) {
      engine::Debug::Log("QVSdkCallbackPump: callback " + std::string(method) + " has no handler");
    }
  });
  // The bridge starts the SDK at its creation.
  if (!QVAndroidSdkMgr::Instance()) gameObject()->AddComponent<QVAndroidSdkMgr>();
}

void QVSdkCallbackPump::Update() { sdk::ChannelSdk::Shared().DeliverPending(); }

void QVSdkCallbackPump::OnDestroy() { sdk::ChannelSdk::Shared().SetReceiver(nullptr); }
