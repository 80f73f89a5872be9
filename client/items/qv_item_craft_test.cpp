/*
 * Checks forging states, improvement values and texts, and super stone lookups against a small
 * item table built in code. The fixture installs that table and a fake player, and the tests drive
 * the one shared store, so state left by one case would reach the next unless it is reset.
 * Backpack contents, gold and ore are set per case; the table tests swap the installed table
 * instead. Expected log lines are part of the checks, since several lookups report a miss only
 * there.
 */
#include <gtest/gtest.h>

#include "client/items/items_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

using items_test::AddItem;
using items_test::Item;

namespace {

constexpr int32_t kHelm = 51001;   // forged from 2 plates and 100 gold, 10 ore
constexpr int32_t kPlate = 52001;  // forged from 3 rivets and 50 gold
constexpr int32_t kRivet = 53001;
constexpr int32_t kSash = 51002;  // no recipe

// Appends one recipe; mats holds pairs of material id and amount, in the order the forging check
// will walk them.
void AddRecipe(LocalDataProto::QVLocalItemList& t, int32_t equipment, int32_t gold, int32_t ore,
               std::vector<std::pair<int32_t, int32_t>> mats) {
  auto& f = t.m_forgingList.emplace_back();
  f.m_equipmentId = equipment;
  f.m_forgingNeedGold = gold;
  f.m_forgingNeedOrc = ore;
  for (auto [id, amount] : mats) {
    auto& m = f.m_matItemList.emplace_back();
    m.m_id = id;
    m.m_amount = amount;
  }
}

// Two recipes are chained, rivets to plate and plate to helm, so that a missing plate can be made
// on the way. The sash has no recipe.
std::shared_ptr<LocalDataProto::QVLocalItemList> Table() {
  auto t = std::make_shared<LocalDataProto::QVLocalItemList>();
  AddItem(*t, kHelm, 100, "Reef Helm", 4);
  AddItem(*t, kPlate, 500, "Reef Plate", 3);
  AddItem(*t, kRivet, 500, "Rivet", 2);
  AddItem(*t, kSash, 100, "Sash");
  AddRecipe(*t, kHelm, 100, 10, {{kPlate, 2}});
  AddRecipe(*t, kPlate, 50, 0, {{kRivet, 3}});
  auto& smith = t->m_blackSmithImproveInfoList.emplace_back();
  smith.m_buidingLv = 1;
  smith.m_maxImproveLv = 20;
  // Quality 1 leads to condition 11 and quality 2 to 12. Only 12 gets a record below, which leaves
  // quality 1 as the case of a condition without one.
  smith.m_condIdList = {11, 12};
  auto& cond = t->m_equipmentImproveCondList.emplace_back();
  cond.m_improveCondId = 12;
  // A single level entry, so level 1 has a price and level 2 is already past the list.
  cond.m_lvInfoList.emplace_back().m_goldCost = 300;
  t->m_equipmentImproveLimitList.emplace_back().m_quality = 2;
  t->m_equipmentImproveLimitList.back().m_MaxLv = 15;
  return t;
}

class ItemCraftTest : public ::testing::Test {
 protected:
  ItemCraftTest() : fixture_(Table()) {
    gold_ = 500;
    ore_ = 100;
  }
  // The store is one object for the whole process, not one per test.
  QVItemDataMgr& store() { return *QVItemDataMgr::SharedInstance(); }

  items_test::StoreFixture fixture_;
  testkit::FakePlayerView player_;
  // References into player_, which must be declared above them because members are built in the
  // order of declaration. Writing gold_ changes what the store reads as the player's gold.
  int64_t& gold_ = player_.gold;
  int64_t& ore_ = player_.cityOre;
};

TEST_F(ItemCraftTest, ForgingStateInItsCheckOrder) {
  struct Case {
    const char* what;
    int32_t gold, ore, plates, rivets;
    QVItemDataMgr::CompoundEquiType state;
    bool oneKey;
  };
  // Each row changes what is held against a helm that needs 2 plates, 100 gold and 10 ore. The
  // third row lacks gold while the plates are there; the last has exactly the ore needed, which
  // counts as enough.
  const Case cases[] = {
      {"short plate the rivets can make", 500, 100, 1, 3, QVItemDataMgr::E_COMPOUND_SUCCEED, true},
      {"short plate, rivets short too", 500, 100, 1, 2, QVItemDataMgr::E_MATERIAL_NOT_ENOUGH, false},
      {"gold first, whatever the materials", 50, 100, 2, 0, QVItemDataMgr::E_GOLD_NOT_ENOUGH, false},
      {"all held, ore short", 500, 5, 2, 0, QVItemDataMgr::E_ORE_NOT_ENOUGH, false},
      {"all held", 500, 10, 2, 0, QVItemDataMgr::E_COMPOUND_SUCCEED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The one-key list is appended to by the check, so it has to be emptied before each row.
    store().ResetForTest();
    gold_ = c.gold;
    ore_ = c.ore;
    store().SetPbItemList({Item(kPlate, c.plates), Item(kRivet, c.rivets)});
    EXPECT_EQ(store().IsCompoundEquipment(kHelm), c.state);
    EXPECT_EQ(store().isOneKeyCompound, c.oneKey);
    // The plate is listed only where it was short and the rivets could make it; a helm forged from
    // held plates leaves the list empty.
    EXPECT_EQ(store().m_oneKeyCompoundIdList, c.oneKey ? std::vector<int32_t>{kPlate} : std::vector<int32_t>{});
  }
  // Capturing starts after the rows above, so their log lines can't satisfy the checks below.
  engine::LogCapture log;
  EXPECT_EQ(store().IsCompoundEquipment(-1), QVItemDataMgr::E_NULL);
  // An id of -1 is answered before any recipe lookup, so nothing about it is traced.
  EXPECT_FALSE(log.Contains("propertyId"));
  EXPECT_EQ(store().IsCompoundEquipment(kSash), QVItemDataMgr::E_WHITE_EQUIPMENT);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Trace, "]返回本地装备null,propertyId:51002")) << "no recipe is no error";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "propertyId"));
  EXPECT_EQ(QVItemDataMgr::GetForgingequipmentId(kRivet), kPlate);
  // One plate against the two needed makes the plate short.
  store().SetPbItemList({Item(kPlate, 1)});
  EXPECT_EQ(store().ShortMaterials(kHelm), std::vector<int32_t>{kPlate});
}

TEST_F(ItemCraftTest, UpgradeValuesAndGainText) {
  // 100 + 3 * 2.5 is 107.5; the whole-number overload drops the half.
  EXPECT_EQ(QVItemDataMgr::GetEquipmentUpgradeValue(100, 3, 2.5f), 107);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentUpgradeValue(100, 0, 5.0f), 100);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentUpgradeValue(100, 2, 5.0f), 110);
  EXPECT_FLOAT_EQ(QVItemDataMgr::GetEquipmentUpgradeValue(0.1f, 2, 0.05f), 0.2f);

  // Two keys are enough, as only abilities with an upgrade rate are formatted.
  uikit::Localization::Set("en", {{"HP_AFFIX", "HP +{0}"}, {"CRITICAL_RATE_AFFIX", "Critical +{0}%"}});
  uikit::Localization::set_language("en");
  LocalDataProto::QVLocalEquipmentInfo e;
  e.m_hp = 100;
  e.m_hpUpgradeRate = 10;
  e.m_criticalRate = 0.25f;
  e.m_criticalUpgradeRate = 0.125f;
  e.m_speed = 40;  // rate 0: no line
  // Level 1 against level 0: 110 - 100 gives 10, and 0.125 is shown as 12.5 per cent. There is no
  // newline after the last line.
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveString(1, e), "HP +10\nCritical +12.5%");
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveString(1, LocalDataProto::QVLocalEquipmentInfo{}), "");
  // The texts are global, so they are put back for the tests that follow.
  uikit::Localization::Reset();
}

TEST_F(ItemCraftTest, TableIndexesAreChecked) {
  engine::LogCapture log;
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCondId(2), 12);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCondId(3), 0);  // past the list
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCondId(0), 0);
  EXPECT_TRUE(log.Contains("past the blacksmith's condition list"));
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_NE(QVItemDataMgr::GetEquipmentImproveCostInfo(2, 1), nullptr);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCostInfo(2, 1)->m_goldCost, 300);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCostInfo(2, 2), nullptr);
  EXPECT_TRUE(log.Contains("past the cost list"));
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCostInfo(1, 1),
            nullptr);  // no condition 11
  EXPECT_EQ(QVItemDataMgr::GetEquipmentMaxImproveLv(), 20);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveLimitLv(2), 15);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveLimitLv(5), 0);

  // A table that is present but empty takes another path than no table at all, which is tested
  // after it.
  QVConfigTables::Instance().items = std::make_shared<LocalDataProto::QVLocalItemList>();
  EXPECT_EQ(QVItemDataMgr::GetEquipmentMaxImproveLvByMaxBuildingLv(), 0);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCondId(1), 0);
  QVConfigTables::Instance().items.reset();  // before the table loads
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveLimitLv(2), 0);
  EXPECT_EQ(QVItemDataMgr::GetEquipmentImproveCostInfo(2, 1), nullptr);
}

TEST_F(ItemCraftTest, SuperStoneLookupsFollowTheListOrder) {
  // Works on a copy and installs it at the end, so the table already installed isn't changed while
  // it is being built.
  auto table = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
  auto& stones = table->m_petStoneItemList.emplace();
  for (auto [stone, item] : {std::pair{7, 61001}, {8, 61002}}) {
    auto& s = stones.m_superPetStoneList.emplace_back();
    s.m_petStoneId = stone;
    s.m_superPetStoneItem = item;
  }
  // Stone 7's levels listed 1, 2, 3; stone 8's listed 3, 1, 2.
  for (auto [stone, lv] : {std::pair{7, 1}, {7, 2}, {7, 3}, {8, 3}, {8, 1}, {8, 2}}) {
    auto& u = stones.m_superPetStoneUpgradeList.emplace_back();
    u.m_petStoneId = stone;
    u.m_upgradeLv = lv;
    // Levels 1 to 3 get ability ids 71 to 73, so level 2 leads to 72, the id used by the ability
    // rows below.
    u.m_petStoneAbilityId = 70 + lv;
  }
  // Level 2's abilities: two under condition 5, one under a condition with no record.
  for (int32_t condition : {5, 9, 5}) {
    auto& a = stones.m_superPetStoneAbilityList.emplace_back();
    a.m_petStoneId = 72;
    a.m_petCondittionSys = condition;
  }
  stones.m_superPetStoneConditionList.emplace_back().m_suitCondition = 5;
  QVConfigTables::Instance().items = table;

  EXPECT_EQ(QVItemDataMgr::GetSuperStoneMaxUpgradeLv(61001), 3);
  EXPECT_EQ(QVItemDataMgr::GetSuperStoneMaxUpgradeLv(61002), 2);  // the last listed, not the highest
  // The helm is no super stone, so the lookup stops at its first step.
  EXPECT_EQ(QVItemDataMgr::GetSuperStoneMaxUpgradeLv(kHelm), 0);
  EXPECT_EQ(QVItemDataMgr::GetSuperPetStoneAbilityList(61001, 2).size(), 3u);
  const auto conditions = QVItemDataMgr::GetSuperPetStoneConditionList(61001, 2);
  ASSERT_EQ(conditions.size(), 2u);  // the shared condition twice, the missing one not at all
  EXPECT_EQ(conditions[0]->m_suitCondition, 5);
  // Level 4 has no upgrade row, so the list is empty and nothing is read from the ability rows.
  EXPECT_TRUE(QVItemDataMgr::GetSuperPetStoneAbilityList(61001, 4).empty());
}

}  // namespace
