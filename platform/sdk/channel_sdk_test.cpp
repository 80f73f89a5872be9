/*
 * Runs the shared ChannelSdk against scripted outcomes and checks what comes back. Tests set a
 * receiver, edit the script, call by name, then pump the queue with DeliverPending, because an
 * action's answer is queued and not given inside the call. Queries answer directly, and calls are
 * recorded for later inspection. The SDK object is one shared instance, so each test that uses it
 * starts from Reset. The last test covers the purchase signature and needs no SDK state.
 */
#include "platform/sdk/channel_sdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/engine/log.h"
#include "platform/sdk/channel_notice.h"

namespace sdk {
namespace {

using Delivered = std::vector<std::pair<std::string, std::string>>;

// Holds the shared SDK and the callbacks it delivered. The receiver captures this fixture, so it
// must be dropped before the fixture is destroyed.
class ChannelSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk_.Reset();
    sdk_.SetReceiver([this](std::string_view method, const std::string& arg) {
      delivered_.emplace_back(std::string(method), arg);
    });
  }
  // Reset also removes the receiver; without it the shared object would keep a callback into a
  // dead fixture.
  void TearDown() override { sdk_.Reset(); }

  ChannelSdk& sdk_ = ChannelSdk::Shared();
  Delivered delivered_;
};

TEST_F(ChannelSdkTest, ActionsAnswerAsScriptedThroughTheQueue) {
  struct Case {
    const char* name;
    // Edits the script after Reset, so a case names only what differs from the defaults.
    std::function<void(Script&)> script;
    const char* action;
    // The callbacks in delivery order; empty means the action reports nothing at all.
    Delivered expected;
  };
  // An unset adultState gives "Successful", while one set to an empty string still adds the
  // separator and gives "Successful|". An unset resVersion keeps Init silent, and a cancelled
  // payment sends no callback either.
  const std::vector<Case> cases{
      {"login ok", [](Script&) {}, "Login", {{"LoginNotify", "Successful"}}},
      {"login ok adult", [](Script& s) { s.adultState = "1"; }, "Login", {{"LoginNotify", "Successful|1"}}},
      {"login ok empty adult", [](Script& s) { s.adultState = ""; }, "Login", {{"LoginNotify", "Successful|"}}},
      {"login failed", [](Script& s) { s.login = LoginOutcome::Failure; }, "Login", {{"LoginNotify", "Failed"}}},
      {"logout ok", [](Script&) {}, "Logout", {{"LogoutNotify", "Successful"}}},
      {"logout failed", [](Script& s) { s.logout = LogoutOutcome::Failure; }, "Logout",
       {{"LogoutNotify", "Failed"}}},
      {"pay ok", [](Script&) {}, "AsyncRecharge", {{"ChargingNotify", "Successful"}}},
      {"pay failed", [](Script& s) { s.payment = PaymentOutcome::Failure; }, "AsyncRecharge",
       {{"ChargingNotify", "Failed"}}},
      {"pay cancelled", [](Script& s) { s.payment = PaymentOutcome::Cancel; }, "AsyncRecharge", {}},
      {"init normal", [](Script&) {}, "Init", {{"ResVersionNotify", "1"}}},
      {"init review + push", [](Script& s) { s.resVersion = "0"; s.pushKey = "pk-1"; }, "Init",
       {{"ResVersionNotify", "0"}, {"GetPushKeyNotify", "pk-1"}}},
      {"init never ready", [](Script& s) { s.resVersion.reset(); }, "Init", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset comes first because it drops the receiver too, which is why each case sets one again
    // before calling.
    sdk_.Reset();
    delivered_.clear();
    sdk_.SetReceiver([this](std::string_view m, const std::string& a) { delivered_.emplace_back(m, a); });
    sdk_.EditScript(c.script);
    sdk_.Call(c.action, {std::string("a")});
    EXPECT_TRUE(delivered_.empty()) << "a callback must not run inside the call";
    // DeliverPending returns how many callbacks it handed over: 2 for "init review + push", 0 for
    // "pay cancelled".
    EXPECT_EQ(sdk_.DeliverPending(), c.expected.size());
    EXPECT_EQ(delivered_, c.expected);
  }
}

TEST_F(ChannelSdkTest, DeliversOnTheMainThreadOnlyAndLaterPostsWaitForTheNextPump) {
  // Post is accepted from another thread, but pumping there returns 0 and leaves the callback
  // queued. The receiver writes delivered_ without a lock, so it relies on delivery staying on the
  // main thread.
  std::thread other([this] {
    sdk_.Post("GetPushKeyNotify", "from-sdk-thread");
    EXPECT_EQ(sdk_.DeliverPending(), 0u);  // not the main thread
  });
  other.join();
  EXPECT_TRUE(delivered_.empty());

  // A receiver that starts a login while handling a callback: its answer
  // comes in the next pump, not in this one.
  sdk_.SetReceiver([this](std::string_view m, const std::string& a) {
    delivered_.emplace_back(m, a);
    // The test on the method name stops the LoginNotify answer from starting yet another login.
    if (m == "GetPushKeyNotify") sdk_.Call("Login", {std::string(), std::string()});
  });
  // The first pump takes only what was queued when it began: 1 delivered, and the login answer it
  // caused stays as 1 pending for the second pump.
  EXPECT_EQ(sdk_.DeliverPending(), 1u);
  EXPECT_EQ(delivered_, (Delivered{{"GetPushKeyNotify", "from-sdk-thread"}}));
  EXPECT_EQ(sdk_.PendingCount(), 1u);
  EXPECT_EQ(sdk_.DeliverPending(), 1u);
  EXPECT_EQ(delivered_.back(), (std::pair<std::string, std::string>{"LoginNotify", "Successful"}));
}

TEST_F(ChannelSdkTest, CallbacksWaitForAReceiverAndAThrowingOneIsLogged) {
  // Drops the receiver that SetUp installed, so the post below has nobody to go to.
  sdk_.Reset();
  sdk_.Post("LoginNotify", "Failed");
  // With no receiver the callback is kept, not lost: 0 delivered, 1 still pending.
  EXPECT_EQ(sdk_.DeliverPending(), 0u);
  EXPECT_EQ(sdk_.PendingCount(), 1u);

  engine::LogCapture log;
  int calls = 0;
  sdk_.SetReceiver([&](std::string_view, const std::string&) {
    // Only the first callback throws. That is LoginNotify, since it was posted before
    // LogoutNotify, and so the log is searched for that name.
    if (++calls == 1) throw std::runtime_error("boom");
  });
  sdk_.Post("LogoutNotify", "Successful");
  // The callback whose receiver threw counts as delivered and is not queued again.
  EXPECT_EQ(sdk_.DeliverPending(), 2u);
  EXPECT_EQ(calls, 2);  // the second still delivered
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoginNotify"));
}

TEST_F(ChannelSdkTest, QueriesAnswerFromTheScriptOrTheStandInsDefaults) {
  sdk_.EditScript([](Script& s) {
    s.answers["GetPlatformData"] = "name = Quelda\nid = 1501";
    s.answers["GetUid"] = "777";
    s.splashType = 2;
    s.likeIphoneX = true;
    s.innerAssets["login_bg"] = {0x89, 'P', 'N', 'G'};
  });
  EXPECT_EQ(sdk_.CallText("GetPlatformData"), "name = Quelda\nid = 1501");
  EXPECT_EQ(sdk_.CallText("GetUid"), "777");
  // From here to GetProductPrice nothing is scripted, so the defaults answer: a fixed channel id
  // and empty texts.
  EXPECT_EQ(sdk_.CallText("GetChannelId"), "Quelda");
  EXPECT_EQ(sdk_.CallText("GetRecordOrderInfo"), "");
  EXPECT_EQ(sdk_.CallText("GetProductPrice", {int32_t{3}}), "");
  EXPECT_EQ(sdk_.CallInt("GetSplashType"), 2);
  EXPECT_TRUE(sdk_.CallBool("SdkIsLikeIphoneX"));
  EXPECT_EQ(sdk_.CallBytes("GetInnerAssetFile", {std::string("login_bg")}), (Bytes{0x89, 'P', 'N', 'G'}));
  // An unknown asset gives nullopt, which a caller can tell from an asset that is present but has
  // no bytes.
  EXPECT_EQ(sdk_.CallBytes("GetInnerAssetFile", {std::string("nope")}), std::nullopt);

  // Deleting the stored purchase record empties the next read.
  sdk_.EditScript([](Script& s) { s.answers["GetRecordOrderInfo"] = R"({"order":"5"})"; });
  sdk_.Call("deleteFromlocal", {std::string("5")});
  EXPECT_EQ(sdk_.CallText("GetRecordOrderInfo"), "");
}

TEST_F(ChannelSdkTest, UnknownWrongKindAndFailingCallsRaiseAndAreRecorded) {
  sdk_.EditScript([](Script& s) { s.failing.insert("GetImei"); });
  engine::LogCapture log;
  // Four different reasons to throw: a name that does not exist, an action asked for text, a text
  // query called as an action, and a method the script marks as failing.
  EXPECT_THROW(sdk_.Call("NoSuchMethod"), SdkCallError);
  EXPECT_THROW(sdk_.CallText("Init"), SdkCallError);
  EXPECT_THROW(sdk_.Call("GetUid"), SdkCallError);
  EXPECT_THROW(sdk_.CallText("GetImei"), SdkCallError);
  // A call is recorded even when it throws, so all 4 attempts are listed, each with one logged
  // error.
  EXPECT_EQ(sdk_.Calls().size(), 4u);
  EXPECT_EQ(sdk_.CountCalls("GetImei"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
  EXPECT_EQ(sdk_.PendingCount(), 0u);  // the failed "Init" reported nothing
}

TEST_F(ChannelSdkTest, RecordsEveryCallAndRedactsSecretsInTheDump) {
  engine::LogCapture log;
  sdk_.Call("Init", {std::string("2.2.2")});
  // Each secret below contains "s3cret", so one search of the dump or the log covers them all.
  sdk_.Call("Login", {std::string("orvenn"), std::string("pw-s3cret")});
  sdk_.Call("AccessToken", {std::string("tok-s3cret")});
  sdk_.Call("AsyncRecharge", {std::string(R"({"orderId":"order-s3cret"})")});
  sdk_.Call("StatisticsPlayerLv", {int32_t{12}});
  sdk_.Call("TencentLogin", {true});

  auto calls = sdk_.CallsTo("Login");
  ASSERT_EQ(calls.size(), 1u);
  // The recorded arguments stay in full for tests to compare; the masking happens when the dump is
  // written.
  EXPECT_EQ(calls[0].args, (Args{std::string("orvenn"), std::string("pw-s3cret")}));

  std::string dump = sdk_.DumpCalls();
  EXPECT_EQ(dump.find("s3cret"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Init(\"2.2.2\")"), std::string::npos) << dump;
  // Both login arguments are masked, the account name as well as the password. Other calls print
  // their values: strings in quotes, numbers and booleans bare.
  EXPECT_NE(dump.find("Login(<redacted>, <redacted>)"), std::string::npos) << dump;
  EXPECT_NE(dump.find("StatisticsPlayerLv(12)"), std::string::npos) << dump;
  EXPECT_NE(dump.find("TencentLogin(true)"), std::string::npos) << dump;
  EXPECT_FALSE(log.Contains("s3cret"));

  sdk_.ClearCalls();
  EXPECT_TRUE(sdk_.Calls().empty());
}

// This test has no fixture, so it resets the shared SDK itself before and after.
TEST(ChannelSdkScript, ReadsAFileWithRelativeDataFilesAndReportsBadLinesWithoutValues) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() /
             ("qv_sdk_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the script is loaded.
    std::ofstream(dir / "platform.txt") << "name = Quelda\nInnerResPassword = zip-s3cret\n";
    // The length is given because the text holds a zero byte, which would otherwise end it after 4
    // bytes; the file gets 6.
    std::ofstream(dir / "bg.png", std::ios::binary) << std::string("\x89PNG\0x", 6);
    std::ofstream(dir / "sdk.txt") << "# demo\n"
                                      "login = failure\n"
                                      "adultState = 2\n"
                                      "payment = cancel\n"
                                      "logout = failure\n"
                                      "resVersion = 0\n"
                                      "pushKey = pk\n"
                                      "splashType = 3\n"
                                      "answer.GetToken = tok-s3cret\\nline2\n"
                                      "answerFile.GetPlatformData = platform.txt\n"
                                      "innerAsset.login_bg = bg.png\n"
                                      "fail = GetImei, GetUid\n"
                                      "payment = later-s3cret\n"
                                      "colour = blue\n"
                                      "innerAsset.x = missing.png\n";
  }
  engine::LogCapture log;
  auto& sdk = ChannelSdk::Shared();
  sdk.Reset();
  // Bad lines make the result false, yet the good lines still take effect, as the checks below
  // show.
  EXPECT_FALSE(sdk.LoadScriptFile(dir / "sdk.txt"));  // three bad lines
  Script s = sdk.GetScript();
  EXPECT_EQ(s.login, LoginOutcome::Failure);
  EXPECT_EQ(s.adultState, "2");
  EXPECT_EQ(s.payment, PaymentOutcome::Cancel);
  EXPECT_EQ(s.logout, LogoutOutcome::Failure);
  EXPECT_EQ(s.resVersion, "0");
  EXPECT_EQ(s.pushKey, "pk");
  EXPECT_EQ(s.splashType, 3);
  // The script file holds a backslash and an n here, and the loader turns them into a line break.
  EXPECT_EQ(s.answers["GetToken"], "tok-s3cret\nline2");
  EXPECT_EQ(s.answers["GetPlatformData"], "name = Quelda\nInnerResPassword = zip-s3cret\n");
  EXPECT_EQ(s.innerAssets["login_bg"], (Bytes{0x89, 'P', 'N', 'G', 0, 'x'}));
  EXPECT_EQ(s.failing, (std::set<std::string, std::less<>>{"GetImei", "GetUid"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains("line 13"));
  EXPECT_TRUE(log.Contains("line 14"));
  EXPECT_TRUE(log.Contains("line 15"));
  // Errors give the line number but not the value, so the rejected "later-s3cret" stays out of the
  // log.
  EXPECT_FALSE(log.Contains("s3cret"));

  EXPECT_FALSE(sdk.LoadScriptFile(dir / "absent.txt"));
  sdk.Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sdk

// The signature is the HMAC-SHA256 in lower-case hex, as a channel's server
// writes it; one changed letter of the purchase no longer holds.
TEST(ChannelNotice, SignsAsHmacSha256HexAndRefusesAnAlteredPurchase) {
  // A well-known HMAC-SHA256 test vector, so the expected hex does not depend on this code.
  const std::string sign = sdk::SignPurchase("Jefe", "what do ya want for nothing?");
  EXPECT_EQ(sign, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_TRUE(sdk::PurchaseSigned("Jefe", "what do ya want for nothing?", sign));
  EXPECT_FALSE(sdk::PurchaseSigned("Jefe", "what do ya want for nothinG?", sign));
}
