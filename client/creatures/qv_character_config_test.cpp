// The species table: loading through the config load step and the lookups.

#include <gtest/gtest.h>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_file_utils.h"
#include "client/creatures/creatures_test_support.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/application.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

namespace {

// Adds nothing to CreaturesTest; the derived name just groups the species-table tests under one
// suite.
class SpeciesTable : public CreaturesTest {};

// Runs the step that Install registered rather than calling the loader directly, so the wiring is
// tested too. The same step then runs against a missing folder, where it must fail without harming
// the table already held.
TEST_F(SpeciesTable, LoadsThroughItsConfigLoadStepAndKeepsTheTableWhenTheFileBreaks) {
  QVConfigLoad::ResetForTests();
  QVPlatformDataMgr::DestroyInstance();
  QVFileUtils::SetTableKeys(QVTableKeys());
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  engine::Application::set_streamingAssetsPath(QV_SAMPLE_DATA_DIR "/no-package");
  QVCharacterDataMgr::Install();

  // Install passes step number 3 and the step is found at index 2, so step numbers count from one
  // while this list counts from zero.
  const auto& step = QVConfigLoad::Steps()[2];
  // A different loader at this index ends the test here, before the step is run on the wrong
  // table.
  ASSERT_EQ(step.loader, "QVCharacterDataMgr.LoadLocalCharacterData");
  step.run();
  EXPECT_TRUE(Mgr().m_hadLoadLocalData);
  ASSERT_NE(Mgr().GetLocalCharacter(1001), nullptr);
  EXPECT_EQ(Mgr().GetLocalCharacter(1001)->m_name, "Emberkit");
  EXPECT_EQ(Mgr().GetLocalCharacter(std::string("pet_tidepup"))->m_id, 1004);
  // The config tables and the manager must share one table object; two equal copies would fail
  // this pointer comparison.
  EXPECT_EQ(QVConfigTables::Instance().pets.get(), Mgr().TableRoot().get());

  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR "/missing";
  EXPECT_THROW(step.run(), QVConfigLoadError);
  // The failed run has to throw before the held table is replaced, so species 1001 from the first
  // run is still found.
  EXPECT_NE(Mgr().GetLocalCharacter(1001), nullptr);

  // The load steps and the data path are static state that outlives the test.
  QVConfigLoad::ResetForTests();
  QVAppManager::ResetForTests();
}

// The login scene reaches the manager through the creature view Install installs.
TEST_F(SpeciesTable, TheLoginSceneGetsStarterStatsAndClearsTheServerData) {
  QVConfigLoad::ResetForTests();
  QVPlatformDataMgr::DestroyInstance();
  QVFileUtils::SetTableKeys(QVTableKeys());
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  QVCharacterDataMgr::Install();
  Mgr().LoadLocalCharacterData();
  const QVCreatureView& view = QVCreatureView::Get();
  // Turns the bool result and output parameter into an optional, so a refusal cannot be mistaken
  // for a row of zero stats.
  auto abilityOf = [&](const protocol::Card& card) -> std::optional<QVCharacterDataMgr::AbilityInfo> {
    QVCharacterDataMgr::AbilityInfo out;
    if (!view.BaseAbility(card, out)) return std::nullopt;
    return out;
  };

  // The dev server's starter of slot 2 as the starter card shows it.
  protocol::Card starter = MakeCard(0, 1004, 5);
  starter.quality = 1;
  starter.star = 1;
  const std::optional<QVCharacterDataMgr::AbilityInfo> shown = abilityOf(starter);
  ASSERT_TRUE(shown.has_value());
  // The expected stats come from calling the formula directly, so the test checks that the view
  // agrees with it and does not depend on the sample table's exact numbers.
  const QVCharacterAbility formula = Mgr().GetCharacterAbility(starter, *Mgr().GetLocalCharacter(1004));
  // Without this check, two sides that are both 0 would pass the comparisons below.
  EXPECT_GT(formula.m_hp, 0);
  EXPECT_EQ(shown->m_hp, formula.m_hp);
  EXPECT_EQ(shown->m_physicalDmg, formula.m_physicalDmg);
  EXPECT_EQ(shown->m_physicalDef, formula.m_physicalDef);
  EXPECT_EQ(shown->m_magicalDmg, formula.m_magicalDmg);
  EXPECT_EQ(shown->m_magicalDef, formula.m_magicalDef);
  EXPECT_EQ(shown->m_speed, formula.m_speed);
  // No species row has this id, so the view must answer false rather than hand out empty stats.
  EXPECT_FALSE(abilityOf(MakeCard(0, 999999)).has_value());

  Own({MakeCard(1, 1004), MakeCard(2, 1001)});
  // Both lists hold something before the event; otherwise finding them empty afterwards would
  // prove nothing.
  Mgr().GetFetterIntimacyList().push_back(std::make_shared<protocol::CombineSkillInfo>());
  // The manager is not called directly. The event reaches it through the login listener that
  // Install added.
  QVClientEvents::RaiseSessionEnded();
  EXPECT_TRUE(Mgr().GetPbCharacterList().empty());
  EXPECT_TRUE(Mgr().GetFetterIntimacyList().empty());

  QVAppManager::ResetForTests();
}

TEST_F(SpeciesTable, FakeNamesAndModelsReplaceTheRealOnesOnlyWhenGiven) {
  auto& t = UseTable();
  auto& faked = AddSpecies(t, 10);
  faked.m_name = "Real";
  faked.m_fakeName = "Fake";
  faked.m_fakeModleRes = "pet_fake";
  // Species 11 is added after faked is completely filled in: growing the vector may move its rows
  // and leave the earlier reference dangling.
  auto& plain = AddSpecies(t, 11);
  plain.m_name = "Plain";
  auto& enemy = t.m_enemyList.emplace_back();
  enemy.m_name = "Wild";
  enemy.m_nameFake = "Wild fake";
  t.m_enemyList.emplace_back().m_name = "Boss";
  QVCharacterDataMgr::Install();
  QVClientEvents::RaiseReviewNames();
  EXPECT_EQ(Mgr().GetLocalCharacter(10)->m_name, "Fake");
  EXPECT_EQ(Mgr().GetLocalCharacterModelName(10), "pet_fake");
  EXPECT_EQ(Mgr().GetLocalCharacter(11)->m_name, "Plain");
  EXPECT_EQ(Mgr().GetLocalCharacterModelName(11), "pet_11");
  EXPECT_EQ(t.m_enemyList[0].m_name, "Wild fake");
  EXPECT_EQ(t.m_enemyList[1].m_name, "Boss");

  // An empty table is loaded first; a table that cannot load leaves it empty.
  UseTable();
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR "/missing";
  // The loader throws QVConfigLoadError for this path, as the first test shows. Raised through the
  // client event, the error must be caught before it reaches the caller.
  EXPECT_NO_THROW(QVClientEvents::RaiseReviewNames());
  EXPECT_TRUE(Mgr().GetLocalCharacterList().empty());
  QVAppManager::ResetForTests();
}

// The table holds one species and one owned card, without condition, level or mega rows, so most
// lookups below run into a missing row at some stage.
TEST_F(SpeciesTable, LookupsAnswerTheirMissValues) {
  auto& t = UseTable();
  auto& one = AddSpecies(t, 10);
  one.m_elementType1 = 9;
  one.m_elementType2 = -1;
  one.m_evolutionCond = 4;
  one.m_upgradeCond = 77;  // no row
  Own({MakeCard(5, 10)});

  // Species 10 really stores -1 as its second element, while the unknown species 11 answers -2, so
  // a caller can tell the two cases apart.
  EXPECT_EQ(Mgr().GetCharacterElement2(10), -1);
  EXPECT_EQ(Mgr().GetCharacterElement2(11), -2);
  EXPECT_EQ(Mgr().GetEvolutionNeedLv(10), -1);  // condition row missing
  EXPECT_EQ(Mgr().GetEvolutionNeedLv(11), -1);
  EXPECT_EQ(Mgr().GetCharacterUpgradeLv(10, 1), -1);
  EXPECT_EQ(Mgr().GetCurrLvNeedExp(101), -1);
  // The int64_t type selects the lookup by serial id: 5 is the owned card, whose species is 10. A
  // plain 5 would search for species 5 instead.
  EXPECT_EQ(Mgr().GetLocalCharacter(int64_t{5})->m_id, 10);
  EXPECT_EQ(Mgr().GetLocalCharacter(int64_t{6}), nullptr);
  EXPECT_EQ(Mgr().GetLocalCharacterModelName(int64_t{5}), "pet_10");
  EXPECT_EQ(Mgr().GetLocalCharacterModelName(11), "");
  // A mega id without rows answers 1 for both the top level and the needed experience, not 0 or
  // -1.
  EXPECT_EQ(Mgr().GetPetNowMaxLv(3), 1);
  EXPECT_EQ(Mgr().GetPetNowLvExp(3, 1), 1);
  // The cumulative text keeps its colour tags even with nothing between them, while the
  // single-level text is empty.
  EXPECT_EQ(Mgr().GetPetNowLvSxAllShow(3, 5), "[00FF00FF][-]");
  EXPECT_EQ(Mgr().GetPetNowLvSxShow(3, 5), "");
}

TEST_F(SpeciesTable, TheAreaListHoldsTheSpeciesFoundInTheMapsCurrentArea) {
  auto& t = UseTable();
  AddSpecies(t, 10).m_AttributeAreaIdList = {3, 7};
  AddSpecies(t, 11).m_AttributeAreaIdList = {4};
  AddSpecies(t, 12).m_AttributeAreaIdList = {7};
  // Asks the manager again on each call, so the same lambda sees the scene changes made below.
  const auto ids = [] {
    std::vector<int32_t> found;
    for (const auto* s : Mgr().GetAreaPetInfoList()) found.push_back(s->m_id);
    return found;
  };
  EXPECT_TRUE(ids().empty());  // no map yet: no area is current
  // The fake map is not handed to the manager; constructing it is enough for the lookup to find
  // it.
  testkit::FakeMapView map;
  map.currentSceneId = 7;
  // Area 7 is in the lists of species 10 and 12, whose order follows the table. Area 3 on species
  // 10 does not get in the way.
  EXPECT_EQ(ids(), (std::vector<int32_t>{10, 12}));
  map.currentSceneId = 4;
  EXPECT_EQ(ids(), (std::vector<int32_t>{11}));
}

// Each row's item amount equals its threshold, so the cost returned shows which row was chosen.
TEST_F(SpeciesTable, ResetCostsByCount) {
  auto& t = UseTable();
  for (int times : {0, 5, 10}) {
    auto& row = t.m_characterResetList.emplace_back();
    row.m_resetTimes = times;
    row.m_resetItemList.emplace_back().m_itemAmount = times;
  }
  // -1 stands for "no list", which no row can be confused with, since the amounts are 0, 5 and 10.
  auto costOf = [&](int n) {
    const auto* list = Mgr().GetResetItemList(n);
    return list ? (*list)[0].m_itemAmount : -1;
  };
  EXPECT_EQ(costOf(3), 0);
  EXPECT_EQ(costOf(5), 5);
  // The row with the highest threshold not above the count applies: 9 falls back to 5, 40 to 10,
  // and -1 lies below the first row.
  EXPECT_EQ(costOf(9), 5);
  EXPECT_EQ(costOf(10), 10);
  EXPECT_EQ(costOf(40), 10);
  EXPECT_EQ(costOf(-1), -1);
  // This lookup does not fall back between rows: 3 gets nothing, although the item list above
  // treats it as row 0. A count past the last row, such as 40, still gets row 10.
  EXPECT_EQ(Mgr().GetResetItemListInfo(3), nullptr);
  EXPECT_EQ(Mgr().GetResetItemListInfo(40)->m_resetTimes, 10);
  EXPECT_EQ(Mgr().GetResetItemListInfo(5)->m_resetTimes, 5);
}

TEST_F(SpeciesTable, NatureModifiersListOnlyFactorsOtherThanOne) {
  uikit::Localization::Set("en", {{"PERSON_2", "Attack"}, {"PERSON_6", "Speed"}});
  uikit::Localization::set_language("en");
  auto& t = UseTable();
  auto& calm = t.m_personalityList.emplace_back();
  calm.m_personalityId = 1;
  calm.m_hp = calm.m_phyDmg = calm.m_phyDef = calm.m_specialDmg = calm.m_specialDef = calm.m_speed = 1.0f;
  // Copies the neutral nature, so just the two factors set below differ from 1. The calm reference
  // may dangle once the list has grown and is not used again.
  auto& brave = t.m_personalityList.emplace_back(calm);
  brave.m_personalityId = 2;
  brave.m_phyDmg = 1.1f;
  brave.m_speed = 0.9f;

  EXPECT_TRUE(Mgr().GetCharacterItemListById(1).empty());
  // Nature 3 has no row, and gives the same empty list as nature 1, whose factors are all 1.
  EXPECT_TRUE(Mgr().GetCharacterItemListById(3).empty());
  const auto mods = Mgr().GetCharacterItemListById(2);
  ASSERT_EQ(mods.size(), 2u);
  EXPECT_EQ(mods[0].m_personAbility, "Attack");
  EXPECT_FLOAT_EQ(mods[0].m_num, 1.1f);
  EXPECT_EQ(mods[1].m_personAbility, "Speed");
  uikit::Localization::Reset();
}

TEST_F(SpeciesTable, EvolutionLinesByPosition) {
  auto& t = UseTable();
  // A finished three-stage line in the first rows, then a two-stage line and
  // a three-stage line beyond them.
  AddSpecies(t, 1, 2);
  AddSpecies(t, 2, 3);
  AddSpecies(t, 3);
  AddSpecies(t, 20, 21);
  AddSpecies(t, 21);
  AddSpecies(t, 30, 31);
  AddSpecies(t, 31, 32);
  AddSpecies(t, 32);
  using V = std::vector<int32_t>;
  EXPECT_EQ(Mgr().GetPetModeNameList(1), (V{1, 2, 3}));
  // Asking from the last stage still gives the whole line from its first stage, so the lookup also
  // has to search backwards.
  EXPECT_EQ(Mgr().GetPetModeNameList(3), (V{1, 2, 3}));
  EXPECT_EQ(Mgr().GetPetModeNameList(20), (V{20, 21}));
  EXPECT_EQ(Mgr().GetPetModeNameList(21), (V{20, 21}));
  EXPECT_EQ(Mgr().GetPetModeNameList(30), (V{30, 31, 32}));
  EXPECT_EQ(Mgr().GetPetModeNameList(32), (V{30, 31, 32}));
  EXPECT_TRUE(Mgr().GetPetModeNameList(99).empty());

  // Index 5 is species 30, the first stage of the last line added.
  EXPECT_EQ(Mgr().GetLocalHighestCharacter(t.m_characterList[5])->m_id, 32);
  // A loop in the chain ends instead of spinning.
  t.m_characterList[7].m_superiorId = 30;
  EXPECT_NE(Mgr().GetLocalHighestCharacter(t.m_characterList[5]), nullptr);
}

TEST_F(SpeciesTable, MegaBonusTexts) {
  uikit::Localization::Set("en", {{"MEGASTRENGTHEN_LV_1", "Attack"}, {"MEGASTRENGTHEN_LV_3", "Sp.Atk"},
                                  {"MEGASTRENGTHEN_LV_MAX", "4"}});
  uikit::Localization::set_language("en");
  auto& t = UseTable();
  // The first element fixes the list's type as a tuple; the braced ones after it convert to that
  // type.
  for (auto [lv, effect, type, value] : {std::tuple{1, 1, 1, "5"}, {2, 1, 1, "2.5"}, {2, 3, 2, "10"},
                                         {3, 1, 1, "100"}, {1, 9, 1, "7"}}) {
    auto& row = t.m_characterM2megaLvSysList.emplace_back();
    row.m_megaStrengthenId = 4;
    row.m_megaLv = lv;
    row.m_effectType = effect;
    row.m_valueType = type;
    row.m_valueNum = value;
  }
  // Level 2 has two rows, and this text shows the first of them without adding level 1's 5.
  EXPECT_EQ(Mgr().GetPetNowLvSxShow(4, 2), "Attack +2.5");
  // Levels up to 2 are summed per effect: 5 + 2.5 = 7.5. Level 3's 100 stays out, value type 2
  // appends the percent sign, and effect 9, which has no text here, adds no line.
  EXPECT_EQ(Mgr().GetPetNowLvSxAllShow(4, 2), "[00FF00FF]Attack +7.5\nSp.Atk +10 %\n[-]");
  uikit::Localization::Reset();
}

}  // namespace
