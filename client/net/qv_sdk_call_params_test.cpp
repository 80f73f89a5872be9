/*
 * Pins the texts of the record builders down to key order, number format, escaping and nulls. The
 * fixture holds fake player and creature views and sets the account; a test then adds player
 * values, a chosen server or the pay switch as it needs them, so one that calls no helper sees the
 * fallback state. Whole-text comparisons catch any change of order or formatting, while parsed
 * ones look at single members. Parsing of the purchase record is tested in the other direction,
 * including that rejected text stays out of the log.
 */
#include "client/net/qv_sdk_call_params.h"

#include <gtest/gtest.h>

#include "client/core/qv_function_open_data_mgr.h"
#include "client/net/qv_sdk_test_env.h"
#include "platform/engine/log.h"
#include "testkit/fake_providers.h"

namespace {

using nlohmann::ordered_json;

// Parsed as ordered_json to keep the order of the text; plain json would sort the keys and hide a
// changed order.
std::vector<std::string> Keys(const std::string& text) {
  std::vector<std::string> keys;
  const ordered_json json = ordered_json::parse(text);
  for (const auto& [k, v] : json.items()) keys.push_back(k);
  return keys;
}

class SdkCallParamsTest : public SdkLayerTest {
 protected:
  void SetUp() override {
    SdkLayerTest::SetUp();
    // Larger than 32 bits can hold, so a narrowing on the way to the text would show. Set after
    // the base SetUp, so that these are the values the tests start from.
    QVLoginWindow::accountId = 9000000001;
    QVLoginWindow::accountName = "acct";
  }

  // The amounts differ from one another, so a field filled from the wrong source shows up. The
  // percentage has more than seven digits to make the rounding visible.
  void Player() {
    player.id = 42;
    player.name = "Tavik";
    player.level = 17;
    player.vipLevel = 3;
    player.vipExpPercent = 0.123456789f;
    player.exp = 880;
    player.gold = 1500;
    player.crystal = 60;
    player.guildName = "Rangers";
    player.createTime = 1700000000123;
    team.teamCombatPower = 31415;
  }
  static void ChooseServer() {
    protocol::ServerItem s;
    // The id and the section differ, so that swapping serverId and zoneId would be noticed.
    s.srvId = 7;
    s.srvName = "Duskmere";
    s.section = 2;
    QVLoginWindow::m_currSelectedServerInfo = s;
  }
  static void SwitchOffAibeiPay() {
    // The list names the functions that are switched off, so putting the pay function in it closes
    // that function.
    QVFunctionOpenDataMgr::m_unopenBtnList = std::vector<int>{static_cast<int>(FuncType::E_AIBEI_PAY)};
  }

  // Members of the fixture, so they are new for each test and values set in one do not reach the
  // next.
  testkit::FakePlayerView player;
  testkit::FakeCreatureView team;
};

TEST_F(SdkCallParamsTest, EachRecordsKeysInOrder) {
  // No player or server is set up here, so some values are null; their keys must be present all
  // the same. Comparing vectors checks the number and the order of the keys together.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {SdkFuncCreateRoleInfo::Create(),
       {"userId", "userName", "roleId", "roleName", "zoneId", "zoneName", "serverId", "serverName",
        "roleCreateTime", "gender"}},
      {SdkFuncRoleLvUpInfo::Create(),
       {"userId", "userName", "roleId", "roleName", "zoneId", "zoneName", "serverId", "serverName", "roleLv",
        "guildName", "goldLeft", "crystalLeft", "roleCreateTime", "vipLv"}},
      {SdkFuncSubmitDataInfo::Create(),
       {"userId", "userName", "roleId", "roleName", "roleLv", "vipLv", "vipExpPercent", "vipExpVal", "zoneId",
        "zoneName", "serverId", "serverName", "guildName", "goldLeft", "crystalLeft", "roleCreateTime", "powerVal",
        "chargingCrystal", "playTime"}},
      {SdkFuncPurchaseParamInfo::Create("1", "2", "3", "x", "g", false),
       {"orderId", "goodId", "price", "balance", "userId", "userName", "roleId", "roleName", "roleLv", "vipLv",
        "vipExpPercent", "vipExpVal", "zoneId", "zoneName", "serverId", "serverName", "guildName", "gameVer",
        "extraData", "roleCreateTime", "goodName", "isAppstore", "crystalLeft", "goldLeft", "isFirstPay"}},
      {SdkFuncSubmitEvent::Create("e"), {"eventName", "eventType", "eventLevel", "eventParam"}},
      {SdkGoodIdExtInfo::Create("f", 1, 2, 3), {"flag", "index", "activityId", "activityType"}},
  };
  for (const auto& [text, keys] : cases) EXPECT_EQ(Keys(text), keys) << text;
}

TEST_F(SdkCallParamsTest, ExactTextsWithAPlayerAndAServer) {
  Player();
  ChooseServer();
  SwitchOffAibeiPay();
  QVPlatformDataMgr::SharedInstance()->ParseConfig("GameVersion = 3.4.5\n");
  EXPECT_EQ(SdkFuncCreateRoleInfo::Create(2),
            R"({"userId":"9000000001","userName":"acct","roleId":"42","roleName":"Tavik","zoneId":"2",)"
            R"("zoneName":"Duskmere","serverId":"7","serverName":"Duskmere","roleCreateTime":"1700000000123",)"
            R"("gender":"2"})");
  EXPECT_EQ(SdkFuncRoleLvUpInfo::Create(),
            R"({"userId":"9000000001","userName":"acct","roleId":"42","roleName":"Tavik","zoneId":"2",)"
            R"("zoneName":"Duskmere","serverId":"7","serverName":"Duskmere","roleLv":"17","guildName":"Rangers",)"
            R"("goldLeft":"1500","crystalLeft":"60","roleCreateTime":"1700000000123","vipLv":"3"})");
  // The 300 passed in appears as chargingCrystal beside the balance of 60, and 0.123456789 is
  // rounded to 0.1234568.
  EXPECT_EQ(SdkFuncSubmitDataInfo::Create(300),
            R"({"userId":"9000000001","userName":"acct","roleId":"42","roleName":"Tavik","roleLv":"17","vipLv":"3",)"
            R"("vipExpPercent":"0.1234568","vipExpVal":"880","zoneId":"2","zoneName":"Duskmere","serverId":"7",)"
            R"("serverName":"Duskmere","guildName":"Rangers","goldLeft":"1500","crystalLeft":"60",)"
            R"("roleCreateTime":"1700000000123","powerVal":"31415","chargingCrystal":"300","playTime":null})");
  // The goods id is the first argument but the second key. The expected text also fixes the two
  // kinds of flag: isAppstore in quotes, isFirstPay without.
  EXPECT_EQ(SdkFuncPurchaseParamInfo::Create("601", "88001", "600", "ext-1", "60 crystals", true),
            R"({"orderId":"88001","goodId":"601","price":"600","balance":"1500","userId":"9000000001",)"
            R"("userName":"acct","roleId":"42","roleName":"Tavik","roleLv":"17","vipLv":"3",)"
            R"("vipExpPercent":"0.1234568","vipExpVal":"880","zoneId":"2","zoneName":"","serverId":"7",)"
            R"("serverName":"Duskmere","guildName":"Rangers","gameVer":"3.4.5","extraData":"ext-1",)"
            R"("roleCreateTime":"1700000000123","goodName":"60 crystals","isAppstore":"true","crystalLeft":"60",)"
            R"("goldLeft":"1500","isFirstPay":false})");
}

TEST_F(SdkCallParamsTest, BeforeAnyServerOrPlayerData) {
  player.vipLevel = -1;  // the record's answer before any VIP data
  for (const std::string& text :
       {SdkFuncCreateRoleInfo::Create(), SdkFuncRoleLvUpInfo::Create(), SdkFuncSubmitDataInfo::Create(),
        SdkFuncPurchaseParamInfo::Create("1", "2", "3", std::nullopt, std::nullopt, false)}) {
    auto j = ordered_json::parse(text);
    EXPECT_EQ(j["zoneId"], "1") << text;
    EXPECT_EQ(j["zoneName"], "z1") << text;
    EXPECT_EQ(j["serverId"], "1") << text;
    EXPECT_EQ(j["serverName"], "s1") << text;
    // The records carry different keys, and operator[] on a non-const object inserts null for a
    // missing one. Without the contains checks, the null test on guildName would pass for records
    // that have no such key.
    if (j.contains("vipLv")) {
      EXPECT_EQ(j["vipLv"], "-1");
    }
    if (j.contains("vipExpPercent")) {
      EXPECT_EQ(j["vipExpPercent"], "0");
    }
    if (j.contains("guildName")) {
      EXPECT_TRUE(j["guildName"].is_null());
    }
    EXPECT_TRUE(j["roleName"].is_null());
  }
  auto purchase = ordered_json::parse(SdkFuncPurchaseParamInfo::Create("1", "2", "3", std::nullopt, std::nullopt, 0));
  EXPECT_TRUE(purchase["extraData"].is_null());
  EXPECT_TRUE(purchase["goodName"].is_null());
  EXPECT_EQ(purchase["gameVer"], "2.2.2");
}

TEST_F(SdkCallParamsTest, IsAppstoreFollowsTheAibeiPaySwitch) {
  // Builds a new text on each call, so it sees the switched-off list as it stands at that moment.
  const auto isAppstore = [] {
    return ordered_json::parse(SdkFuncPurchaseParamInfo::Create("1", "2", "3", "", "", false))["isAppstore"];
  };
  EXPECT_EQ(isAppstore(), "false");  // no switched-off list yet: every function is open
  // A list that exists but names other functions must leave the pay function open; the mere
  // presence of a list is not enough.
  QVFunctionOpenDataMgr::m_unopenBtnList = std::vector<int>{3, 5};
  EXPECT_EQ(isAppstore(), "false");
  SwitchOffAibeiPay();
  EXPECT_EQ(isAppstore(), "true");
}

TEST_F(SdkCallParamsTest, FloatsHaveAtMostSevenSignificantDigits) {
  // 12345678 has eight digits before the point, more than the precision of seven, so it moves to
  // exponent form and 1.2345678 rounds to 1.234568. Trailing zeros are dropped, as 37.5 shows.
  for (auto [value, text] : std::vector<std::pair<float, std::string>>{
           {0.0f, "0"}, {0.5f, "0.5"}, {1.0f / 3.0f, "0.3333333"}, {37.5f, "37.5"}, {12345678.0f, "1.234568e+07"}})
    EXPECT_EQ(SdkCallParams::FormatFloat(value), text) << value;
}

TEST_F(SdkCallParamsTest, EventAndGoodsExtTexts) {
  EXPECT_EQ(SdkFuncSubmitEvent::Create("UnzipResStart"),
            R"({"eventName":"UnzipResStart","eventType":"l","eventLevel":"4","eventParam":""})");
  EXPECT_EQ(SdkFuncSubmitEvent::Create("E", "p"), R"({"eventName":"E","eventType":"l","eventLevel":"4","eventParam":"p"})");
  EXPECT_EQ(SdkFuncSubmitEvent::Create("E", "t", "9", "p"),
            R"({"eventName":"E","eventType":"t","eventLevel":"9","eventParam":"p"})");
  EXPECT_EQ(SdkGoodIdExtInfo::Create("thsc", 2, 2, 3),
            R"({"flag":"thsc","index":"2","activityId":"2","activityType":"3"})");
  // Skips Create to show the defaults: index is "-1", and the other fields are empty strings, not
  // null.
  EXPECT_EQ(SdkCallParams::Dump(SdkGoodIdExtInfo{}.ToJson()),
            R"({"flag":"","index":"-1","activityId":"","activityType":""})");
}

TEST_F(SdkCallParamsTest, TextsAreEscapedAndInvalidUtf8DoesNotThrow) {
  // Holds a quote, a backslash and a newline, which JSON must escape, and the byte 0xff, which
  // cannot occur in valid UTF-8.
  player.name = std::string("A\"b\\c\n\xff");
  std::string text;
  ASSERT_NO_THROW(text = SdkFuncCreateRoleInfo::Create());
  // Parsing undoes the escapes, so those characters come back unchanged; the bad byte comes back
  // as the three bytes of U+FFFD.
  EXPECT_EQ(ordered_json::parse(text)["roleName"], "A\"b\\c\n\xEF\xBF\xBD");
}

TEST_F(SdkCallParamsTest, PurchaseRecordParsing) {
  auto full = MsdkOrderInfo::Parse(
      R"({"openId":"o","openKey":"k","payToken":"t","pf":"p","pfKey":"pk","order":"123456789012","extra":1})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->openId, "o");
  EXPECT_EQ(full->pfKey, "pk");
  EXPECT_EQ(full->order, "123456789012");

  auto partial = MsdkOrderInfo::Parse(R"({"openId":"o","order":77})");
  ASSERT_TRUE(partial);
  // The order was given as a number and comes back as its decimal text.
  EXPECT_EQ(partial->order, "77");
  EXPECT_FALSE(partial->payToken);

  // Starts after the successful parses, so the count below covers just the three rejected texts: a
  // missing closing brace, an array and an empty text.
  engine::LogCapture log;
  EXPECT_FALSE(MsdkOrderInfo::Parse(R"({"payToken":"tok-s3cret")"));
  EXPECT_FALSE(MsdkOrderInfo::Parse(R"(["tok-s3cret"])"));
  EXPECT_FALSE(MsdkOrderInfo::Parse(""));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
  // The token stands in two of the rejected texts, one malformed and one valid JSON, so neither
  // path may echo its input.
  EXPECT_FALSE(log.Contains("s3cret"));
}

}  // namespace
