// The lookups over the packed sample tables (creature, elf centre, property).

#include "client/config/creature_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/config/elf_centre_lookup.h"
#include "client/config/property_lookup.h"
#include "client/config/qv_pb_file.h"

namespace {

using namespace ConfigLookup;

template <class T>
T LoadSample(const std::string& name) {
  const std::string path = std::string(QV_SAMPLE_DATA_DIR) + name;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  T table;
  EXPECT_FALSE(bytes.empty()) << path;
  EXPECT_TRUE(LocalDataProto::ReadPbFile(bytes, table, name)) << path;
  return table;
}

class CreatureSampleTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    creatures_ = new CreatureTable(LoadSample<CreatureTable>("/Xml/RC2/pets.pb"));
    elfCentre_ = new ElfCentreTable(LoadSample<ElfCentreTable>("/Xml/RC2/ElfCenter.pb"));
    properties_ = new PropertyTable(LoadSample<PropertyTable>("/Xml/RC2/Property.pb"));
  }
  static void TearDownTestSuite() {
    delete creatures_;
    delete elfCentre_;
    delete properties_;
  }
  static const CreatureTable& creatures() { return *creatures_; }
  static const ElfCentreTable& elfCentre() { return *elfCentre_; }
  static const PropertyTable& properties() { return *properties_; }

 private:
  static inline CreatureTable* creatures_ = nullptr;
  static inline ElfCentreTable* elfCentre_ = nullptr;
  static inline PropertyTable* properties_ = nullptr;
};

// What a battle needs: six species at least over four elements at least,
// each with base stats and a grow group, and the rate and exp tables.
TEST_F(CreatureSampleTables, CreatureTableCoversABattle) {
  const CreatureTable& t = creatures();
  ASSERT_GE(t.m_characterList.size(), 6u);
  std::vector<int> elements;
  for (const auto& s : t.m_characterList) {
    ASSERT_TRUE(s.m_abilityInfo) << s.m_id;
    EXPECT_GT(s.m_abilityInfo->m_hp, 0) << s.m_id;
    EXPECT_FALSE(GrowSkills(t, s.m_growSkillReference).empty()) << s.m_id;
    elements.push_back(s.m_elementType1);
    if (s.m_elementType2 >= 0) elements.push_back(s.m_elementType2);
  }
  std::sort(elements.begin(), elements.end());
  EXPECT_GE(std::unique(elements.begin(), elements.end()) - elements.begin(), 4);
  for (int lv = 1; lv <= 100; ++lv) EXPECT_GT(NeedExpOfLevel(t, lv), 0) << lv;
  EXPECT_EQ(NeedExpOfLevel(t, 101), -1);
  EXPECT_EQ(NeedExpOfLevel(t, 0), -1);
  for (int star = 1; star <= 13; ++star) EXPECT_NE(FindStarRates(t, star), nullptr) << star;
  for (int q = 1; q <= 21; ++q) EXPECT_NE(FindQualityRates(t, q), nullptr) << q;
}

TEST_F(CreatureSampleTables, SpeciesLinksResolve) {
  const CreatureTable& t = creatures();
  const auto* kit = FindSpecies(t, 1001);
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->m_name, "Emberkit");
  EXPECT_EQ(FindSpecies(t, 4242), nullptr);

  // Evolution line 1001 -> 1002, whose mega form is 1003.
  const auto* fang = FindSpecies(t, kit->m_superiorId);
  ASSERT_NE(fang, nullptr);
  const auto* mega = FindSpecies(t, fang->m_megaPetId);
  ASSERT_NE(mega, nullptr);
  EXPECT_EQ(mega->m_isMega, 1);
  const auto* megaCond = FindEvolutionCond(t, mega->m_evolutionCond);
  ASSERT_NE(megaCond, nullptr);
  EXPECT_EQ(megaCond->m_needStarLv, 5);
  EXPECT_EQ(FindEvolutionCond(t, fang->m_evolutionCond), nullptr);  // 0: no evolution

  const auto* cost = FindEvolutionCond(t, kit->m_evolutionCond);
  ASSERT_NE(cost, nullptr);
  ASSERT_FALSE(cost->m_expendItemList.empty());
  EXPECT_EQ(cost->m_expendItemList[0].m_itemId, 100000001);

  ASSERT_NE(FindStarCond(t, kit->m_starCond), nullptr);
  EXPECT_EQ(FindStarCond(t, kit->m_starCond)->m_starItemList.size(), 6u);
  EXPECT_EQ(FindStarCond(t, mega->m_starCond)->m_starItemList.size(), 12u);
  ASSERT_NE(FindImproveCond(t, kit->m_improvementCond), nullptr);
  EXPECT_EQ(FindImproveCond(t, kit->m_improvementCond)->m_needExpList.size(), 5u);
  ASSERT_NE(FindCharacteristicUnlockCost(t, kit->m_characteristicUnlockId), nullptr);
  EXPECT_EQ(FindCharacteristicUnlockCost(t, kit->m_characteristicUnlockId)->mCostItemList.size(), 2u);
  EXPECT_NE(FindMegaCost(t, mega->m_megaCostId), nullptr);
  EXPECT_EQ(MegaLevels(t, mega->m_megaStrengthenId).size(), 3u);
  EXPECT_NE(FindStarUpgradeCntx(t, 1), nullptr);
}

TEST_F(CreatureSampleTables, ConditionRowsByKeyPair) {
  const CreatureTable& t = creatures();
  // Quality upgrade by (set, grade); the transfer takes the set's first row.
  const auto* grade2 = FindUpgradeCond(t, 1, 2);
  ASSERT_NE(grade2, nullptr);
  EXPECT_EQ(grade2->m_needLv, 20);
  EXPECT_EQ(FindUpgradeCond(t, 1, 99), nullptr);
  const auto* transfer = FindTransferCond(t, 1);
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->m_qualityLv, 1);
  EXPECT_EQ(transfer->m_equipmentList.size(), 6u);

  // Final-evolution nodes of the electric species, their bonuses and limits.
  const auto* volt = FindSpecies(t, 1006);
  ASSERT_NE(volt, nullptr);
  const auto* evo = FindEvolutionCond(t, volt->m_evolutionCond);
  ASSERT_NE(evo, nullptr);
  const auto* node2 = FindEvoNode(t, evo->m_conditionId, 2);
  ASSERT_NE(node2, nullptr);
  EXPECT_EQ(node2->m_questNode_2, 70003);
  EXPECT_EQ(FindEvoNode(t, evo->m_conditionId, 3), nullptr);
  EXPECT_EQ(EvoNodeBonuses(t, FindEvoNode(t, evo->m_conditionId, 1)->m_nodeUnlockConditionId).size(), 2u);
  ASSERT_NE(FindEvoNodeStrengthen(t, node2->m_nodeStrengthenConditionId), nullptr);
  EXPECT_EQ(FindEvoNodeStrengthen(t, node2->m_nodeStrengthenConditionId)->m_needPower, 1200);
  EXPECT_EQ(FindEvoNodeStrengthen(t, 99), nullptr);
}

TEST_F(CreatureSampleTables, EnemiesPersonalitiesAndSkills) {
  const CreatureTable& t = creatures();
  const auto* trainer = FindEnemy(t, 9101);
  ASSERT_NE(trainer, nullptr);
  EXPECT_EQ(trainer->m_skillIdList.size(), 3u);
  // Only wild (kind 2) enemies count as a species' wild enemies.
  EXPECT_EQ(WildEnemiesOfSpecies(t, 1001).size(), 1u);
  EXPECT_TRUE(WildEnemiesOfSpecies(t, 1006).empty());

  // Every personality row carries all six factors, neutral ones as 1.0.
  const auto* bold = FindPersonality(t, 2);
  ASSERT_NE(bold, nullptr);
  EXPECT_FLOAT_EQ(bold->m_hp, 1.0f);
  EXPECT_FLOAT_EQ(bold->m_phyDmg, 1.1f);
  EXPECT_FLOAT_EQ(bold->m_specialDmg, 0.9f);
  EXPECT_EQ(FindPersonality(t, 99), nullptr);

  // Grow groups keep file order; study groups match by group id.
  const auto grow = GrowSkills(t, 1);
  ASSERT_EQ(grow.size(), 4u);
  EXPECT_EQ(grow.back()->m_demandLevel, 20);
  EXPECT_EQ(StudySkills(t, 1).size(), 4u);
  EXPECT_TRUE(StudySkills(t, 7).empty());

  EXPECT_EQ(ExchangeTargets(t, 2), (std::vector<std::int32_t>{1004, 1006}));
  EXPECT_EQ(ExchangeTargets(t, 3), (std::vector<std::int32_t>{1002}));
  EXPECT_TRUE(ExchangeTargets(t, 1).empty());
  EXPECT_EQ(t.m_staticExchangeConfigList.size(), 3u);
}

// Two rows with one key: the first in file order wins.
TEST(CreatureLookup, FirstMatchWins) {
  CreatureTable t;
  t.m_characterList.emplace_back().m_id = 7;
  t.m_characterList.back().m_name = "first";
  t.m_characterList.emplace_back().m_id = 7;
  t.m_characterList.back().m_name = "second";
  ASSERT_NE(FindSpecies(t, 7), nullptr);
  EXPECT_EQ(FindSpecies(t, 7)->m_name, "first");
}

TEST_F(CreatureSampleTables, ElfCentreLookups) {
  const ElfCentreTable& t = elfCentre();
  EXPECT_EQ(SkinResourceOf(t, 2), "avatar_ranger");
  EXPECT_EQ(SkinResourceOf(t, 99), "0");
  for (int order = 1; order <= 3; ++order) EXPECT_NE(FindResetLevel(t, order), nullptr) << order;
  EXPECT_FLOAT_EQ(FindResetLevel(t, 2)->m_VxResetReturn, 0.8f);
  EXPECT_EQ(FindResetLevel(t, 1)->m_VxResetPrice, 0);
  ASSERT_NE(FindStudyLevel(t, 3), nullptr);
  EXPECT_EQ(FindStudyLevel(t, 3)->m_researchGradeExp, 0);  // the top level
  EXPECT_EQ(FindStudyLevel(t, 4), nullptr);
  ASSERT_NE(FindResearch(t, 2), nullptr);
  EXPECT_EQ(FindResearch(t, 2)->m_effectType, 2);
  // The study yield goes by the species' rarity.
  const auto* fang = FindSpecies(creatures(), 1002);
  ASSERT_NE(fang, nullptr);
  ASSERT_NE(FindStudyYield(t, fang->m_rare), nullptr);
  EXPECT_EQ(FindStudyYield(t, fang->m_rare)->m_getZumiExp, 50);
  // Body effects match the model name exactly.
  ASSERT_NE(FindBodyEffects(t, "avatar_ranger"), nullptr);
  EXPECT_EQ(FindBodyEffects(t, "avatar_ranger")->m_infoList.size(), 2u);
  EXPECT_EQ(FindBodyEffects(t, "Avatar_Ranger"), nullptr);
}

TEST_F(CreatureSampleTables, PropertyLookups) {
  const PropertyTable& t = properties();
  // Every pool a sample species names holds abilities that exist.
  for (const auto& s : creatures().m_characterList) {
    for (int pool : {s.m_characteristic, s.m_secondCharacteristic}) {
      if (pool < 1) continue;
      const auto rows = AbilityPool(t, pool);
      EXPECT_FALSE(rows.empty()) << s.m_id;
      for (const auto* row : rows) EXPECT_NE(FindAbility(t, row->m_characteristicId), nullptr) << s.m_id;
    }
  }
  EXPECT_EQ(AbilityPool(t, 5).size(), 3u);
  EXPECT_EQ(FindAbility(t, 0), nullptr);
  ASSERT_NE(FindAbilityByStone(t, 180004), nullptr);
  EXPECT_EQ(FindAbilityByStone(t, 180004)->m_vxAbilityName, "Bedrock Shell");
  EXPECT_EQ(FindAbility(t, 400501003)->m_speArgs, (std::vector<float>{0.5f, 0.3f}));

  // The bond and what it names.
  const auto* bond = FindBond(t, 1);
  ASSERT_NE(bond, nullptr);
  ASSERT_NE(FindBondMembers(t, bond->m_setId), nullptr);
  EXPECT_EQ(FindBondMembers(t, bond->m_setId)->m_vxId_3, 1005);
  EXPECT_NE(FindBondUnlock(t, bond->m_groupUnlockCondition), nullptr);
  ASSERT_NE(FindBondBonus(t, bond->m_abilityIncrease_2), nullptr);
  EXPECT_EQ(FindBondBonus(t, bond->m_abilityIncrease_2)->m_groupIType_2, 6);
  EXPECT_EQ(FindBondBonus(t, bond->m_abilityIncrease_3), nullptr);
  EXPECT_EQ(FindBondRequirement(t, bond->m_abilityCondition_2)->m_starNeed, 3);

  // Settings rows: the last one counts.
  ASSERT_NE(RoughResearchSettings(t), nullptr);
  EXPECT_EQ(RoughResearchSettings(t)->m_acceleratePrice, 3);
  EXPECT_EQ(RoughResearchSettings(PropertyTable{}), nullptr);
  EXPECT_EQ(FindRoughStone(t, 170002)->m_researchTime, 8);

  EXPECT_EQ(FindTalent(t, 2)->m_frontSkillId, 1);
  ASSERT_NE(FindTalentLevel(t, 1, 1), nullptr);
  EXPECT_EQ(FindTalentLevel(t, 1, 1)->m_consumePropNum, "2;5000");
  EXPECT_EQ(FindTalentLevel(t, 2, 2), nullptr);

  // Peak level: inclusive ranges, both ends.
  struct Case {
    int level;
    int crystals;  // 0: no row
  };
  for (const Case c : {Case{1, 50}, Case{9, 50}, Case{10, 100}, Case{20, 100}, Case{21, 0}, Case{0, 0}}) {
    const auto* row = FindPeakResetPrice(t, c.level);
    EXPECT_EQ(row ? row->m_consumeCrystal : 0, c.crystals) << c.level;
  }
  EXPECT_EQ(FindPeakLevel(t, 3)->m_requiredExperience, 15000);
  EXPECT_EQ(FindPeakAttribute(t, 2)->m_valueType, 1);
  EXPECT_EQ(FindPeakTitle(t, 2)->m_unlockLevel, 20);
  EXPECT_EQ(FindPeakTitle(t, 3), nullptr);
}

}  // namespace
