// The pet stone records: field numbers and kinds, exact bytes, and the stone,
// level, ability and condition lookups.

#include <gtest/gtest.h>

#include "client/config/config_field_keys_test_support.h"
#include "client/config/config_record_test_support.h"
#include "client/config/pet_stone_lookup.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using namespace ConfigLookup;
using config_record_test::Case;
using config_record_test::Reads;

// A field's number and kind fix its key on the wire: number times 8, plus 0 for Int, 2 for String
// or Record, 5 for Float. Renumbering a field would make existing table bytes decode into another
// field or none.
TEST(PetStoneRecords, FieldNumbersAndKinds) {
  QV_CONFIG_FIELD(QVLocalPetStoneItemList, m_petStoneList, 1, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneItemList, m_petStoneAbilityList, 2, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneItemList, m_superPetStoneList, 3, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneItemList, m_superPetStoneUpgradeList, 4, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneItemList, m_superPetStoneAbilityList, 5, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneItemList, m_superPetStoneConditionList, 6, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneItemList, m_petStoneSmeltCostList, 7, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneInfo, m_petStoneId, 1, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneInfo, m_petStoneItemId, 2, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneInfo, m_petStoneName, 3, String);
  QV_CONFIG_FIELD(QVLocalPetStoneInfo, m_petStoneAffectType, 4, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneInfo, m_petStoneMainType, 5, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneInfo, m_petStoneType, 6, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneInfo, m_petStoneAbilityId, 7, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_petStoneAbilityId, 1, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_petStoneAbilityType, 2, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_hp, 3, Float);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_phyAtt, 4, Float);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_phyDef, 5, Float);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_magAtt, 6, Float);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_magDef, 7, Float);
  QV_CONFIG_FIELD(QVLocalPetStoneAbility, m_speed, 8, Float);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneInfo, m_petStoneId, 1, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneInfo, m_superPetStoneItem, 2, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneInfo, m_petStoneName, 3, String);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneInfo, m_petStoneDescribe, 4, String);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneInfo, m_superPetStoneAffectType, 5, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneInfo, m_petStoneQuality, 6, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneUpgrade, m_petStoneId, 1, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneUpgrade, m_upgradeLv, 2, Int);
  // In a level record this names an ability group; it is matched against m_petStoneId of
  // QVLocalSuperPetStoneAbility, not against QVLocalPetStoneAbility.
  QV_CONFIG_FIELD(QVLocalSuperPetStoneUpgrade, m_petStoneAbilityId, 3, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneUpgrade, m_costItemList, 4, Record);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneUpgrade::CostItem, m_costItemId, 1, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneUpgrade::CostItem, m_costItemNum, 2, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneAbility, m_petStoneId, 1, Int);
  // The lookup test below passes this value to FindSuperPetStoneCondition, where it is compared
  // with m_suitCondition.
  QV_CONFIG_FIELD(QVLocalSuperPetStoneAbility, m_petCondittionSys, 2, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneAbility, m_attributeInfoList, 3, Record);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneAbility::AttributeInfo, m_attributeType, 1, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneAbility::AttributeInfo, m_percentageType, 2, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneAbility::AttributeInfo, m_attributeNum, 3, Float);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneCondition, m_suitCondition, 1, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneCondition, m_needQuality, 2, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneCondition, m_needColorType, 3, Int);
  QV_CONFIG_FIELD(QVLocalSuperPetStoneCondition, m_needPetStoneNum, 4, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneSmeltCost, m_costInfoList, 1, Record);
  QV_CONFIG_FIELD(QVLocalPetStoneSmeltCost::SmeltCostInfo, m_smeltCostItem, 1, Int);
  QV_CONFIG_FIELD(QVLocalPetStoneSmeltCost::SmeltCostInfo, m_smeltCostNum, 2, Int);
}

TEST(PetStoneRecords, ByteTable) {
  config_record_test::RunTable({
      Case<QVLocalPetStoneItemList>(
          "stone, super stone ability, smelting cost",
          [](QVLocalPetStoneItemList& t) {
            // The stone's other fields stay unset and write nothing, so its length is 4: 10 05 for
            // field 2 and 30 02 for field 6.
            QVLocalPetStoneInfo& s = t.m_petStoneList.emplace_back();
            s.m_petStoneItemId = 5;
            s.m_petStoneType = 2;
            QVLocalSuperPetStoneAbility& a = t.m_superPetStoneAbilityList.emplace_back();
            a.m_petStoneId = 3;
            // Lengths nest from the inside out: the bonus is 2 + 2 + 5 = 9 bytes, and the ability
            // is 2 for its group, 2 for the bonus's key and length, and those 9, making 13 or 0D.
            QVLocalSuperPetStoneAbility::AttributeInfo& bonus = a.m_attributeInfoList.emplace_back();
            bonus.m_attributeType = 1;
            bonus.m_percentageType = 2;
            bonus.m_attributeNum = 0.25f;
            // Two calls add a cost record and one entry in it, hence two wrappers: 3A 06 for the
            // record, 0A 04 for the entry.
            QVLocalPetStoneSmeltCost::SmeltCostInfo& cost =
                t.m_petStoneSmeltCostList.emplace_back().m_costInfoList.emplace_back();
            cost.m_smeltCostItem = 7;
            cost.m_smeltCostNum = 1;
          },
          "0A 04 10 05 30 02"                             // 1 stone: item 5, colour 2
          "2A 0D 08 03 1A 09 08 01 10 02 1D 00 00 80 3E"  // 5 ability of group 3: stat 1, type 2, 0.25
          "3A 06 0A 04 08 07 10 01"),                     // 7 smelting: item 7 x1
      Reads<QVLocalPetStoneItemList>(
          "only the smelting list", "3A 00",
          [](QVLocalPetStoneItemList& t) { t.m_petStoneSmeltCostList.emplace_back(); }, "3A 00",
          [](const QVLocalPetStoneItemList& t) {
            // A list missing from the bytes reads back as empty, not as one blank record; 3A 00,
            // in contrast, is one smelting record with nothing in it.
            EXPECT_TRUE(t.m_petStoneList.empty());
            EXPECT_TRUE(t.m_superPetStoneConditionList.empty());
          }),
      Case<QVLocalSuperPetStoneAbility>(
          "an ability without bonuses writes no list", [](QVLocalSuperPetStoneAbility& a) { a.m_petCondittionSys = 4; },
          "10 04"),
  });
}

// With these rows a lookup that uses the wrong key or the wrong end of a list gives a visibly
// different answer: they hold a duplicate item, a gap in the levels, a stone in falling order and
// a split group.
PetStoneTables SmallTables() {
  PetStoneTables t;
  for (int item : {201, 202, 201}) {
    QVLocalPetStoneInfo& s = t.m_petStoneList.emplace_back();
    s.m_petStoneItemId = item;
    // The size is taken after the row is added, so the ids are 1, 2, 3 and tell the two rows of
    // item 201 apart.
    s.m_petStoneAbilityId = static_cast<int>(t.m_petStoneList.size());
  }
  t.m_petStoneAbilityList.emplace_back().m_petStoneAbilityId = 2;
  t.m_petStoneAbilityList.back().m_hp = 30.0f;
  QVLocalSuperPetStoneInfo& super = t.m_superPetStoneList.emplace_back();
  super.m_petStoneId = 7;
  super.m_superPetStoneItem = 301;
  // Group ids are stone times 10 plus level, so an answer shows which row it came from. Stone 7
  // gets no level 2, which the null check below needs.
  auto level = [&t](int stone, int lv, int group) {
    QVLocalSuperPetStoneUpgrade& u = t.m_superPetStoneUpgradeList.emplace_back();
    u.m_petStoneId = stone;
    u.m_upgradeLv = lv;
    u.m_petStoneAbilityId = group;
  };
  level(7, 1, 71);
  level(7, 3, 73);
  level(8, 3, 83);  // a stone stored in falling order
  level(8, 1, 81);
  for (int group : {71, 73, 71}) {
    QVLocalSuperPetStoneAbility& a = t.m_superPetStoneAbilityList.emplace_back();
    a.m_petStoneId = group;
    // Rows 1 and 3 are group 71, row 2 is group 73; the number stored lets the test see that the
    // second match is row 3.
    a.m_petCondittionSys = static_cast<int>(t.m_superPetStoneAbilityList.size());
  }
  t.m_superPetStoneConditionList.emplace_back().m_suitCondition = 3;
  t.m_superPetStoneConditionList.back().m_needPetStoneNum = 2;
  return t;
}

TEST(PetStoneLookups, FirstMatchAndGroups) {
  // The tables are kept in a local because the lookups answer pointers into them; a pointer taken
  // from a temporary SmallTables() would dangle once the statement ended.
  const PetStoneTables t = SmallTables();
  EXPECT_EQ(FindPetStone(t, 201)->m_petStoneAbilityId, 1);
  EXPECT_EQ(FindPetStone(t, 203), nullptr);
  EXPECT_EQ(FindPetStoneAbility(t, FindPetStone(t, 202)->m_petStoneAbilityId)->m_hp, 30.0f);
  EXPECT_EQ(FindSuperPetStone(t, 301)->m_petStoneId, 7);
  EXPECT_EQ(FindSuperPetStone(t, 7), nullptr);  // keyed by item id, not stone id
  EXPECT_EQ(FindSuperPetStoneUpgrade(t, 7, 3)->m_petStoneAbilityId, 73);
  EXPECT_EQ(FindSuperPetStoneUpgrade(t, 7, 2), nullptr);
  const auto group = SuperPetStoneAbilities(t, 71);  // a group id, not a stone id
  // group[1] is read next, so a wrong size has to end the test here.
  ASSERT_EQ(group.size(), 2u);
  EXPECT_EQ(group[1]->m_petCondittionSys, 3);
  EXPECT_EQ(FindSuperPetStoneCondition(t, group[1]->m_petCondittionSys)->m_needPetStoneNum, 2);
  EXPECT_TRUE(SuperPetStoneAbilities(t, 7).empty());
  // The highest level is the level of the stone's last record.
  EXPECT_EQ(SuperPetStoneMaxLevel(t, 7), 3);
  // Stone 8 has a level 3 row, but its level 1 row comes last and decides.
  EXPECT_EQ(SuperPetStoneMaxLevel(t, 8), 1);
  EXPECT_EQ(SuperPetStoneMaxLevel(t, 9), 0);
  // SmallTables adds no smelting record, so the list is empty.
  EXPECT_EQ(SmeltCost(t), nullptr);
}

}  // namespace
}  // namespace LocalDataProto
