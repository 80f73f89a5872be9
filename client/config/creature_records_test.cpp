// The creature table's records against a byte string worked out by hand
// (and cross-checked with stock protoc): one element in every root list, with
// fields picked to hit sparse and two-byte field numbers, every kind, a
// negative integer, a present but empty sub-record and nested lists.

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

// One line per root element: key, length, body.
constexpr std::string_view kCreatureTable =
    // 1 species: m_id 1001, m_name "Ab", m_passiveSkillList [0, 5], m_abilityInfo {m_hp 45,
    // m_hpInc 1.5}, m_isInHandBook, m_elementType2 -1 (ten bytes), m_height 0.5, m_zSkillId 7 (73),
    // m_fakeName "F" (87)
    "0a31 08e907 12024162 5000 5005 8a0107 102d 1d0000c03f 900101 9002ffffffffffffffffff01"
    "     bd020000003f c80407 ba050146"
    "1204 0801 1064"                                 // 2 level 1 needs 100
    "1a04 0805 7200"                                 // 3 enemy 5, empty m_abilityInfo (14)
    "220e 0801 22020802 5003 5a0408041001"           // 4 equipment {2}, quality 3, item {4, 1}
    "2a0b 0801 100a 1014 750000803e"                 // 5 exp [10, 20], m_weaknessIncRate 0.25 (14)
    "320c 0801 1208 1064 1a0408091002"               // 6 star cost {gold 100, item {9, 2}}
    "3a06 cd0100000040"                              // 7 m_penetrationInc 2.0 (25)
    "4202 2803"                                      // 8 m_summonWeight 3
    "4a04 0801 1007"                                 // 9 context 1, ids [7]
    "5207 0801 6d0000803f"                           // 10 star 1, m_speedRate 1.0 (13)
    "5a07 0802 3dcdcc8c3f"                           // 11 personality 2, m_speed 1.1
    "620e 0801 1a08 0881c2d72f 10f403 4803"          // 12 cost {100000001, 500}, m_needStarLv 3
    "6a07 0801 1d0000803f"                           // 13 quality 1, m_phyDmg 1.0
    "7208 12020801 4a00 5001"                        // 14 reset item {1}, empty lock3 item, awaken
    "7a06 0801 1002 1803"                            // 15 grow skill
    "820106 0801 1002 1803"                          // 16 study skill
    "8a0104 1001 6005"                               // 17 m_isChoosen, m_prayCostNum 5 (12)
    "920109 1002 20e907 2a020801"                    // 18 kind 2, target 1001, source {1}
    "9a0104 0801 3804"                               // 19 node set 1, strengthen row 4 (7)
    "a20105 350000a03f"                              // 20 m_elementValue 1.25 (6)
    "aa0102 1806"                                    // 21 m_needItem 6
    "b20102 1807"                                    // 22 m_megaNormalExp 7
    "ba0108 320431322e39 3801"                       // 23 m_valueNum "12.9", m_isMega2 1
    "d20208 0801 1204 0803 1004";                    // 42 cost id 1, item {3, 4}

QVLocalCharacterList SampleTable() {
  QVLocalCharacterList t;
  QVLocalCharacterInfo& s = t.m_characterList.emplace_back();
  s.m_id = 1001;
  s.m_name = "Ab";
  s.m_passiveSkillList = {0, 5};
  s.m_abilityInfo.emplace().m_hp = 45;
  s.m_abilityInfo->m_hpInc = 1.5f;
  s.m_isInHandBook = true;
  s.m_elementType2 = -1;
  s.m_height = 0.5f;
  s.m_zSkillId = 7;
  s.m_fakeName = "F";

  QVLocalCharacterLvExp& lv = t.m_lvExpList.emplace_back();
  lv.m_lv = 1;
  lv.m_needExp = 100;
  QVLocalEnemyInfo& enemy = t.m_enemyList.emplace_back();
  enemy.m_id = 5;
  enemy.m_abilityInfo.emplace();

  QVLocalCharacterUpgradeCond& up = t.m_upgradeCondList.emplace_back();
  up.m_conditionId = 1;
  up.m_equipmentList.emplace_back().m_id = 2;
  up.m_qualityLv = 3;
  QVLocalCharacterUpgradeCond::ExpendItem& upItem = up.m_itemList.emplace_back();
  upItem.m_itemId = 4;
  upItem.m_itemAmount = 1;

  QVLocalCharacterImproveCond& imp = t.m_improveCondList.emplace_back();
  imp.m_conditionId = 1;
  imp.m_needExpList = {10, 20};
  imp.m_weaknessIncRate = 0.25f;

  QVLocalCharacterStarCond& star = t.m_starCondList.emplace_back();
  star.m_conditionId = 1;
  QVLocalCharacterStarCond::ItemList& step = star.m_starItemList.emplace_back();
  step.m_needGold = 100;
  QVLocalCharacterStarCond::Item& starItem = step.m_itemList.emplace_back();
  starItem.m_itemId = 9;
  starItem.m_amount = 2;

  t.m_abilityList.emplace_back().m_penetrationInc = 2.0f;
  t.m_lotteryList.emplace_back().m_summonWeight = 3;
  QVLocalCharacterStarUpgradeCntx& cntx = t.m_starUpgradeCntxList.emplace_back();
  cntx.m_upgradeId = 1;
  cntx.m_infoIdList = {7};
  QVLocalCharacterStarUpgradeAbility& starRates = t.m_starUpgradeAbilityList.emplace_back();
  starRates.m_id = 1;
  starRates.m_speedRate = 1.0f;
  QVLocalPersonality& personality = t.m_personalityList.emplace_back();
  personality.m_personalityId = 2;
  personality.m_speed = 1.1f;

  QVLocalCharacterEvolutionCond& evo = t.m_characterEvolutionList.emplace_back();
  evo.m_evolutionCondId = 1;
  QVLocalCharacterEvolutionCond::ExpendItem& evoItem = evo.m_expendItemList.emplace_back();
  evoItem.m_itemId = 100000001;
  evoItem.m_itemAmount = 500;
  evo.m_needStarLv = 3;

  QVLocalCharacterUpgradeAblityList& quality = t.m_upgradeAblityList.emplace_back();
  quality.m_qualityLv = 1;
  quality.m_phyDmg = 1.0f;

  QVLocalCharacterResetInfo& reset = t.m_characterResetList.emplace_back();
  reset.m_resetItemList.emplace_back().m_itemId = 1;
  reset.m_lockItemList3.emplace_back();
  reset.m_isAwakenAgain = true;

  QVLocalCharacterGrowSkillInfo& grow = t.m_characterGrowSkillList.emplace_back();
  grow.m_growSkillId = 1;
  grow.m_skillId = 2;
  grow.m_demandLevel = 3;
  QVLocalCharacterStudySkillInfo& study = t.m_characterStudySkillList.emplace_back();
  study.m_studySkillId = 1;
  study.m_skillId = 2;
  study.m_demandLevel = 3;

  QVLocalVxStaticExchangeConfig& exchangeConfig = t.m_staticExchangeConfigList.emplace_back();
  exchangeConfig.m_isChoosen = true;
  exchangeConfig.m_prayCostNum = 5;
  QVLocalVxStaticExchange& exchange = t.m_staticExchangeList.emplace_back();
  exchange.m_changeType = 2;
  exchange.m_targetPetId = 1001;
  exchange.m_petIdList.emplace_back().m_sourcePetId = 1;

  QVLocalCharacterEvoNodeCond& node = t.m_characterEvoNodeCondList.emplace_back();
  node.m_conditionId = 1;
  node.m_nodeStrengthenConditionId = 4;
  t.m_characterEvoNodeAbility.emplace_back().m_elementValue = 1.25f;
  t.m_characterEvoNodeStrenfthenCon.emplace_back().m_needItem = 6;
  t.m_characterM2megaCostIdList.emplace_back().m_megaNormalExp = 7;
  QVLocalCharacterM2megaLvSys& mega = t.m_characterM2megaLvSysList.emplace_back();
  mega.m_valueNum = "12.9";
  mega.m_isMega2 = 1;

  LocalStarLevelCostInfo& unlock = t.m_characteristicUnlockCostList.emplace_back();
  unlock.mLvCostId = 1;
  LocalStarLevelCostInfo::CostItem& unlockItem = unlock.mCostItemList.emplace_back();
  unlockItem.mItemId = 3;
  unlockItem.mNum = 4;
  return t;
}

TEST(CreatureRecords, TableEncodesToTheHandCheckedBytes) {
  EXPECT_EQ(Hex(Encode(SampleTable())), Hex(Bytes(kCreatureTable)));
}

TEST(CreatureRecords, HandCheckedBytesDecodeToTheTable) {
  QVLocalCharacterList back;
  ASSERT_TRUE(Decode(Bytes(kCreatureTable), back));
  EXPECT_EQ(back, SampleTable());
  ASSERT_EQ(back.m_characterList.size(), 1u);
  EXPECT_FALSE(back.m_characterList[0].extensionObject);
  EXPECT_EQ(back.m_characterList[0].m_elementType2, -1);
  ASSERT_EQ(back.m_enemyList.size(), 1u);
  EXPECT_TRUE(back.m_enemyList[0].m_abilityInfo.has_value());
}

// A species with fields the schema does not know (60, between declared ones)
// keeps them and writes them back after its last field, 87.
TEST(CreatureRecords, UnknownSpeciesFieldTravelsToTheEnd) {
  QVLocalCharacterInfo species;
  ASSERT_TRUE(Decode(Bytes("08e907 e00309 ba050146"), species));
  EXPECT_EQ(species.m_id, 1001);
  EXPECT_EQ(species.m_fakeName, "F");
  EXPECT_EQ(Hex(Encode(species)), Hex(Bytes("08e907ba050146e00309")));
}

// Lists of integers arrive packed or unpacked, mixed, in arrival order.
TEST(CreatureRecords, PackedAndUnpackedIntegerListsAppend) {
  QVLocalCharacterInfo species;
  ASSERT_TRUE(Decode(Bytes("7a03010203 7804 d2020105"), species));
  EXPECT_EQ(species.m_provideExpList, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(species.m_AttributeAreaIdList, (std::vector<std::int32_t>{5}));
}

}  // namespace
