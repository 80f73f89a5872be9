// The channel SDK's callbacks end to end: the stand-in SDK, the callback pump,
// the bridge, the HTTP manager and the loopback game server.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_net_platform_view.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_sdk_settings.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/player/qv_app_bridge.h"
#include "client/protocol/codec.h"
#include "generated/protocol/messages.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/uikit/markup.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using testkit::ScriptFrame;
using testkit::ScriptReply;

std::string Varint(uint64_t v) {
  std::string out;
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
  return out;
}
std::string IntField(uint32_t field, uint64_t v) { return Varint(field << 3) + Varint(v); }
std::string TextField(uint32_t field, const std::string& t) { return Varint((field << 3) | 2) + Varint(t.size()) + t; }

sdk::ChannelSdk& Sdk() { return sdk::ChannelSdk::Shared(); }
bool SceneIs(const char* name) { return engine::SceneManager::activeSceneName() == name; }

class SdkCallbackTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    for (const char* scene : {"LoginWindow", "Battle"})
      engine::SceneManager::RegisterScene(scene, [] {});
    for (QVMacro e : {QVMacro::CST_3RD_PARTY_LOGIN_SUCC, QVMacro::CST_3RD_PARTY_LOGIN_FAIL,
                  QVMacro::CST_3RD_PARTY_LOGOUT_FAIL, QVMacro::CST_3RD_PARTY_CHARGING_SUCC,
                  QVMacro::CST_3RD_PARTY_CHARGING_FAIL})
      events::Messenger::AddListener<>(e, this, [this, e] { ++broadcasts[e]; });
  }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVAppManager::ResetForTests();
    QVAppManager::ResetAppStateForTests();
    QVNetworkProtocol::QVProtocol::Reset();
    SdkSettings() = QVSdkSettings{};
    Sdk().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    QVPlatformDataMgr::DestroyInstance();
    QVLoginWindow::ResetLoginState();
    QVSdkMgr::m_staAdultState = "-1";
    QVStatisticsSdk::Reset();
  }

  // The start-up scene with the HTTP manager and the SDK's pump and bridge.
  // Without a scene: the client's start-up, before the login scene loads.
  void Launch(const char* scene = nullptr) {
    if (scene) engine::SceneManager::LoadScene(scene);
    engine::Engine::RunFrame();
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    engine::GameObject::Create("SdkBridge")->AddComponent<QVSdkCallbackPump>();
    ASSERT_TRUE(engine::Engine::RunUntil(&QVAndroidSdkMgr::IsInitFin, 5));
  }
  static void Channel(int id, const char* name = "yyb") {
    QVPlatformDataMgr::SharedInstance()->ParseConfig(
        std::string("name = ") + name + "\nid = " + std::to_string(id) +
        "\n3rdUserSystem = true\nshowCustomServer = false\nsetAccessToken = false\n"
        "submitDataWhenLogout = false\ndomain = http://127.0.0.1:1\n");
  }
  size_t Requests(int32_t id) const {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.id == id;
    return n;
  }
  std::vector<testkit::ReceivedRequest> RequestsOf(int32_t id) const {
    std::vector<testkit::ReceivedRequest> out;
    for (const auto& r : server.Requests())
      if (r.id == id) out.push_back(r);
    return out;
  }
  int Count(QVMacro event) { return broadcasts[event]; }

  testkit::LoopbackHttpServer server;
  testkit::FakeWindowServices windows;
  std::vector<std::string>& popups = windows.popups;
  std::map<QVMacro, int> broadcasts;
  // Review mode follows the SDK's own resource-switch answer.
  testkit::ProviderSwap<QVPlatformView> platform{&QVNetPlatformView::Instance()};
};

TEST_F(SdkCallbackTest, ReviewAnswerIsTakenOnceAndLaterAnswersReplaceIt) {
  Sdk().EditScript([](sdk::Script& s) { s.resVersion = "0"; });
  Launch();
  EXPECT_EQ(Sdk().CountCalls("Init"), 1u);
  EXPECT_TRUE(QVAndroidSdkMgr::IsResNeedSwitch());
  EXPECT_TRUE(QVAppManager::IsApCheck());
  Sdk().Post("ResVersionNotify", "1");
  engine::Engine::RunFrame();
  EXPECT_TRUE(QVAndroidSdkMgr::IsInitFin());
  EXPECT_FALSE(QVAndroidSdkMgr::IsResNeedSwitch());
  EXPECT_FALSE(QVAppManager::IsApCheck());
}

TEST_F(SdkCallbackTest, LoginInBattleGoesBackToLoginAndAnnouncesOnceThere) {
  Launch();
  engine::SceneManager::LoadScene("Battle");
  ASSERT_TRUE(engine::Engine::RunUntil([] { return SceneIs("Battle"); }, 5));
  Sdk().Post("LoginNotify", "Successful|1");
  Sdk().Post("LoginNotify", "Successful|1");
  engine::Engine::RunFrame();  // both delivered in one frame
  EXPECT_TRUE(QVAndroidSdkMgr::IsLogined());
  EXPECT_EQ(QVSdkMgr::m_staAdultState, "1");
  EXPECT_EQ(Count(QVMacro::CST_3RD_PARTY_LOGIN_SUCC), 0);
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Count(QVMacro::CST_3RD_PARTY_LOGIN_SUCC) > 0; }, 5));
  EXPECT_TRUE(SceneIs("LoginWindow"));
  engine::Engine::RunFor(2);
  EXPECT_EQ(Count(QVMacro::CST_3RD_PARTY_LOGIN_SUCC), 1);
}

TEST_F(SdkCallbackTest, LoginTextsAtTheLoginScene) {
  Launch("LoginWindow");
  Sdk().Post("LoginNotify", "Successful");
  engine::Engine::RunFrame();
  EXPECT_EQ(Count(QVMacro::CST_3RD_PARTY_LOGIN_SUCC), 1);  // in the frame it arrives
  EXPECT_EQ(QVSdkMgr::m_staAdultState, "-1");
  Sdk().Post("LoginNotify", "Successful|");
  Sdk().Post("LoginNotify", "");
  Sdk().Post("LoginNotify", "successful");
  engine::Engine::RunFrame();
  EXPECT_EQ(QVSdkMgr::m_staAdultState, "");
  EXPECT_EQ(Count(QVMacro::CST_3RD_PARTY_LOGIN_SUCC), 2);
  Sdk().Post("LoginNotify", "Failed");
  engine::Engine::RunFrame();
  EXPECT_EQ(Count(QVMacro::CST_3RD_PARTY_LOGIN_FAIL), 1);
}

TEST_F(SdkCallbackTest, LogoutInStartUpSceneOnlyClearsTheFlagElsewhereGoesBackToLogin) {
  Launch();
  QVAndroidSdkMgr::SetLoginState(true);
  Sdk().ClearCalls();
  Sdk().Post("LogoutNotify", "Successful");
  engine::Engine::RunFor(1);
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());
  EXPECT_TRUE(SceneIs(""));
  EXPECT_EQ(Sdk().CountCalls("SendPlayerExtendData"), 0u);

  engine::SceneManager::LoadScene("Battle");
  ASSERT_TRUE(engine::Engine::RunUntil([] { return SceneIs("Battle"); }, 5));
  QVAndroidSdkMgr::SetLoginState(true);
  Sdk().Post("LogoutNotify", "Successful");
  ASSERT_TRUE(engine::Engine::RunUntil([] { return SceneIs("LoginWindow"); }, 5));
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());
  EXPECT_EQ(Sdk().CountCalls("SendPlayerExtendData"), 1u);

  Sdk().Post("LogoutNotify", "Failed");
  engine::Engine::RunFrame();
  EXPECT_EQ(popups, std::vector<std::string>{"LOGOUT_FAILED"});
  EXPECT_EQ(Count(QVMacro::CST_3RD_PARTY_LOGOUT_FAIL), 1);
}

TEST_F(SdkCallbackTest, PaidOrderOnYingyongbaoIsVerifiedAndItsRecordDeleted) {
  Channel(1002);
  QVAndroidSdkMgr::SdkSetAccessToken("tok-secret");
  QVAndroidSdkMgr::SetLoginState(true);
  server.On(1801, ScriptReply::Frames({ScriptFrame::Ok(1801, IntField(1, 9001) + TextField(2, "srv-ext"))}));
  server.On(1803, ScriptReply::Frames({ScriptFrame::Ok(1803)}));
  std::string log;
  auto previous = engine::Debug::SetSink([&log](engine::LogLevel, std::string_view text) {
    log.append(text);
    log.push_back('\n');
  });
  Launch();
  QVAndroidSdkMgr::GetOrderId(60, 600, "Crystals", "{}");
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Sdk().CountCalls("deleteFromlocal") > 0; }, 20));

  const auto orders = RequestsOf(1801);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].body, IntField(1, 60) + TextField(2, "tok-secret"));
  ASSERT_EQ(Sdk().CountCalls("AsyncRecharge"), 1u);
  const auto json = std::get<std::string>(Sdk().CallsTo("AsyncRecharge")[0].args.at(0));
  EXPECT_NE(json.find("9001"), std::string::npos);
  EXPECT_EQ(Count(QVMacro::CST_3RD_PARTY_CHARGING_SUCC), 1);
  const auto verify = RequestsOf(1803);
  ASSERT_EQ(verify.size(), 1u);
  EXPECT_EQ(verify[0].body, IntField(1, 9001) + TextField(2, "sim-auth"));
  const auto del = Sdk().CallsTo("deleteFromlocal");
  ASSERT_EQ(del.size(), 1u);
  EXPECT_EQ(std::get<std::string>(del[0].args.at(0)), "9001");
  EXPECT_FALSE(QVAndroidSdkMgr::Instance()->m_isVerifyNow);
  // Secrets stay out of the call dump.
  const std::string dump = Sdk().DumpCalls();
  EXPECT_EQ(dump.find("srv-ext"), std::string::npos);
  EXPECT_EQ(dump.find("tok-secret"), std::string::npos);
  engine::Debug::SetSink(std::move(previous));
  EXPECT_NE(log.find("orderId=9001"), std::string::npos);
  for (const char* secret : {"srv-ext", "tok-secret", "sim-auth"}) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// The server's refusal of an order shows as written: its brackets start no
// colour in the popup.
TEST_F(SdkCallbackTest, AnOrderRefusalTextShowsAsWritten) {
  Channel(1501, "tobrel");
  testkit::FakePlayerView player;
  player.id = 77;
  protocol::ErrSC err;
  err.msg = "[ff0000]sold[-] out";
  server.On(1801, ScriptReply::Frames({ScriptFrame::Error(1801, 4, protocol::Encode(err))}));
  Launch();
  QVAndroidSdkMgr::GetOrderId(61, 100, "Pack", "");
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return !popups.empty(); }, 20));
  EXPECT_EQ(uikit::StripMarkup(popups[0]), "[ff0000]sold[-] out");
}

TEST_F(SdkCallbackTest, OrderErrorShowsTheServerTextAndStartsNoPayment) {
  Channel(1501, "tobrel");
  testkit::FakePlayerView player;
  player.id = 77;
  protocol::ErrSC err;
  err.msg = "sold out";
  server.On(1801, ScriptReply::Frames({ScriptFrame::Error(1801, 4, protocol::Encode(err))}));
  Launch();
  QVAndroidSdkMgr::GetOrderId(61, 100, "Pack", "");
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return !popups.empty(); }, 20));
  EXPECT_EQ(popups[0], "sold out");
  EXPECT_EQ(RequestsOf(1801).at(0).body, IntField(1, 61) + TextField(2, "sim-pay-info77"));
  EXPECT_EQ(Sdk().CountCalls("AsyncRecharge"), 0u);
  EXPECT_EQ(QVAndroidSdkMgr::m_currPurchaseGoodId, 61);
  // Off-device the request still goes, with the placeholder as pay info.
  SdkSettings().platformKind = QVPlatformKind::E_OTHER;
  QVAndroidSdkMgr::GetOrderId(62, 100, "Pack", "");
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Requests(1801) == 2; }, 20));
  EXPECT_EQ(RequestsOf(1801)[1].body, IntField(1, 62) + TextField(2, SdkSettings().offDevicePlaceholder + "77"));
  // Verification is for Yingyongbao only.
  QVAndroidSdkMgr::Instance()->VerifyOrder(5, "x");
  engine::Engine::RunFor(2);
  EXPECT_EQ(Requests(1803), 0u);
}

TEST_F(SdkCallbackTest, StoredPurchaseRecordIsVerifiedUntilTheServerConfirmsIt) {
  Channel(1002);
  QVAndroidSdkMgr::SetLoginState(true);
  Sdk().EditScript([](sdk::Script& s) {
    s.answers["GetRecordOrderInfo"] =
        R"({"openId":"o","openKey":"k","payToken":"t","pf":"p","pfKey":"f","order":"not-a-number"})";
  });
  server.On(1002, ScriptReply::Frames({ScriptFrame::Ok(1002)}));
  ScriptReply failed = ScriptReply::Frames({ScriptFrame::Error(1803, 2, {})});
  failed.delay = std::chrono::milliseconds(300);  // keeps the verification outstanding a while
  server.On(1803, failed);
  Launch();
  HttpMgr::HttpCmdRequest(1002, 0, false);
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Requests(1002) == 1; }, 5));
  engine::Engine::RunFor(25);
  EXPECT_EQ(Sdk().CountCalls("GetRecordOrderInfo"), 0u);  // first check after 30 s
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Requests(1803) == 1; }, 10));
  EXPECT_EQ(RequestsOf(1803)[0].body, IntField(1, 0) + TextField(2, "o|k|t|p|f"));
  auto* bridge = QVAndroidSdkMgr::Instance();
  ASSERT_TRUE(bridge->m_isVerifyNow);
  bridge->VerifyOrder(0, "again");  // one outstanding at most: ignored
  ASSERT_TRUE(engine::Engine::RunUntil([bridge] { return !bridge->m_isVerifyNow; }, 5));
  EXPECT_EQ(Requests(1803), 1u);
  // The failed verification keeps the record; the next check sends it again.
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Requests(1803) == 2; }, 25));
  EXPECT_EQ(Sdk().CountCalls("deleteFromlocal"), 0u);
  server.On(1803, ScriptReply::Frames({ScriptFrame::Ok(1803)}));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Sdk().CountCalls("deleteFromlocal") == 1; }, 25));
  EXPECT_EQ(std::get<std::string>(Sdk().CallsTo("deleteFromlocal")[0].args.at(0)), "0");
  engine::Engine::RunFor(60);
  EXPECT_EQ(Requests(1803), 3u);  // the record is gone
}

TEST_F(SdkCallbackTest, PushKeyIsSentUntilTheServerAcceptsIt) {
  Sdk().EditScript([](sdk::Script& s) { s.pushKey = "pk-1"; });
  QVAppManager::m_staHadLogined = true;
  server.On(1003, ScriptReply::Frames({ScriptFrame::Error(1003, 2, {})}));
  Launch();
  EXPECT_EQ(QVAndroidSdkMgr::Instance()->m_pushKey, "pk-1");
  engine::Engine::RunFor(9);
  EXPECT_EQ(Requests(1003), 0u);
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Requests(1003) == 1; }, 3));
  protocol::UpChannelIdCS msg;
  ASSERT_TRUE(protocol::Decode(RequestsOf(1003)[0].body, msg));
  EXPECT_EQ(msg.channelId, "pk-1");
  engine::Engine::RunFor(8);  // re-armed: next after 10 s
  EXPECT_EQ(Requests(1003), 1u);
  server.On(1003, ScriptReply::Frames({ScriptFrame::Ok(1003)}));
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return Requests(1003) == 2; }, 5));
  engine::Engine::RunFor(120);
  EXPECT_EQ(Requests(1003), 2u);
}

TEST_F(SdkCallbackTest, BackKeyAsksTheSdkOnDeviceOnly) {
  Launch();
  for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Home}) {
    engine::Input::PressKey(key);
    engine::Engine::RunFor(1);
  }
  EXPECT_EQ(Sdk().CountCalls("ExitSDK"), 2u);
  SdkSettings().platformKind = QVPlatformKind::E_OTHER;
  engine::Input::PressKey(engine::KeyCode::Escape);
  engine::Engine::RunFor(1);
  EXPECT_EQ(Sdk().CountCalls("ExitSDK"), 2u);
}

}  // namespace
