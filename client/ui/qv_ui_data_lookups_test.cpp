// The UI data store's lookups over the packed sample tables and fakes of the
// other areas' views.

#include <climits>

#include "client/config/qv_config_load.h"
#include "client/config/qv_pb_file.h"
#include "client/config/qv_text_tables.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_server_time.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/ui_data_test_support.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_wrap_content.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// 2024-03-01 12:00:00 UTC.
constexpr int64_t kNow = 1'709'294'400'000;

// Runs the lookups on the sample tables with a clock frozen at kNow. The VIP price table is reset
// but not loaded, so a test that needs prices loads it itself. Species and items are read into the
// fixture as raw rows to pass to the lookups; they are not installed as the client's item table.
class LookupsTest : public UIDataTest {
 protected:
  void SetUp() override {
    UIDataTest::SetUp();
    // The table keys and the data path are set before the first table is read, because the loads
    // below depend on them.
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVAppState::mStaDataPath = QV_SAMPLE_DATA_DIR;
    ASSERT_TRUE(QVUIConfigTables::LoadElfCenterXmlData());
    QVVipLocalDataMgr::ResetForTests();
    ASSERT_TRUE(LocalDataProto::ReadPbFile("/Xml/RC2/pets.pb", pets_));
    ASSERT_TRUE(LocalDataProto::ReadPbFile("/Xml/RC2/items.pb", items_));
    // With a fixed device clock and no server offset, elapsed times come out exact to the
    // millisecond.
    QVServerTime::SetDeviceClock([] { return kNow; });
    QVServerTime::getInstance().offsetTime = 0;
  }
  // These settings are static and would leak into the next test, so each is put back before the
  // base class tears down.
  void TearDown() override {
    QVServerTime::SetDeviceClock(nullptr);
    QVUIConfigTables::SetCurrent(nullptr);
    QVAppState::mStaDataPath.clear();
    QVVipLocalDataMgr::ResetForTests();
    UIDataTest::TearDown();
  }

  // An unknown id fails the test but still returns the first row, so the caller gets a valid
  // reference and the test can run on.
  const LocalDataProto::QVLocalCharacterInfo& Species(int id) const {
    for (const auto& s : pets_.m_characterList)
      if (s.m_id == id) return s;
    ADD_FAILURE() << "no sample species " << id;
    return pets_.m_characterList.front();
  }
  const LocalDataProto::QVLocalItemInfo& Item(int id) const {
    for (const auto& i : items_.m_itemList)
      if (i.m_id == id) return i;
    ADD_FAILURE() << "no sample item " << id;
    return items_.m_itemList.front();
  }
  // The sample tables with changes to the elf centre or dispatch-task root.
  template <class F>
  void EditTables(F&& edit) {
    // Edits work on copies of the root and of the two tables handed to the callback, which are
    // then installed as the current set. The loaded originals stay unchanged. A second call starts
    // from the current set, so earlier edits remain unless the callback clears them.
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    auto elf = std::make_shared<LocalDataProto::QVElfCenterInfo>(*tables->m_ElfCenterInfo);
    auto send = std::make_shared<LocalDataProto::QVSendInfo>(*tables->m_QVSendInfo);
    edit(*elf, *send);
    tables->m_ElfCenterInfo = elf;
    tables->m_QVSendInfo = send;
    QVUIConfigTables::SetCurrent(tables);
  }

  LocalDataProto::QVLocalCharacterList pets_;
  LocalDataProto::QVLocalItemList items_;
  QVUIDataMgr* d = QVUIDataMgr::Instance();
};

TEST_F(LookupsTest, AvatarNamesFromTheSkinTable) {
  EXPECT_EQ(d->GetPlayerAvatarName(1), "avatar_trainer");
  EXPECT_EQ(d->GetPlayerAvatarName(2), "avatar_ranger");
  // No skin row has this id, so the fallback text comes back.
  EXPECT_EQ(d->GetPlayerAvatarName(99), "0");
}

TEST_F(LookupsTest, Countdowns) {
  // The pairs sit on both sides of each padding limit, such as 599 and 600. 6000 shows that
  // minutes may grow to three digits, and -5 that an expired countdown reads zero.
  const std::pair<int, const char*> short_[] = {{65, "01:05"},   {0, "00:00"},     {59, "00:59"},  {599, "09:59"},
                                                {600, "10:00"}, {3599, "59:59"}, {6000, "100:00"}, {-5, "00:00"}};
  for (auto [t, text] : short_) EXPECT_EQ(QVUIDataMgr::GetTimeForCome_(t), text) << t;
  // 5,000,000,000 does not fit in 32 bits: it is 1,388,888 hours with 3200 seconds left, and those
  // are 53 minutes and 20 seconds.
  const std::pair<int64_t, const char*> long_[] = {
      {3725, "01:02:05"},    {36000, "10:00:00"},         {35999, "09:59:59"}, {0, "00:00:00"},
      {360000, "100:00:00"}, {5'000'000'000, "1388888:53:20"}, {-1, "00:00:00"}};
  for (auto [t, text] : long_) EXPECT_EQ(QVUIDataMgr::GetTimeForCome(t), text) << t;
  // Days are cut toward zero: -86401 seconds give -1, where rounding down would give -2.
  const std::pair<int64_t, int> days[] = {{86399, 0}, {86400, 1}, {172799, 1}, {-86401, -1}};
  for (auto [s, n] : days) EXPECT_EQ(QVUIDataMgr::GetDays(s), n) << s;
}

TEST_F(LookupsTest, DispatchPowerOfThePlayersLevel) {
  // No player view is installed yet, so the lookup stops before it reads a level.
  EXPECT_EQ(d->GetSendData(), 0.0f);  // no player level
  testkit::FakePlayerView player;
  player.level = 10;
  EXPECT_FLOAT_EQ(d->GetSendData(), 0.60f);
  // Here the view exists but level 0 has no row; the 0 comes from the end of the table scan.
  player.level = 0;
  EXPECT_EQ(d->GetSendData(), 0.0f);
}

TEST_F(LookupsTest, DispatchSkillsACreatureBrings) {
  // The second argument of Creature is the species, but the lookup takes the species row
  // separately. That is why plain can be paired with several species below.
  protocol::Card plain = Creature(1, 1001);
  protocol::Card knowsFlamethrower = Creature(2, 1002);
  knowsFlamethrower.skills.push_back(protocol::Skill{});
  knowsFlamethrower.skills.back().skillId = 400100020;
  struct Case {
    int species;
    const protocol::Card* card;
    std::vector<int> skills;
  } cases[] = {
      {1001, &plain, {1, 4}},                   // fire, in the fire line
      {1002, &knowsFlamethrower, {1, 3, 4, 5}},  // also rare 3 and the move
      {1004, &plain, {2}},                      // water
      {1007, &plain, {}},
  };
  for (const Case& c : cases)
    EXPECT_THAT(d->GetSendSkillList(&Species(c.species), c.card), ElementsAreArray(c.skills)) << c.species;

  // Either argument may be null, and the answer is then an empty list.
  EXPECT_THAT(d->GetSendSkillList(&Species(1001), nullptr), IsEmpty());
  EXPECT_THAT(d->GetSendSkillList(nullptr, &plain), IsEmpty());
  EXPECT_TRUE(d->sendSkillList().empty()) << "the buffer is cleared by every call";
}

// Replaces the sample rows with one row for each odd case, so the expected lists show which rows
// matched and in what order.
TEST_F(LookupsTest, DispatchSkillRowsByGenderUnknownKindsAndBadIds) {
  EditTables([](LocalDataProto::QVElfCenterInfo&, LocalDataProto::QVSendInfo& send) {
    send.m_SendSkill.clear();
    auto add = [&](int skill, int kind) -> LocalDataProto::QVSendSkillData& {
      auto& row = send.m_SendSkill.emplace_back();
      row.m_sendSkill = skill;
      row.m_additionTypee = kind;
      return row;
    };
    // Only a card of gender 2 matches this row.
    add(6, 3).m_type_3 = 2;
    // Kind 9 is unknown, so skill 7 must not appear in any result.
    add(7, 9);
    // The word reads as 0 and the search goes on to 1007, which matches the species used below.
    add(8, 4).m_type_4 = "oops;1007";
    // Offers skill 6 a second time by rarity, to show that repeats are kept.
    add(6, 1).m_type_1 = 1;
    add(9, 5).m_type_5 = "x";  // stands for skill 0
  });
  protocol::Card she = Creature(1, 1007);
  she.gender = 2;
  // The gender, species list and rarity rows match in table order, giving 6, 8, 6. Row 9 needs a
  // skill with id 0, which the card does not have yet.
  EXPECT_THAT(d->GetSendSkillList(&Species(1007), &she), ElementsAre(6, 8, 6));
  she.gender = 1;
  she.skills.push_back(protocol::Skill{});  // skill id 0
  // Gender 1 drops the first 6. The default skill has id 0, equal to what "x" reads as, so 9 now
  // joins.
  EXPECT_THAT(d->GetSendSkillList(&Species(1007), &she), ElementsAre(8, 6, 9));

  // A species list holding a word: the numbers around it still match.
  EditTables([](LocalDataProto::QVElfCenterInfo&, LocalDataProto::QVSendInfo& send) {
    send.m_SendSkill.clear();
    auto& row = send.m_SendSkill.emplace_back();
    row.m_sendSkill = 10;
    row.m_additionTypee = 4;
    row.m_type_4 = "12;x;7";
  });
  // 1007 ends in 7 but must not match: pieces are compared as whole numbers, not as text.
  for (auto [id, met] : {std::pair{12, true}, std::pair{7, true}, std::pair{1007, false}}) {
    // A copy, because the fixture's rows are const and only the id should vary.
    LocalDataProto::QVLocalCharacterInfo species = Species(1007);
    species.m_id = id;
    EXPECT_EQ(d->GetSendSkillList(&species, &she).size(), met ? 1u : 0u) << id;
  }
}

TEST_F(LookupsTest, DispatchRefreshPrices) {
  // Before the VIP tables are loaded there are no free resets and no price.
  EXPECT_EQ(d->GetSendTimesMax(), 0);
  EXPECT_EQ(d->GetSendTimesPrice(3), 0);

  ASSERT_TRUE(QVVipLocalDataMgr::GetInstance()->LoadLocalData());
  // Two rows of the sample table have a reset price of 0.
  EXPECT_EQ(d->GetSendTimesMax(), 2);
  // The third reset costs 10 and the twentieth 180; a count without a row reads as 0, just like a
  // free one.
  const std::pair<int, int> prices[] = {{1, 0}, {3, 10}, {20, 180}, {99, 0}, {0, 0}};
  for (auto [count, price] : prices) EXPECT_EQ(d->GetSendTimesPrice(count), price) << count;
}

TEST_F(LookupsTest, GuildLimitsByLevel) {
  EXPECT_EQ(d->GetGuildMaxNum(3), 35);
  EXPECT_EQ(d->GetGuildMaxExp(3), 6000);
  // Level 99 has no row, so both limits fall back to their defaults.
  EXPECT_EQ(d->GetGuildMaxNum(99), 20);
  EXPECT_EQ(d->GetGuildMaxExp(99), 100000);
  // Appends a second row for level 3. The answers must move from 35 and 6000 to 36 and 6100,
  // because the last row of a level wins.
  EditTables([](LocalDataProto::QVElfCenterInfo& elf, LocalDataProto::QVSendInfo&) {
    auto& again = elf.m_Guildist.emplace_back();
    again.m_guildGrade = 3;
    again.m_guildNumber = 36;
    again.m_nextGradeLv = 6100;
  });
  EXPECT_EQ(d->GetGuildMaxNum(3), 36);
  EXPECT_EQ(d->GetGuildMaxExp(3), 6100);
}

TEST_F(LookupsTest, GuildResearchFactors) {
  // Research 3 shares effect type 1 with research 1 but has another factor, which makes the order
  // of unlocking visible. Research 4 has type 9, which would index past the seven factors if it
  // were not skipped.
  EditTables([](LocalDataProto::QVElfCenterInfo& elf, LocalDataProto::QVSendInfo&) {
    auto& stronger = elf.m_QVPResarchScienceData.emplace_back();
    stronger.m_researchId = 3;
    stronger.m_effectType = 1;
    stronger.m_researchEffect = 1.2f;
    auto& broken = elf.m_QVPResarchScienceData.emplace_back();
    broken.m_researchId = 4;
    broken.m_effectType = 9;
    broken.m_researchEffect = 3.0f;
  });
  // Researches are unlocked while the guild id is still 0, so the guild check alone must keep
  // every factor at 1.
  guildView.research.unlockIds = {1, 2};
  EXPECT_THAT(d->GetGuildStudyData(), ElementsAre(1, 1, 1, 1, 1, 1, 1)) << "no guild, no bonus";

  guildView.guild.allianceId = 5;
  // Id 77 has no row and is ignored. For {1, 3} slot 0 is first 1.05 and then 1.2, not their
  // product 1.26. {3, 1} ends at 1.05, so order decides and not size.
  struct Case {
    std::vector<int32_t> unlocked;
    std::vector<float> factors;
  } cases[] = {
      {{1, 2, 77}, {1.05f, 1.05f, 1, 1, 1, 1, 1}},
      {{1, 3}, {1.2f, 1, 1, 1, 1, 1, 1}},  // a later research of the type wins
      {{3, 1}, {1.05f, 1, 1, 1, 1, 1, 1}},
      {{4, 2}, {1, 1.05f, 1, 1, 1, 1, 1}},  // effect type 9 has no slot
  };
  for (const Case& c : cases) {
    guildView.research.unlockIds = c.unlocked;
    EXPECT_THAT(d->GetGuildStudyData(), ElementsAreArray(c.factors));
  }
}

TEST_F(LookupsTest, FreeDrawIsReadyAfterItsCooldownWithAFreeDrawLeft) {
  auto& costs = QVUISystem::Instance()->m_ShopClickDate;
  // The cooldown is 600 s. 600,000 ms ago leaves 0 and is ready; 599,999 ms counts as 599 s and
  // leaves 1. An hour ago with no free draw left fails on the count. A stamp 5 s in the future
  // leaves 605.
  struct Case {
    int64_t agoMs;
    int freeCount;
    bool ready;
  } cases[] = {
      {600'000, 1, true},  {601'000, 2, true},
      {599'999, 1, false},  // 599.999 s count as 599
      {3'600'000, 0, false}, {-5'000, 1, false},
  };
  for (const Case& c : cases) {
    MallExpendModel cost;
    cost.cooldownTime = 600;
    cost.freeCount = c.freeCount;
    cost.prevTime = kNow - c.agoMs;
    // Draw 1 reads key 2, twice its index.
    costs[2] = cost;
    EXPECT_EQ(d->GetIsCanEggs(1), c.ready) << c.agoMs << " ms ago, " << c.freeCount << " free";
  }
  // Draw 0 needs key 0, which is absent. The entry under key 1 must not be taken in its place.
  costs[1].freeCount = 5;  // odd entries are not draws
  engine::LogCapture log;
  EXPECT_FALSE(d->GetIsCanEggs(0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Trace, "no mall cost entry 0"));
}

TEST_F(LookupsTest, DatesFromServerTimeStamps) {
  EXPECT_EQ(QVUIDataMgr::ToDateTime(kNow), QVServerTime::ToDateTime(kNow));
  EXPECT_EQ(QVUIDataMgr::ToDateTime(kNow).Kind(), QVDateTimeKind::Local);
  EXPECT_EQ(QVUIDataMgr::GetBetweenTime(kNow - 90'500), std::chrono::milliseconds(90'500));
  // The offset moves server time to kNow plus 60 s, so a stamp of kNow is now one minute old.
  QVServerTime::getInstance().offsetTime = 60'000;  // the server runs a minute ahead
  EXPECT_EQ(QVUIDataMgr::GetBetweenTime(kNow), std::chrono::minutes(1));
}

TEST_F(LookupsTest, ItemNamesInTheirQualityColour) {
  EXPECT_EQ(QVUIDataMgr::GetItemNameColor(&Item(100000001)), "Gold");  // quality 1
  EXPECT_EQ(QVUIDataMgr::GetItemNameColor(&Item(100000003)), "[03FF03FF]City Ore[-]");
  EXPECT_EQ(QVUIDataMgr::GetItemNameColor(&Item(100000018)), "[00A5FFFF]Guild Iron[-]");
  EXPECT_EQ(QVUIDataMgr::GetItemNameColor(&Item(100000002)), "[B733F4FF]Crystal[-]");
  EXPECT_EQ(QVUIDataMgr::GetItemNameColor(&Item(130002)), "[FF8401FF]Mega Catalyst[-]");
  LocalDataProto::QVLocalItemInfo item;
  item.m_name = "Relic";
  // 6 is the last quality with a colour; 7, 0 and -2 lie outside the tag table and must leave the
  // name bare.
  const std::pair<int, const char*> made[] = {{6, "[E22803FF]Relic[-]"}, {7, "Relic"}, {0, "Relic"}, {-2, "Relic"}};
  for (auto [quality, text] : made) {
    item.m_qulity = quality;
    EXPECT_EQ(QVUIDataMgr::GetItemNameColor(&item), text) << quality;
  }
  EXPECT_EQ(QVUIDataMgr::GetItemNameColor(nullptr), "");
}

TEST_F(LookupsTest, EndlessScrollViewsArePlacedAndSetUp) {
  engine::GameObject* page = engine::GameObject::Create("Page");
  // Style 0 is not a named direction and must end up vertical like style 2.
  struct Case {
    int style;
    bool horizontal;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const Case& c : cases) {
    engine::GameObject* view =
        QVUIDataMgr::GetloopScrollObj(c.style, {5, 6, 0}, {1, 2, 400, 300}, {-150, 100, 0}, page, 120, -9, 0);
    ASSERT_NE(view, nullptr) << c.style;
    EXPECT_EQ(view->parent(), page);
    EXPECT_EQ(view->transform().localPosition, (engine::Vector3{5, 6, 0}));
    EXPECT_EQ(view->GetComponent<uikit::UIPanel>()->baseClipRegion, (uikit::ClipRegion{1, 2, 400, 300}));
    engine::GameObject* grid = view->FindChild("Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->transform().localPosition, (engine::Vector3{-150, 100, 0}));
    auto* wrap = grid->GetComponent<uikit::UIWrapContent>();
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(wrap->horizontal, c.horizontal) << c.style;
    EXPECT_EQ(wrap->itemSize, 120);
    EXPECT_EQ(wrap->minIndex, -9);
    EXPECT_EQ(wrap->maxIndex, 0);
  }
  // One view for each style, all under the same page.
  EXPECT_EQ(page->childCount(), 3u);

  // Points the asset folder at a path that does not exist and drops unused assets, so that the
  // template can no longer be loaded and the null return is reached.
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR "/no-such-folder");
  engine::Resources::UnloadUnusedAssets();
  engine::LogCapture log;
  EXPECT_EQ(QVUIDataMgr::GetloopScrollObj(1, {}, {0, 0, 10, 10}, {}, page, 10, 0, 0), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "QVScrollViewX_Endless"));
}

TEST_F(LookupsTest, OwnedSpecies) {
  EXPECT_FALSE(d->GetPetIsGet(1001));  // no creature list
  Own({Creature(11, 1001), Creature(12, 1004)});
  EXPECT_TRUE(d->GetPetIsGet(1004));
  EXPECT_FALSE(d->GetPetIsGet(1002));
  // 11 is the serial id of an owned creature, so a lookup by the wrong field would find it.
  EXPECT_FALSE(d->GetPetIsGet(11)) << "serial ids are not species";
}

TEST_F(LookupsTest, ItemCountsAndTheUniversalItem) {
  // Neither an item table nor a player view is installed here, and all four lookups must answer 0.
  EXPECT_EQ(d->GetUniversalId(), 0);
  EXPECT_EQ(d->GetUniversalNum(), 0);
  EXPECT_EQ(d->GetPbItemNum(100000002), 0);
  EXPECT_EQ(d->GetPbItemNum(20001), 0);

  auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
  // Two items have type 24, and the first in table order, 250001, must be chosen.
  for (auto [id, type] : {std::pair{20001, 2}, std::pair{250001, 24}, std::pair{250002, 24}}) {
    auto& row = items->m_itemList.emplace_back();
    row.m_id = id;
    row.m_type = type;
  }
  // The fixture does not reset this table, so the test saves it and puts it back at the end.
  const auto savedItems = QVConfigTables::Instance().items;
  QVConfigTables::Instance().items = items;
  testkit::FakePlayerView player;
  // The backpack also lists 99 under the crystal id; the count must still be the 1234 of the
  // currency.
  player.items = {{250001, 7}, {250002, 5}, {20001, 3}, {100000002, 99}};
  player.crystal = 1234;
  player.gold = 5'000'000'000;
  EXPECT_EQ(d->GetUniversalId(), 250001);
  EXPECT_EQ(d->GetUniversalNum(), 7);
  const std::pair<int, int> counts[] = {
      {100000002, 1234},     // the player's crystals, not the backpack's
      {100000001, INT_MAX},  // more gold than an int holds
      {20001, 3},
      {30001, 0},
  };
  for (auto [id, n] : counts) EXPECT_EQ(d->GetPbItemNum(id), n) << id;
  player.gold = 250;
  EXPECT_EQ(d->GetPbItemNum(100000001), 250);
  // Shrinks the same list object the config tables hold, leaving item 20001 of type 2 alone.
  items->m_itemList.resize(1);  // no item of type 24 any more
  EXPECT_EQ(d->GetUniversalNum(), 0);
  QVConfigTables::Instance().items = savedItems;
}

TEST_F(LookupsTest, WithdrawingTheGuardianForgetsItBeforeTheServerAnswers) {
  using QVNetworkProtocol::HttpMgr;
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  // Protocol state is shared between tests, so it is reset both here and at the end.
  QVNetworkProtocol::QVProtocol::Reset();
  HttpMgr::SetCmdUrl(server.Url("/game"));
  testkit::FakeWindowServices windows;
  engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();

  guildView.guild.guardianId = 4242;
  EXPECT_EQ(d->GetGuardianPet(), 4242);
  d->SetGuardianPet();
  // Checked before the test waits for the server: the local value must already be cleared.
  EXPECT_EQ(d->GetGuardianPet(), 0);
  EXPECT_EQ(windows.requestWaits.size(), 1u);  // the request waits with the window up

  ASSERT_TRUE(server.WaitForRequests(1));
  // Stopping the workers before counting means no further request can arrive after the count is
  // read.
  engine::Engine::Reset();  // stops the workers
  ASSERT_EQ(server.RequestCount(), 1u);
  const testkit::ReceivedRequest r = server.Requests().front();
  EXPECT_EQ(r.id, 9024);
  protocol::SubmitGuardianCardCS sent;
  // Starts at 99 so that the 0 checked below has to come from deserializing the body, not from the
  // field's default.
  sent.guardianId = 99;
  ASSERT_TRUE(QVNetworkProtocol::QVProtocol::PBDeserialize(sent, std::optional<std::string>(r.body)));
  EXPECT_EQ(sent.guardianId, 0);
  // Guardian id 0 is the field's default, so the body equals that of an untouched message.
  EXPECT_EQ(r.body, QVNetworkProtocol::QVProtocol::PBSerialize(protocol::SubmitGuardianCardCS{}));
  QVNetworkProtocol::QVProtocol::Reset();
}

}  // namespace
