// The property table's records against a byte string worked out by hand
// (and cross-checked with stock protoc): one element in every list (the
// help guide and league ones empty), with the one float list of the table.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/config_codec.h"
#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace {

using namespace LocalDataProto;
using config_record_test::Bytes;
using config_record_test::Hex;

constexpr std::string_view kPropertyTable =
    "0a04 0807 1802"                                 // 1 stone 7 takes 2 hours (3)
    "1202 2803"                                      // 2 m_acceleratePrice 3 (5)
    "1a11 080b 12014e 3805 4d00000000 4d0000c03f"    // 3 ability 11 "N", synthesis 5, args [0, 1.5]
    "2204 0801 100b"                                 // 4 pool 1 holds ability 11
    "2a06 0801 5809 7012"                            // 5 bond 1, m_abilityIncrease_4 9, element 18
    "3205 1002 38e907"                               // 6 two members, m_vxId_5 1001 (7)
    "3a02 3804"                                      // 7 m_conditionArgs_3 4 (7)
    "4208 2803 9d01cdcc4c3d"                         // 8 m_groupIType_2 3, m_increasePercent_6 0.05 (19)
    "4a04 0801 1805"                                 // 9 requirement 1, five stars
    "5200 5a00 6200 6a00"                            // 10 to 13 guide and league, empty
    "7205 0801 220135"                               // 14 talent 1, amounts "5"
    "7a04 0801 5002"                                 // 15 talent 1 in row 2 (10)
    "820106 080a 1014 1864"                          // 16 levels 10 to 20 cost 100
    "8a0102 1808"                                    // 17 drop 8
    "920105 0801 20e807"                             // 18 level 1 needs 1000
    "9a0107 1802 2a0169 3001"                        // 19 attribute 2, icon "i", special points
    "a20107 0801 2a0172 3005";                       // 20 title 1, resource "r", level 5

QVPropertyInfo SampleTable() {
  QVPropertyInfo t;
  QVRoughResearchData& stone = t.m_RoughResearchList.emplace_back();
  stone.m_roughId = 7;
  stone.m_researchTime = 2;
  t.m_RoughResearchSysList.emplace_back().m_acceleratePrice = 3;
  QVVxAbilityData& ability = t.m_VxAbilityList.emplace_back();
  ability.m_vxAbilityId = 11;
  ability.m_vxAbilityName = "N";
  ability.m_SynthesisNumber = 5;
  ability.m_speArgs = {0.0f, 1.5f};
  QVVxCharacteristicData& pool = t.m_QVVxCharacteristicList.emplace_back();
  pool.m_zumiId = 1;
  pool.m_characteristicId = 11;
  QVVxGroupData& bond = t.m_VxGroupList.emplace_back();
  bond.m_groupId = 1;
  bond.m_abilityIncrease_4 = 9;
  bond.m_elementEffect = 18;
  QVVxGroupSetData& members = t.m_VxGroupSetList.emplace_back();
  members.m_setNum = 2;
  members.m_vxId_5 = 1001;
  t.m_VxGroupUnlockCondList.emplace_back().m_conditionArgs_3 = 4;
  QVVxGroupAbilityData& bonus = t.m_VxGroupAbilityList.emplace_back();
  bonus.m_groupIType_2 = 3;
  bonus.m_increasePercent_6 = 0.05f;
  QVVxGroupAbilityCondData& need = t.m_VxGroupAbilityCondList.emplace_back();
  need.m_abilityCondtionId = 1;
  need.m_starNeed = 5;
  t.m_HelpGuideList.emplace_back();
  t.m_HelpGuideLogicList.emplace_back();
  t.m_BattleLeagueDataList.emplace_back();
  t.m_BattleLeagueRewardDataList.emplace_back();
  QVPlayerSkillData& talentLevel = t.m_PlayerSkillList.emplace_back();
  talentLevel.m_playerSkillId = 1;
  talentLevel.m_consumePropNum = "5";
  QVPlayerSkillSysData& talent = t.m_PlayerSkillSysList.emplace_back();
  talent.m_playerSkillId = 1;
  talent.m_skillPosition_Y = 2;
  QVTopResetCrystal& price = t.m_QVTopResetCrystalList.emplace_back();
  price.m_levelOffline = 10;
  price.m_levelOnline = 20;
  price.m_consumeCrystal = 100;
  t.m_QVTopLevelReward.emplace_back().m_dropId = 8;
  QVTopUpgradeAttribute& peak = t.m_QVTopUpgradeAttribute.emplace_back();
  peak.m_level = 1;
  peak.m_requiredExperience = 1000;
  QVTopAttributeOnline& attribute = t.m_QVTopAttributeOnline.emplace_back();
  attribute.m_typeNum = 2;
  attribute.m_typeIcon = "i";
  attribute.m_valueType = 1;
  QVTopTitleItem& title = t.m_QVTopTitleItem.emplace_back();
  title.m_id = 1;
  title.m_resource = "r";
  title.m_unlockLevel = 5;
  return t;
}

TEST(PropertyRecords, TableEncodesToTheHandCheckedBytes) {
  EXPECT_EQ(Hex(Encode(SampleTable())), Hex(Bytes(kPropertyTable)));
}

TEST(PropertyRecords, HandCheckedBytesDecodeToTheTable) {
  QVPropertyInfo back;
  ASSERT_TRUE(Decode(Bytes(kPropertyTable), back));
  EXPECT_EQ(back, SampleTable());
  EXPECT_FALSE(back.extensionObject);
}

// The packed form of the float list decodes to the same parameters.
TEST(PropertyRecords, PackedAbilityParametersDecode) {
  QVVxAbilityData ability;
  ASSERT_TRUE(Decode(Bytes("4a08 00000000 0000c03f"), ability));
  EXPECT_EQ(ability.m_speArgs, (std::vector<float>{0.0f, 1.5f}));
  EXPECT_EQ(Hex(Encode(ability)), Hex(Bytes("4d000000004d0000c03f")));
}

}  // namespace
