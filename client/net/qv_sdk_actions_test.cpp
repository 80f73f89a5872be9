/*
 * Drives the static actions of QVSdkMgr and QVAndroidSdkMgr against the recording SDK reached
 * through Sdk(), then checks which methods were called, in what order and with which arguments.
 * The tests also read the state the actions leave behind, such as the login flag and the stored
 * access token. Channel options are switched on by feeding config text to the shared
 * QVPlatformDataMgr, so two tests run an action under the default first and repeat it with the
 * option on. Log captures confirm what is written and what is kept out.
 */
#include <gtest/gtest.h>

#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_sdk_test_env.h"
#include "platform/engine/log.h"
#include "testkit/fake_providers.h"

namespace {

class SdkActionsTest : public SdkLayerTest {};

TEST_F(SdkActionsTest, ActionsCallTheirMethodsWithTheirArguments) {
  struct Case {
    const char* method;
    std::function<void()> action;
    sdk::Args args;
  };
  // Arguments are held as variants, so the alternative counts as well as the value; std::string
  // and int32_t are spelled out to pick the intended one.
  const std::vector<Case> cases{
      {"Init", [] { QVSdkMgr::Init(); }, {std::string("2.2.2")}},
      {"Login", [] { QVSdkMgr::Login(); }, {std::string(), std::string()}},
      {"TencentLogin", [] { QVAndroidSdkMgr::TencentLogin(true); }, {true}},
      {"EnterUserCenter", [] { QVSdkMgr::EnterUserCenter(); }, {}},
      {"SdkSubmitEvent", [] { QVSdkMgr::SubmitEvent("EnterScene"); },
       {std::string(R"({"eventName":"EnterScene","eventType":"l","eventLevel":"4","eventParam":""})")}},
      {"StatisticsPlayerLv", [] { QVAndroidSdkMgr::SdkStatisticsPlayerLv(12); }, {int32_t{12}}},
      {"StatisticsProfileSignIn", [] { QVAndroidSdkMgr::SdkStatisticsProfileSignIn("ch", "u1"); },
       {std::string("ch"), std::string("u1")}},
      {"setLoginInfo", [] { QVAndroidSdkMgr::SdkLoginInfo("acct", "ext"); }, {std::string("acct"), std::string("ext")}},
      {"OpenUrl", [] { QVAndroidSdkMgr::OpenUrl("http://x"); }, {std::string("http://x")}},
      {"EnterBBS", [] { QVAndroidSdkMgr::SdkEnterBBS(); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Without this, the calls of earlier rows would add up and the size check below would fail
    // from the second row on.
    Sdk().ClearCalls();
    c.action();
    auto calls = Sdk().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].args, c.args);
  }
}

TEST_F(SdkActionsTest, JsonActionsCarryTheParameterTexts) {
  // The recharge call has no parameter for the goods name; it is taken from this static, so it
  // must be set first.
  QVAndroidSdkMgr::m_currGoodName = "60 crystals";
  QVAndroidSdkMgr::SdkAsyncRecharge("601", "88001", "600", "ext-1");
  QVAndroidSdkMgr::SdkOnPurchaseSucc(60);
  QVAndroidSdkMgr::SdkCreateRole();
  QVAndroidSdkMgr::SdkRoleLevelUp();
  QVAndroidSdkMgr::SdkSubmitExtendData();
  // Filters by method, so the five actions can run before any is checked. EXPECT does not stop the
  // lambda, hence at(), which throws on a missing call instead of reading past the end.
  auto arg = [&](const char* method) {
    auto calls = Sdk().CallsTo(method);
    EXPECT_EQ(calls.size(), 1u) << method;
    return nlohmann::json::parse(std::get<std::string>(calls.at(0).args.at(0)));
  };
  auto pay = arg("AsyncRecharge");
  EXPECT_EQ(pay["orderId"], "88001");
  EXPECT_EQ(pay["extraData"], "ext-1");
  EXPECT_EQ(pay["goodName"], "60 crystals");
  EXPECT_EQ(arg("OnPurchaseSucc")["chargingCrystal"], "60");
  EXPECT_EQ(arg("CreateRole")["gender"], "1");
  EXPECT_TRUE(arg("RoleLevelUp").contains("vipLv"));
  EXPECT_EQ(arg("SendPlayerExtendData")["chargingCrystal"], "0");
}

TEST_F(SdkActionsTest, AccessTokenIsStoredAndPassedOnOnlyWhenTheChannelAsks) {
  engine::LogCapture log;
  QVAndroidSdkMgr::SdkSetAccessToken("tok-s3cret");
  EXPECT_EQ(QVAndroidSdkMgr::m_staAccessToken, "tok-s3cret");
  EXPECT_EQ(Sdk().CountCalls("AccessToken"), 0u);
  QVPlatformDataMgr::SharedInstance()->ParseConfig("setAccessToken = true\n");
  QVAndroidSdkMgr::SdkSetAccessToken("tok2-s3cret");
  EXPECT_EQ(Sdk().CallsTo("AccessToken").at(0).args, (sdk::Args{std::string("tok2-s3cret")}));
  // Both tokens share this suffix, so one search covers the stored-only and the passed-on case.
  EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(SdkActionsTest, LogoutClearsTheFlagAndSubmitsDataFirstWhenTheChannelAsks) {
  QVAndroidSdkMgr::SetLoginState(true);
  QVAndroidSdkMgr::SdkLogout();
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());
  EXPECT_EQ(Sdk().CountCalls("SendPlayerExtendData"), 0u);
  EXPECT_EQ(Sdk().CountCalls("Logout"), 1u);

  QVPlatformDataMgr::SharedInstance()->ParseConfig("submitDataWhenLogout = true\n");
  Sdk().ClearCalls();
  QVAndroidSdkMgr::SdkLogout();
  auto calls = Sdk().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "SendPlayerExtendData");
  EXPECT_EQ(calls[1].method, "Logout");
}

TEST_F(SdkActionsTest, OffDeviceOnlyTheStateChangesAndTheSubmitLogLineRemain) {
  OffDevice();
  // Both options are on, so an empty call list cannot be put down to an option that is off.
  QVPlatformDataMgr::SharedInstance()->ParseConfig("setAccessToken = true\nsubmitDataWhenLogout = true\n");
  protocol::ServerItem s;
  s.srvId = 7;
  // The section, not srvId, is what the log line shows as serverZone: 2 here, while 7 does not
  // appear.
  s.section = 2;
  s.srvName = "Duskmere";
  QVLoginWindow::m_currSelectedServerInfo = s;
  testkit::FakePlayerView player;
  player.id = 42;
  player.name = "Tavik";
  player.level = 17;
  engine::LogCapture log;
  QVAndroidSdkMgr::SetLoginState(true);
  QVAndroidSdkMgr::SdkSetAccessToken("tok");
  QVAndroidSdkMgr::SdkLogout();
  QVSdkMgr::Init();
  QVSdkMgr::SubmitEvent("E", "p");
  QVAndroidSdkMgr::SdkSubmitExtendData();
  EXPECT_TRUE(Sdk().Calls().empty());
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());
  EXPECT_EQ(QVAndroidSdkMgr::m_staAccessToken, "tok");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Trace,
                           "SdkSubmitExtendData, playerId=42, name=Tavik, lv=17, serverZone=2, serverName=Duskmere"));
}

TEST_F(SdkActionsTest, AFailingActionIsLoggedAndTheGameGoesOn) {
  Sdk().EditScript([](sdk::Script& s) { s.failing.insert("Logout"); });
  engine::LogCapture log;
  // Set first, so that the false below proves the flag is cleared even though the SDK call fails.
  QVAndroidSdkMgr::SetLoginState(true);
  EXPECT_NO_THROW(QVAndroidSdkMgr::SdkLogout());
  EXPECT_FALSE(QVAndroidSdkMgr::IsLogined());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SDK call Logout failed"));
}

TEST_F(SdkActionsTest, OpenWebviewOnlyLogs) {
  engine::LogCapture log;
  QVSdkMgr::OpenWebview("http://u");
  EXPECT_TRUE(log.Contains("OpenWebview , url = http://u"));
  EXPECT_TRUE(Sdk().Calls().empty());
}

}  // namespace
