/*
 * Checks how the platform configuration text is parsed, what a missing key leaves behind, and the
 * two ways LoadConfig gets its text. Tests put extra lines after a block of required keys, parse
 * the result and read it back through the getters. Some answers also depend on state outside the
 * manager: the scripted SDK, the settings store, the login window's old-account flag and the app's
 * review state. Those tests set that state first and then ask the manager again, since its answers
 * follow the state at the time of the call.
 */
#include "client/net/qv_platform_data_mgr.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "client/net/qv_sdk_test_env.h"
#include "platform/engine/log.h"
#include "testkit/fake_providers.h"

namespace {

// Holds the seven keys whose absence is logged as an error, so a case that starts with it adds no
// such errors. Lines appended after it can override it because the last of a repeated key wins:
// "id = 1002" beats the "id = 1501" here.
constexpr const char* kRequired =
    "name = Quelda\n"
    "id = 1501\n"
    "3rdUserSystem = false\n"
    "showCustomServer = true\n"
    "setAccessToken = false\n"
    "submitDataWhenLogout = false\n"
    "domain = http://acct.example:9000\n";

class PlatformConfigTest : public SdkLayerTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so this starts from the defaults every
  // time. The record takes the build's settings when it is made, so a test that changes
  // SdkSettings() has to create its own manager afterwards.
  QVPlatformDataMgr mgr_;
};

// Each row gives a text and a check on the parsed result. Rows about ignored lines expect "2.2.2",
// the built-in game version, which shows that the line neither set nor cleared the value.
TEST_F(PlatformConfigTest, LineGrammar) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void(const QVPlatformDataMgr&)> check;
  };
  const std::vector<Case> cases{
      {"id 1002 names Yingyongbao", std::string(kRequired) + "id = 1002\n",
       [](auto& m) { EXPECT_EQ(m.GetID(), PlatformID::E_YING_YONG_BAO); }},
      {"comment line holding a key is ignored", std::string(kRequired) + "//GameVersion = 9.9.9\n",
       [](auto& m) { EXPECT_EQ(m.GetGameVersion(), "2.2.2"); }},
      {"key with = but no value is ignored", std::string(kRequired) + "GameVersion =\n",
       [](auto& m) { EXPECT_EQ(m.GetGameVersion(), "2.2.2"); }},
      {"value without key is ignored", std::string(kRequired) + "= 3.0.0\n",
       [](auto& m) { EXPECT_EQ(m.GetGameVersion(), "2.2.2"); }},
      {"line without = is ignored", std::string(kRequired) + "GameVersion 3.0.0\n",
       [](auto& m) { EXPECT_EQ(m.GetGameVersion(), "2.2.2"); }},
      {"value keeps further = signs", std::string(kRequired) + "adVersion = a=b=c\n",
       [](auto& m) { EXPECT_EQ(m.GetAdVersion(), "a=b=c"); }},
      {"trimmed, \\n becomes a line break", std::string(kRequired) + "  icpName \t=  ICP\\nNo.1  \n",
       [](auto& m) { EXPECT_EQ(m.GetIcpName(), "ICP\nNo.1"); }},
      {"CR, CRLF and control characters between lines",
       "name = A\r\nid = 1003\r\x01\x02\tGameVersion = 3.1\r\r\n3rdUserSystem = 1",
       [](auto& m) {
         // A lone CR ends the id line just as CRLF ends the first, and the control bytes before
         // GameVersion do not become part of the key. The last line has no line end and still
         // counts.
         EXPECT_EQ(m.GetName(), "A");
         EXPECT_EQ(m.GetID(), PlatformID::E_360);
         EXPECT_EQ(m.GetGameVersion(), "3.1");
         EXPECT_TRUE(m.IsUse3rdUserSystem());
       }},
      {"last of a repeated key wins", std::string(kRequired) + "GameVersion = 1\nGameVersion = 2\n",
       [](auto& m) { EXPECT_EQ(m.GetGameVersion(), "2"); }},
      {"keys are case-sensitive", std::string(kRequired) + "gameversion = 5\n",
       [](auto& m) { EXPECT_EQ(m.GetGameVersion(), "2.2.2"); }},
      {"bool only for true and 1", std::string(kRequired) + "showBBS = True\nShowUserCenter = 1\nfullScreen = yes\n",
       [](auto& m) {
         // "True" and "yes" are read as false without complaint; only the exact spellings "true"
         // and "1" switch a flag on.
         EXPECT_FALSE(m.IsShowBbsBtn());
         EXPECT_TRUE(m.IsShowUserCenter());
         EXPECT_FALSE(m.IsFullScreen());
       }},
      {"malformed numbers give 0", std::string(kRequired) + "InnerZipCount = three\nReviewUI = 2\nprivacyType = 7x\n",
       [](auto& m) {
         // The built-in count is 1, so 0 shows that a malformed number overwrites the old value
         // instead of keeping it. "7x" gives 0 as well, not the leading 7.
         EXPECT_EQ(m.GetInnerZipCount(), 0);
         EXPECT_EQ(m.GetReviewUiType(), 2);
         EXPECT_EQ(m.GetPrivacyType(), 0);
       }},
      {"UTF-8 values pass through", std::string(kRequired) + "icpName = 京ICP备\n",
       [](auto& m) { EXPECT_EQ(m.GetIcpName(), "京ICP备"); }},
  };
  // Each case needs a new manager because some keys keep their value across parses: the 3.1 set by
  // one case would otherwise still be there when a later one expects 2.2.2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVPlatformDataMgr m;
    m.ParseConfig(c.text);
    c.check(m);
  }
}

// Parsing twice into the same manager separates two kinds of optional key: those that fall back to
// false, 0 or empty when missing, and those that keep whatever the record held before. A new key
// must be put in one of these groups on purpose.
TEST_F(PlatformConfigTest, MissingKeysKeepOrSetTheirValuesByKind) {
  // Every optional key flipped away from what a missing key gives...
  mgr_.ParseConfig(std::string(kRequired) +
                   "smallPackage = true\nCheckServerSwitchOnLaunch = true\nicpName = X\nshowPrivacy = true\n"
                   "privacyType = 3\nfullScreen = true\nopenWebviewGame = true\nuseSingleGame = true\n"
                   "isAgeTip16 = true\nInnerResEncryptKey = k\nInnerResPassword = p\nGameVersion = 4.0\n"
                   "showRechargeBtn = false\n");
  // ...then a text with only the required keys.
  mgr_.ParseConfig(kRequired);
  EXPECT_FALSE(mgr_.IsSmallPackage());
  EXPECT_FALSE(mgr_.IsCheckServerSwitchOnLaunch());
  EXPECT_EQ(mgr_.GetIcpName(), "");
  EXPECT_FALSE(mgr_.ShowPrivacy());
  EXPECT_EQ(mgr_.GetPrivacyType(), 0);
  EXPECT_FALSE(mgr_.IsFullScreen());
  EXPECT_FALSE(mgr_.IsOpenWebviewGame());
  // Read from the record directly, since UseSingleGame() also needs review mode and would be false
  // here either way.
  EXPECT_FALSE(mgr_.Info().m_useSingleGame);
  EXPECT_FALSE(mgr_.IsAgeTip16());
  EXPECT_EQ(mgr_.GetInnerResEncKey(), "");
  EXPECT_EQ(mgr_.GetInnerZipFilePassword(), "");
  // "default" keys keep what they had.
  EXPECT_EQ(mgr_.GetGameVersion(), "4.0");
  // The built-in value is true, so false can only come from the first parse: the missing key did
  // not restore the default.
  EXPECT_FALSE(mgr_.IsShowRechargeBtn());

  // A new manager shows what the keeping keys give when nothing was parsed before, namely the
  // built-in values.
  QVPlatformDataMgr fresh;
  fresh.ParseConfig(kRequired);
  EXPECT_TRUE(fresh.IsShowRechargeBtn());
  EXPECT_FALSE(fresh.ShowPrivacy());  // made with true, but a missing key gives false
  EXPECT_EQ(fresh.GetGoodIdPlatform(), "normal");
  EXPECT_EQ(fresh.GetReviewModelMale(), "VX_Hero_Male_003");
  EXPECT_EQ(fresh.GetReviewModelFemale(), "VX_Hero_Female_003");
  EXPECT_EQ(fresh.GetInnerResName(), "InnerRes.zip");
  EXPECT_EQ(fresh.GetInnerLoginBgName(), "inner_login_bg");
  EXPECT_EQ(fresh.GetInnerZipCount(), 1);
  EXPECT_EQ(fresh.GetLoginUrl(), "http://acct.example:9000/home/Code");
}

TEST_F(PlatformConfigTest, MissingRequiredKeysAreLoggedAndKeepTheBuildsDefaults) {
  // Must come before the manager is made, because the default domain is copied into the record at
  // that point.
  SdkSettings().defaultDomain = "http://default.example";
  QVPlatformDataMgr m;
  engine::LogCapture log;
  m.ParseConfig("GameVersion = 3.0\n");
  // One error for each of the seven keys in kRequired; the optional keys that are missing add
  // none.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 7u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"domain\""));
  EXPECT_EQ(m.GetName(), "Quelda");
  EXPECT_EQ(m.GetID(), PlatformID::E_QUELDA);
  EXPECT_TRUE(m.IsShowCustomServer());
  EXPECT_EQ(m.GetLoginUrl(), "http://default.example/home/Code");
  EXPECT_EQ(m.GetGameVersion(), "3.0");

  log.Clear();
  m.ParseConfig("");  // empty text changes nothing and reports nothing
  EXPECT_EQ(log.Records().size(), 0u);
  EXPECT_EQ(m.GetGameVersion(), "3.0");
}

// Every secret here contains "s3cret", so a single search of the log covers the build's password,
// the configured password and the resource key. The capture is opened before the manager is made,
// so messages from construction count too.
TEST_F(PlatformConfigTest, SecretsAreNeverLogged) {
  SdkSettings().innerZipPassword = "build-zip-s3cret";
  engine::LogCapture log;
  QVPlatformDataMgr m;
  EXPECT_EQ(m.GetInnerZipFilePassword(), "build-zip-s3cret");  // made with the build's setting
  m.ParseConfig(std::string(kRequired) + "InnerResPassword = zip-s3cret\nInnerResEncryptKey = key-s3cret\n");
  EXPECT_EQ(m.GetInnerZipFilePassword(), "zip-s3cret");
  EXPECT_EQ(m.GetInnerResEncKey(), "key-s3cret");
  EXPECT_FALSE(log.Contains("s3cret")) << log.Dump();
}

TEST_F(PlatformConfigTest, NotExistLogoutChannelListAndIsExistLogout) {
  mgr_.ParseConfig(std::string(kRequired) + "notExistLogoutChannel = a,,b\n");
  // The empty piece between the two commas is dropped and does not become an entry.
  EXPECT_EQ(mgr_.Info().m_notExistLogoutChannelList, (std::vector<std::string>{"a", "b"}));
  // The sub-channel has to equal a whole entry. "a," occurs inside the raw text "a,,b" yet still
  // counts as having a logout, which a plain substring search would get wrong.
  for (auto [channel, exists] : std::vector<std::pair<std::string, bool>>{{"a", false}, {"b", false},
                                                                           {"c", true}, {"a,", true}}) {
    Sdk().EditScript([&](sdk::Script& s) { s.answers["GetChannelId"] = channel; });
    EXPECT_EQ(mgr_.IsExistLogout(), exists) << channel;
  }
  OffDevice();  // the sub-channel reads "Quelda"
  EXPECT_TRUE(mgr_.IsExistLogout());
}

// Neither answer comes from the configuration alone: each combines a parsed flag with process-wide
// state that is looked up again on every call.
TEST_F(PlatformConfigTest, FakeModelFollowsTheOldAccountFlagAndSingleGameTheReviewMode) {
  mgr_.ParseConfig(std::string(kRequired) + "isDoubleModels = true\nuseSingleGame = true\n");
  EXPECT_FALSE(mgr_.IsFakeModel());  // before the login window first opens
  QVLoginWindow::m_staIsOldAccount = false;  // the window's creation
  EXPECT_TRUE(mgr_.IsFakeModel());
  QVLoginWindow::m_staIsOldAccount = true;  // an account login reported an old account
  EXPECT_FALSE(mgr_.IsFakeModel());

  // The key is true in the parsed text, but outside review mode the answer is still false.
  EXPECT_FALSE(mgr_.UseSingleGame());
  testkit::FakePlatformView review;
  review.resNeedSwitch = true;
  QVAppState::SetForApCheck(true);  // review mode
  EXPECT_TRUE(mgr_.UseSingleGame());
  QVAppState::SetForApCheck(false);
  // Leaving review mode turns the answer back, so it must not be cached.
  EXPECT_FALSE(mgr_.UseSingleGame());
}

TEST_F(PlatformConfigTest, LanguageLocale) {
  auto& store = engine::SettingsStore::Shared();
  EXPECT_EQ(mgr_.GetLanguageLocale(), "zh_CN");
  mgr_.ReadLanguageLocale();  // nothing stored: unchanged
  EXPECT_EQ(mgr_.GetLanguageLocale(), "zh_CN");

  // Setting the locale also writes it to the settings store. The empty text is stored as it is;
  // the change to "en_US" happens later, in GetLanguageLocale.
  mgr_.SetLanguageLocale("");
  EXPECT_EQ(store.GetString("LocaleFlag"), "");
  EXPECT_EQ(mgr_.GetLanguageLocale(), "en_US");
  EXPECT_EQ(mgr_.Info().m_locale, "en_US");  // kept

  // Writing to the store does not touch the manager; ReadLanguageLocale has to run before the new
  // locale shows.
  store.SetString("LocaleFlag", "ja_JP");
  mgr_.ReadLanguageLocale();
  EXPECT_EQ(mgr_.GetLanguageLocale(), "ja_JP");
}

TEST_F(PlatformConfigTest, PhonePathParsesTheSdksPlatformDataWithoutTheStoredLanguage) {
  // Stored only to prove that it is not used: the locale expected after the load is still the
  // built-in "zh_CN".
  engine::SettingsStore::Shared().SetString("LocaleFlag", "ja_JP");
  Sdk().EditScript([](sdk::Script& s) {
    s.answers["GetPlatformData"] = std::string(kRequired) + "id = 1009\nInnerResPassword = zip-s3cret\n";
  });
  engine::LogCapture log;
  auto* mgr = QVPlatformDataMgr::SharedInstance();
  mgr->LoadConfig("/no/such/file");  // ignored on this path
  // The SDK's text names 1501 first and 1009 later, and the later line wins.
  EXPECT_EQ(mgr->GetID(), PlatformID::E_OPPO);
  EXPECT_EQ(mgr->GetInnerZipFilePassword(), "zip-s3cret");
  EXPECT_EQ(mgr->GetLanguageLocale(), "zh_CN");
  EXPECT_EQ(Sdk().CountCalls("GetPlatformData"), 1u);
  EXPECT_FALSE(log.Contains("s3cret"));

  // An empty answer leaves every default in place.
  QVPlatformDataMgr::DestroyInstance();
  // The shared instance was dropped first; otherwise the id 1009 from the earlier load would
  // remain, as an empty answer changes nothing.
  Sdk().EditScript([](sdk::Script& s) { s.answers["GetPlatformData"] = ""; });
  QVPlatformDataMgr::SharedInstance()->LoadConfig();
  EXPECT_EQ(QVPlatformDataMgr::SharedInstance()->GetID(), PlatformID::E_QUELDA);
}

TEST_F(PlatformConfigTest, OtherPathReadsThePackageFileAndTheStoredLanguage) {
  OffDevice();
  // The process id in the name keeps test processes running at the same time from writing to one
  // file.
  auto file = std::filesystem::temp_directory_path() / ("qv_platform_" + std::to_string(::getpid()) + ".txt");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadConfig opens the file.
  std::ofstream(file) << kRequired << "id = 1007\nGameVersion = 5.5\n";
  engine::SettingsStore::Shared().SetString("LocaleFlag", "en_GB");
  {
    QVPlatformDataMgr m;
    m.LoadConfig(file);
    EXPECT_EQ(m.GetID(), PlatformID::E_XIAO_MI);
    EXPECT_EQ(m.GetGameVersion(), "5.5");
    EXPECT_EQ(m.GetLanguageLocale(), "en_GB");
  }
  {
    engine::LogCapture log;
    QVPlatformDataMgr m;
    // A file that cannot be read is logged but does not end the load: the defaults stay and the
    // stored language is still read.
    m.LoadConfig(file.string() + ".absent");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read"));
    EXPECT_EQ(m.GetID(), PlatformID::E_QUELDA);
    EXPECT_EQ(m.GetLanguageLocale(), "en_GB");
  }
  {
    QVPlatformDataMgr m;
    m.LoadConfig();  // no file: defaults, stored language
    EXPECT_EQ(m.GetGameVersion(), "2.2.2");
    EXPECT_EQ(m.GetLanguageLocale(), "en_GB");
  }
  // Covers all three loads above: off the device, the configuration must be obtained without a
  // single SDK call.
  EXPECT_EQ(Sdk().Calls().size(), 0u);
  std::filesystem::remove(file);
}

}  // namespace
