/*
 * Tests how the player record takes in server data and what it announces. Item lists go in through
 * UpdatePlayerData as changes or through ReplacePlayerData as totals, the player reply through
 * SetPlayerData, and VIP data through SetVipInfo. Experience climbs a level table held by
 * QVUserDataMgr, so the fixture installs one before a player is used. Messenger listeners write
 * the events to a log, which the tests compare in exact order. The last test checks the table's
 * own lookups without the fixture.
 */
#include "client/player/qv_player.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_sdk_call_params.h"
#include "client/net/qv_sdk_settings.h"
#include "client/player/qv_player_record_view.h"
#include "client/player/qv_user_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "testkit/fake_providers.h"

namespace {

// The count is a change, possibly negative, when passed to UpdatePlayerData, and a total when
// passed to ReplacePlayerData.
protocol::ItemMsg Item(int32_t id, int32_t count) {
  protocol::ItemMsg item;
  item.itemId = id;
  item.itemCount = count;
  return item;
}

// 100 levels: 120, 180, 280 to leave levels 1 to 3, 1000 for every other.
std::shared_ptr<LocalDataProto::QVLocalUserData> LevelTable() {
  auto data = std::make_shared<LocalDataProto::QVLocalUserData>();
  for (int lv = 1; lv <= 100; ++lv) {
    LocalDataProto::QVLocalUserLvExpInfo row;
    row.m_lv = lv;
    row.m_exp = lv == 1 ? 120 : lv == 2 ? 180 : lv == 3 ? 280 : 1000;
    data->m_expInfoList.push_back(row);
    LocalDataProto::QVLocalApInfo ap;
    ap.m_lv = lv;
    // Both values depend on the level so that a lookup of the wrong row shows: level 1 recovers in
    // 301 and level 3 has a maximum of 63.
    ap.m_apRecoverTime = 300 + lv;
    ap.m_currLvMaxAp = 60 + lv;
    data->m_apInfoList.push_back(ap);
  }
  LocalDataProto::QVLocalTiredInfo tired;
  tired.m_caughtPointCount = 50;
  // The two costs add up to 5, the amount PlayerLevelTable finds to be enough, while 4 is not.
  tired.m_encountersCost = 3;
  tired.m_battleCompleteCost = 2;
  data->m_tiredInfoList.push_back(tired);
  return data;
}

// Gives each test a fresh player over the sample level table, and a log of the currency, tired,
// data and level-up events.
class PlayerRecord : public testing::Test {
 protected:
  void SetUp() override {
    events::Messenger::Reset();
    sdk::ChannelSdk::Shared().Reset();
    SdkSettings() = QVSdkSettings{};  // the phone build: the level-up reaches the SDK
    QVPlayer::Destroy();
    QVUserDataMgr::SharedInstance()->SetLocalData(LevelTable());
    // The second number is the counter's value before the change, not the new one, so an addition
    // to a fresh counter logs 0.
    events::Messenger::AddListener<int32_t, int32_t>(QVMacro::CST_UPDATE_CURRENCY, this, [this](int32_t id, int32_t v) {
      log.push_back("currency " + std::to_string(id) + " " + std::to_string(v));
    });
    events::Messenger::AddListener<>(QVMacro::CST_UPDATE_TIRED, this, [this] { log.push_back("tired"); });
    events::Messenger::AddListener<>(QVMacro::CST_UPDATE_PLAYER_DATA, this, [this] { log.push_back("data"); });
    events::Messenger::AddListener<int32_t>(QVMacro::CST_PLAYER_LEVEL_UP, this,
                                            [this](int32_t lv) { log.push_back("levelup " + std::to_string(lv)); });
  }
  void TearDown() override {
    QVPlayer::Destroy();
    // The manager is shared by the whole process, so an empty table replaces the sample one for
    // the tests that follow.
    QVUserDataMgr::SharedInstance()->SetLocalData(std::make_shared<LocalDataProto::QVLocalUserData>());
    events::Messenger::Reset();
    QVAndroidSdkMgr::ResetSdkState();
  }
  // Sets the level on the current record without starting a new one; a test that needs clean
  // counters calls QVPlayer::Destroy first.
  QVPlayer* AtLevel(int32_t lv) {
    protocol::PlayerSC data;
    data.level = lv;
    data.exp = 77;  // never read: the backpack brings the experience
    QVPlayer* p = QVPlayer::sharedInstance();
    p->SetPlayerData(data);
    return p;
  }
  static size_t SdkCalls(const char* method) { return sdk::ChannelSdk::Shared().CountCalls(method); }

  std::vector<std::string> log;
};

TEST_F(PlayerRecord, ItemIdsReachTheirCountersWithTheValueBeforeEachChange) {
  QVPlayer* p = AtLevel(5);
  // Gold comes twice to show that items are applied in order: the first event carries 0, the
  // second 300, and the total is 350. The lost keys change their counter without an event, and the
  // last id, 555, has no counter at all.
  p->UpdatePlayerData({Item(QVPlayer::kGold, 300), Item(QVPlayer::kGold, 50), Item(QVPlayer::kCityOre, 300),
                       Item(QVPlayer::kLostKey, 4), Item(QVPlayer::kCharacterExp, 99), Item(QVPlayer::kGuildCert, 9),
                       Item(QVPlayer::kTired, 10), Item(555, 1)});
  EXPECT_EQ(p->GetGold(), 350);
  EXPECT_EQ(p->GetCityOre(), 300);
  EXPECT_EQ(p->GetLostKey(), 4);
  EXPECT_EQ(p->GetTired(), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"currency 100000001 0", "currency 100000001 300",
                                           "currency 110000005 0", "tired"}));

  // Gold, crystal and capacity have no floor; the other counters stop at 0.
  log.clear();
  // Gold goes from 350 to -150, while city ore stops at 0 instead of -200. An event goes out even
  // when the clamp leaves the value as it was, as for the PVP books at 0.
  p->UpdatePlayerData({Item(QVPlayer::kGold, -500), Item(QVPlayer::kCityOre, -500), Item(QVPlayer::kLostKey, -9),
                       Item(QVPlayer::kCrystal, -1), Item(QVPlayer::kPvpBook, -3)});
  EXPECT_EQ(p->GetGold(), -150);
  EXPECT_EQ(p->GetCityOre(), 0);
  EXPECT_EQ(p->GetLostKey(), 0);
  EXPECT_EQ(p->GetCrystal(), -1);
  EXPECT_EQ(p->GetPvpBook(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"currency 100000001 350", "currency 110000005 300",
                                           "currency 100000002 0", "currency 100000008 0"}));

  // Action points travel under their own id.
  log.clear();
  // Setting and adding both announce the old value, hence 0 and then 20. There is no floor here
  // either: 20 - 25 leaves -5.
  p->SetAp(20);
  p->AddAp(-25);
  EXPECT_EQ(p->GetAp(), -5);
  EXPECT_EQ(log, (std::vector<std::string>{"currency 110000006 0", "currency 110000006 20"}));
}

// Every counter id: 7 is added, then -20 taken; the clamped counters stop at 0.
TEST_F(PlayerRecord, EveryCounterIdReachesItsOwnCounter) {
  using Get = int32_t (QVPlayer::*)() const;
  struct Row {
    int32_t id;
    Get get;
    bool clamped;
    // Null stands for a counter that changes silently, as the lost keys do.
    const char* event;  // the first event an addition sends
  };
  const std::vector<Row> rows = {
      {QVPlayer::kGold, &QVPlayer::GetGold, false, "currency 100000001 0"},
      {QVPlayer::kCrystal, &QVPlayer::GetCrystal, false, "currency 100000002 0"},
      {QVPlayer::kCharacterCapacity, &QVPlayer::GetCharacterCapacity, false, "currency 100000006 0"},
      {QVPlayer::kTired, &QVPlayer::GetTired, true, "tired"},
      {QVPlayer::kPvpBook, &QVPlayer::GetPvpBook, true, "currency 100000008 0"},
      {QVPlayer::kFriendShip, &QVPlayer::GetFriendShip, true, "currency 100000009 0"},
      {QVPlayer::kRealPvpMedal, &QVPlayer::GetRealPvpMedal, true, "currency 100000012 0"},
      {QVPlayer::kStarClastic, &QVPlayer::GetStarClastic, true, "currency 100000015 0"},
      {QVPlayer::kShinningRoll, &QVPlayer::GetShinningRoll, true, "currency 101600001 0"},
      {QVPlayer::kSupplication, &QVPlayer::GetSupplication, true, "currency 101700001 0"},
      {QVPlayer::kCityOre, &QVPlayer::GetCityOre, true, "currency 110000005 0"},
      {QVPlayer::kLostKey, &QVPlayer::GetLostKey, true, nullptr},
      {QVPlayer::kHonorEle, &QVPlayer::GetHonorEle, true, "currency 110001008 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // A new record for each row keeps the previous row's amounts out of the check that the other
    // counters are 0.
    QVPlayer::Destroy();
    QVPlayer* p = AtLevel(3);
    log.clear();
    p->UpdatePlayerData({Item(row.id, 7)});
    EXPECT_EQ((p->*row.get)(), 7);
    EXPECT_EQ(log, row.event ? std::vector<std::string>{row.event} : std::vector<std::string>{});
    p->UpdatePlayerData({Item(row.id, -20)});
    // 7 - 20 is -13 where there is no floor.
    EXPECT_EQ((p->*row.get)(), row.clamped ? 0 : -13);
    // No other counter moved.
    for (const Row& other : rows) {
      if (other.id != row.id) {
        EXPECT_EQ((p->*other.get)(), 0) << other.id;
      }
    }
    EXPECT_EQ(p->GetAp(), 0);
    EXPECT_EQ(p->GetCurrExp(), 0);
  }
  // Ids without a counter change nothing, action points included.
  QVPlayer::Destroy();
  // kActionPower is not the id under which action points are announced, and as an item it leaves
  // them alone.
  QVPlayer* p = AtLevel(3);
  log.clear();
  p->UpdatePlayerData({Item(QVPlayer::kActionPower, 5), Item(QVPlayer::kCharacterExp, 5), Item(QVPlayer::kGuildCert, 5)});
  EXPECT_EQ(p->GetAp(), 0);
  EXPECT_TRUE(log.empty());
  for (const Row& other : rows) EXPECT_EQ((p->*other.get)(), 0) << other.id;
}

// Each case starts at a level with some experience held, adds one amount, and compares the final
// level, the remainder and the events.
TEST_F(PlayerRecord, ExperienceClimbsTheTableAndAnnouncesTheFinalLevelOnce) {
  struct Case {
    int32_t lv, before, exp;
    int32_t wantLv, wantExp;
    std::vector<std::string> events;
  };
  // In the first case 120 + 180 + 280 uses up all 580, so the player stands at level 4 with 0
  // left. In the fourth, 100 of the 5000 completes level 99 and the other 4900 are lost. The
  // level-up event names only the level reached.
  const std::vector<Case> cases = {
      {1, 0, 580, 4, 0, {"data", "levelup 4"}},      // three levels, the last one exactly filled
      {1, 100, 19, 1, 119, {"data"}},                // short of the next level
      {1, 100, 20, 2, 0, {"data", "levelup 2"}},     // exactly the rest of the level
      {99, 900, 5000, 100, 0, {"data", "levelup 100"}},  // the rest is dropped at the top
      {100, 0, 5000, 100, 0, {"data"}},              // at the top nothing is gained
      {0, 0, 500, 0, 0, {"data"}},                   // no player reply yet: dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.lv) + " + " + std::to_string(c.exp));
    QVPlayer::Destroy();
    QVPlayer* p = AtLevel(c.lv);
    p->SetCurrExp(c.before);
    // Cleared after the setup so that only the events of the update below are compared.
    log.clear();
    sdk::ChannelSdk::Shared().ClearCalls();
    p->UpdatePlayerData({Item(QVPlayer::kPlayerExp, c.exp)});
    EXPECT_EQ(p->GetLv(), c.wantLv);
    EXPECT_EQ(p->GetCurrExp(), c.wantExp);
    EXPECT_EQ(log, c.events);
    // Two events mean a level was gained, and the SDK hears of it once, even when three levels
    // were climbed.
    EXPECT_EQ(SdkCalls("RoleLevelUp"), c.events.size() == 2 ? 1u : 0u);
  }
}

TEST_F(PlayerRecord, WholeBackpackIsASnapshotAndTheChangesAddToIt) {
  QVPlayer* p = AtLevel(2);
  const std::vector<protocol::ItemMsg> backpack = {Item(QVPlayer::kGold, 1000), Item(QVPlayer::kCrystal, 100),
                                                   Item(QVPlayer::kPlayerExp, 40), Item(QVPlayer::kCityOre, 300)};
  p->ReplacePlayerData(backpack);
  // Gold drops to 800 and a counter missing from the backpack rises to 7, so the second snapshot
  // has something to undo in both directions.
  p->UpdatePlayerData({Item(QVPlayer::kGold, -200), Item(QVPlayer::kHonorEle, 7)});
  // The server sends the whole backpack again: the counters are its values, not added to.
  p->ReplacePlayerData(backpack);
  EXPECT_EQ(p->GetGold(), 1000);
  EXPECT_EQ(p->GetCrystal(), 100);
  EXPECT_EQ(p->GetCityOre(), 300);
  EXPECT_EQ(p->GetCurrExp(), 40);
  // An item the snapshot does not list goes back to 0 rather than keeping its 7.
  EXPECT_EQ(p->GetHonorEle(), 0);
  EXPECT_EQ(p->GetLv(), 2);
}

TEST_F(PlayerRecord, StartsAndRestartsFromTheInitialValues) {
  protocol::PlayerSC data;
  data.id = 31;
  data.level = 9;
  data.name = "Velisse";
  data.iconId = "4";
  data.allianceName = "Tidewardens";
  data.createTime = 1700000000123;
  // A value no other step produces, so it would stand out if the reply's gold were read.
  data.gold = 999;
  QVPlayer* p = QVPlayer::sharedInstance();
  p->SetPlayerData(data);
  EXPECT_EQ(p->GetGold(), 0);  // the player reply's currencies are not read
  EXPECT_EQ(p->GetGuildName(), "Tidewardens");
  EXPECT_EQ(p->GetCreateTimeText(), "1700000000123");
  // None of the four events the fixture listens for is sent by a player reply.
  EXPECT_TRUE(log.empty());
  // Gives the record a non-zero counter, so the 0 after Destroy shows a real restart.
  p->AddCrystal(5);
  QVPlayer::Destroy();
  p = QVPlayer::sharedInstance();
  EXPECT_EQ(p->GetName(), "PlayerXX");
  EXPECT_EQ(p->GetGuildName(), "");
  EXPECT_EQ(p->GetCrystal(), 0);
  EXPECT_EQ(p->GetLv(), 0);
  // -1 tells a player without a VIP record from one at VIP level 0.
  EXPECT_EQ(p->GetVipLv(), -1);
}

TEST_F(PlayerRecord, VipRecordAndRecharges) {
  QVPlayer* p = AtLevel(17);
  EXPECT_EQ(p->CreatePlayerInfoVerify().playerLv, 17);
  EXPECT_EQ(p->CreatePlayerInfoVerify().playerVipLv, -1);
  int updates = 0;
  events::Messenger::AddListener<>(QVMacro::CST_UPDATE_VIP_LV, this, [&updates] { ++updates; });
  protocol::PrepaidSC prepaid;  // a recharge before any VIP record starts one
  // The recharge reports 60 crystals, yet the counter is still 0 at the end of the test.
  prepaid.crystal = 60;
  prepaid.vipLv = 2;
  prepaid.vipRate = 0.5f;
  prepaid.vipNeedCrystal = 40;
  p->SetVipInfo(prepaid);
  EXPECT_EQ(p->GetVipLv(), 2);
  protocol::GetVipInfoSC vip;
  vip.vipLv = 4;
  vip.vipRate = 0.75f;
  p->SetVipInfo(vip);
  // Each kind of VIP message announces itself once: one recharge and one full record make 2.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(p->CreatePlayerInfoVerify().playerVipLv, 4);
  EXPECT_FLOAT_EQ(p->GetVipExpPercent(), 0.75f);
  EXPECT_EQ(p->GetCrystal(), 0);  // only the backpack credits crystals
}

// The channel SDK's texts read the record through the player view.
TEST_F(PlayerRecord, TheSdkTextsCarryTheRecord) {
  // The SDK texts ask the installed view, so it has to be the one that reads QVPlayer.
  testkit::ProviderSwap<QVPlayerView> view(&QVPlayerRecordView::Instance());
  protocol::PlayerSC data;
  data.id = 42;
  data.level = 17;
  data.name = "Tavik";
  data.createTime = 1700000000123;
  QVPlayer* p = QVPlayer::sharedInstance();
  p->SetPlayerData(data);
  // The text is built anew on each call, so later calls show what the record holds by then.
  const auto text = [] { return nlohmann::json::parse(SdkFuncSubmitDataInfo::Create(0)); };
  EXPECT_EQ(text()["vipLv"], "-1");  // no VIP record yet
  // A player without a guild has an empty name in the record, but the text carries a JSON null.
  EXPECT_TRUE(text()["guildName"].is_null());

  protocol::PrepaidSC prepaid;
  prepaid.vipLv = 2;
  prepaid.vipRate = 0.5f;
  p->SetVipInfo(prepaid);
  protocol::AllianceInfo guild;
  guild.allianceName = "Rangers";
  p->SetGuildInfo(guild);
  const nlohmann::json now = text();
  // Numbers travel as strings in this text, the id and the creation time included.
  EXPECT_EQ(now["roleId"], "42");
  EXPECT_EQ(now["roleName"], "Tavik");
  EXPECT_EQ(now["roleLv"], "17");
  EXPECT_EQ(now["vipLv"], "2");
  EXPECT_EQ(now["vipExpPercent"], "0.5");
  EXPECT_EQ(now["guildName"], "Rangers");
  EXPECT_EQ(now["roleCreateTime"], "1700000000123");
}

TEST(PlayerLevelTable, LookupsInsideAndOutsideTheLevelRange) {
  QVUserDataMgr& table = *QVUserDataMgr::SharedInstance();
  table.SetLocalData(LevelTable());
  // Capturing starts after the table is installed, so only messages from the lookups are counted.
  engine::LogCapture logs;
  EXPECT_EQ(table.GetLvNeedExp(1), 120);
  EXPECT_EQ(table.GetLvNeedExp(100), 1000);
  EXPECT_EQ(table.GetCurrLvMaxAp(3), 63);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0u);
  // The levels just outside 1 to 100 and a negative one are refused alike, with -1 and a logged
  // error.
  for (int32_t lv : {0, 101, -3}) {
    EXPECT_EQ(table.GetLvNeedExp(lv), -1);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                              "if (lv == 0 || lv > CST_MAX_USER_ACCOUNT_LV), lv=" + std::to_string(lv)));
  }
  // Level 1 recovers in 300 + 1; unlike the experience lookup, this one falls back to a usable row
  // instead of returning -1.
  EXPECT_EQ(table.GetApRecoverTime(0), 301);  // logged, then level 1
  EXPECT_TRUE(table.IsEnoughTiredTrigVX(5));
  EXPECT_FALSE(table.IsEnoughTiredTrigVX(4));
  EXPECT_EQ(table.GetMaxTired(), 50);

  // A short table has no row for level 7: logged and -1, never read past its end.
  auto shortTable = LevelTable();
  // Keeps levels 1 to 5, so level 7 passes the range check but finds no row.
  shortTable->m_expInfoList.resize(5);
  table.SetLocalData(shortTable);
  logs.Clear();
  EXPECT_EQ(table.GetLvNeedExp(7), -1);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "no row for level 7"));
  // This test has no fixture to tidy up after it, so it empties the shared table itself.
  table.SetLocalData(std::make_shared<LocalDataProto::QVLocalUserData>());
}

}  // namespace
