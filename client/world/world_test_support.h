#pragma once
// Shared pieces of the world tests: temporary data and package folders with
// the packed sample maps copied into the downloaded folder, the sample
// scene table loaded, and the world state fresh per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "client/config/qv_config_load.h"
#include "client/config/qv_pb_file.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_test_bundles.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "platform/uikit/touch.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/game_object.h"
#include "platform/events/messenger.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "testkit/dev_server.h"

// A PNG header of the given size: all the picture reader looks at.
inline std::string TestPngOfSize(int w, int h) {
  using namespace std::string_literals;
  std::string b = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"s;
  for (int v : {w, h})
    for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<char>((v >> shift) & 0xff));
  return b + "\x08\x06\0\0\0"s;
}

// A trainer standing in the scene without a map, facing `heading` degrees
// about the vertical axis, in the shape the map builds it.
inline QVPlayerControllerEntity* MakeTrainer(float heading = 0.0f) {
  engine::GameObject* root = engine::GameObject::Create("SelfPlayer(Clone)");
  engine::GameObject* body = engine::GameObject::Create("Player", root);
  body->AddComponent<engine::CharacterController>();
  engine::GameObject::Create("ShowPoint", body);
  engine::GameObject::Create("CharacterContainer", body);
  engine::GameObject::Create("Pet", root);
  body->transform().SetLocalEulerAngles({0, heading, 0});
  return body->AddComponent<QVPlayerControllerEntity>();
}

// The game login of a dev-server trainer as the client sends it: the account
// login, then the game login, whose player record is set as the HTTP
// manager's reply sets it. Answers the login reply's scene frame (its third),
// for the test to hand on as the manager does, once it is ready for it.
inline std::optional<QVNetworkProtocol::QVProtocol::RspMsgCntx> LogInTrainer(testkit::DevServer& dev,
                                                                              const std::string& account,
                                                                              const std::string& password) {
  using QVNetworkProtocol::ProtocolId;
  using QVNetworkProtocol::QVProtocol;
  http::HttpClient client;
  auto post = [&](const std::string& url, ProtocolId id, const auto& msg) {
    http::HttpResult r = client.Post(url, QVProtocol::PackMsg(QVNetworkProtocol::ToInt(id), QVProtocol::SessionId(), msg));
    EXPECT_TRUE(r.ok) << r.error;
    return QVProtocol::ParseRspCmd(r.body);
  };
  protocol::LoginWCS request;
  request.account = account;
  request.password = password;
  auto accountReply = post(dev.LoginUrl(), ProtocolId::E_LOGIN_LOGIN_SERVER_10002, request);
  protocol::LoginWSC w;
  EXPECT_EQ(accountReply.size(), 1u);
  if (accountReply.size() != 1u || !QVProtocol::PBDeserialize(w, accountReply[0].cmd) || w.srvList.empty()) {
    ADD_FAILURE() << account << ": the account login gave no server";
    return std::nullopt;
  }
  protocol::LoginCS login;
  login.account = w.code;
  login.srvId = w.srvList.at(0).srvId;
  auto frames = post(dev.GameUrl(), ProtocolId::E_LOGIN_GAME_SERVER_1001, login);
  EXPECT_EQ(frames.size(), 3u);
  protocol::PlayerSC player;
  if (frames.size() != 3u || !QVProtocol::PBDeserialize(player, frames[1].cmd)) {
    ADD_FAILURE() << account << ": the game login gave no player record";
    return std::nullopt;
  }
  QVPlayer::sharedInstance()->SetPlayerData(player);
  return frames[2];
}

class WorldTest : public qvtest::BundleFolders {
 protected:
  void SetUp() override {
    BundleFolders::SetUp();
    // The window layouts of the game, in this test's package folder.
    std::filesystem::copy(std::string(QV_UI_DATA_DIR) + "/Resources", package_ / "Resources",
                          std::filesystem::copy_options::recursive);
    qvui::RegisterLayoutKinds();
    uikit::TouchDriver::Reset();
    events::Messenger::Reset();
    uikit::Localization::Reset();
    engine::SettingsStore::Shared().DeleteAll();
    QVFileUtils::SetTableKeys(QVTableKeys());
    ResetWorld();
    // The world's replies, as the world area's start-up subscribes them.
    QVSceneDataMgr::InstallReplies();
    for (const char* map : {"110000001", "110000005", "110001099", "110010000"}) CopySampleMap(map);
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    std::string bytes = ReadSample("/Xml/RC2/scene.pb");
    ASSERT_TRUE(LocalDataProto::ReadPbFile(bytes, *scene, "scene.pb"));
    QVConfigTables::Instance().scene = scene;
  }
  void TearDown() override {
    QVSceneDataMgr::UninstallReplies();
    ResetWorld();
    QVConfigTables::Instance().scene.reset();
    engine::SettingsStore::Shared().DeleteAll();
    events::Messenger::Reset();
    BundleFolders::TearDown();
  }

  static void ResetWorld() {
    AsyncLoadingScene::ResetForTests();
    QVSceneDataMgr::Release();
    QVSceneDataMgr::ClearState();
    QVSceneDataMgr::m_IsJoystick = true;
    QVSceneDataMgr::targetSceneId = 0;
    QVSceneDataMgr::m_BuildingCategory = QVSceneDataMgr::BuildingCategory::Scene;
    VxMapDataMgr::MapLoadOk = false;
    VxMapDataMgr::LocalMapInfo.reset();
    // A team left by an earlier test would fight the next one's encounters.
    QVCharacterDataMgr::Uninstall();
    QVCharacterDataMgr::ResetForTests();
    QVTeamsData::ResetForTests();
  }

  static std::string ReadSample(const std::string& relative) {
    std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path MapFile(const std::string& name) const {
    return data_ / ("AssetBundles/VxMaps/Pb/" + name + ".pb");
  }
  void WriteMapBytes(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(MapFile(name).parent_path());
    std::ofstream(MapFile(name), std::ios::binary) << bytes;
  }
  void CopySampleMap(const std::string& name) const {
    WriteMapBytes(name, ReadSample(VxMapDataMgr::MapFilePath(name)));
  }
  std::string ReadMapBytes(const std::string& name) const {
    std::ifstream in(MapFile(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};
