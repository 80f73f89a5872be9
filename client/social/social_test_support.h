#pragma once
// A logged-in client against the dev server on loopback for the chat and
// mail windows: the UI root with its window stack and UI system, the chat
// store's and the creature store's reply routes, requests through the
// client's HttpMgr and frames on the virtual clock in the "City" scene. A
// second trainer ("orrin", same guild) speaks through the dev server.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

namespace social_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

class SocialDevTest : public testing::Test {
 protected:
  static constexpr const char* kAccount = "quenra";
  static constexpr const char* kOther = "orrin";

  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVChattingDataMgr::Release();
    QVCharacterDataMgr::ResetForTests();
    uikit::Localization::Reset();
    uikit::TouchDriver::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    QVUISystem::Instance()->ResetForTests();
    engine::SceneManager::RegisterScene("City", [] {});
    engine::SceneManager::LoadScene("City");
    engine::Engine::RunFrame();

    testkit::DevAccount other{"orrin", "not-a-real-pw-3", 0, 0, 0, "Orrin", 10, 0, {120001}};
    other.guildName = "Tidewardens";
    dev.AddAccount(std::move(other));
    ASSERT_TRUE(dev.Start());

    QVChattingDataMgr::InstallReplyRoutes();
    QVCharacterDataMgr::Install();
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType),
                               {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
  }
  void TearDown() override {
    QVChattingDataMgr::Release();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVCharacterDataMgr::ResetForTests();
    QVUISystem::Instance()->ResetForTests();
    events::Messenger::Reset();
    engine::Engine::Reset();
  }

  static void Texts(std::initializer_list<std::pair<const char*, const char*>> texts) {
    uikit::Localization::Dictionary d;
    for (int i = 0; i < 32; ++i) d["FACE_" + std::to_string(i)] = "{f" + std::to_string(i) + "}";
    for (auto [k, v] : texts) d[k] = v;
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }

  // Logs in, takes the player record and makes the UI root.
  void LogIn() {
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    const testkit::DevAccount me = *dev.Account(kAccount);
    protocol::PlayerSC record;
    record.id = me.playerId;
    record.name = me.playerName;
    record.level = me.level;
    record.iconId = "1";
    record.allianceName = me.guildName;
    QVPlayer::sharedInstance()->SetPlayerData(record);

    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject* cam = engine::GameObject::Create("Camera", root);
    engine::GameObject::Create("ChildRoot", cam);
    windows = root->AddComponent<QVUIWindowMgr>();
  }

  // Runs frames until a frame of the id has been handed to the windows.
  bool Replied(int32_t id) { return RepliedSince(seen.size(), id); }
  // From a place in `seen` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen, from, id); }
  // A request of no concern to chat; the pushes ride on its reply.
  bool Heartbeat() {
    HttpMgr::HttpCmdRequest(1000, int32_t{0}, false);
    return Replied(1000);
  }
  int32_t PlayerId(const char* account) { return dev.Account(account)->playerId; }
  static void Tap(engine::GameObject* go) { ASSERT_EQ(uikit::Press(go), go) << (go ? go->name() : "none"); }

  testkit::DevServer dev;
  QVUIWindowMgr* windows = nullptr;
  std::vector<int32_t> seen;
};

}  // namespace social_test
