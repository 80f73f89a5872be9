// Ability hooks on entering the field, at turn start and end, and around a
// skill use, driven at their call points over a hero and a foe from sample
// cards with scripted draws.

#include <functional>

#include "client/battle/characteristic_test_support.h"
#include "testkit/fake_providers.h"

namespace {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using Prep = std::function<void(TestCombatant* owner, TestCombatant* other)>;
using Check = std::function<void(TestCombatant* owner, TestCombatant* other)>;

// One row of a hook's case table: the owner's and the foe's abilities, the
// draws scripted, and what must follow.
struct HookCase {
  // Becomes the test name through CaseName; it must be unique within its table and use only
  // letters, digits and underscores.
  const char* name;
  // Given to hero_, on whom the hook is called. Rows that test a foe's reaction leave it at 0 and
  // fill otherAbility instead.
  std::int32_t ownerAbility;
  std::int32_t otherAbility;
  // Every scripted value must be used up, so a row cannot list a draw that its rule does not make.
  std::vector<std::int32_t> draws = {};
  std::vector<std::int32_t> bounds = {};  // the draws the rule must make, in order
  std::vector<std::string> lines = {};
  BuffSet ownerBuffs = {};
  BuffSet otherBuffs = {};
  // Compared with the hook's answer. The turn hooks are wrapped to answer false, so rows for them
  // leave it at the default.
  bool result = false;
  // Sets up the state after both abilities are in place and before the hook. Lines it causes are
  // dropped, but buffs it adds stay and must be listed in the row.
  Prep prep = nullptr;
  // Runs last, for state that the common checks do not cover, such as HP, weather or flags.
  Check check = nullptr;
};
std::string CaseName(const ::testing::TestParamInfo<HookCase>& info) { return info.param.name; }

// Shared by the rows and by the FierceNinja test, so a change here moves several expected numbers.
// With 140 HP, Visitor's 0.25 heals 35 and GhostWinding's 0.1 takes 14. FogAffine's 3.0 is the
// number of turn ends between two of its drops.
const std::map<std::int32_t, std::vector<float>> kArgs = {
    {Ch::Visitor, {0.25f}},        {Ch::GhostWinding, {0.1f}}, {Ch::Static, {0.3f}},
    {Ch::FogAffine, {0.1f, 3.0f}}, {Ch::Lazy, {0.2f}},         {Ch::FierceNinja, {0.5f}},
    {Ch::Trace, {}},
};

// Common base of the hook tables: a derived fixture supplies only the call to make, and RunCase
// does the setup and all the checks.
class HookCaseTest : public AbilityHookTest, public ::testing::WithParamInterface<HookCase> {
 protected:
  // Runs the hook under the script and checks the common outcome.
  void RunCase(const std::function<bool(TestCombatant* owner)>& hook) {
    const HookCase& c = GetParam();
    SetArgs(kArgs);
    hero_->SetCurrCharacteristicId(c.ownerAbility);
    enemy_->SetCurrCharacteristicId(c.otherAbility);
    // Must follow the abilities, as a prep may change state that belongs to them, such as the flag
    // for an ability already copied.
    if (c.prep) c.prep(hero_, enemy_);
    lines_.clear();
    // Created only now, so that the bounds recorded are those of the hook and not of the setup.
    ScriptedDraws draws(c.draws);
    const bool result = hook(hero_);
    EXPECT_EQ(draws.Bounds(), c.bounds);
    // Together with the bounds this fixes the draws from both ends: none left over and none with
    // another range.
    EXPECT_TRUE(draws.AllUsed());
    EXPECT_EQ(lines_, c.lines);
    EXPECT_EQ(Buffs(hero_), c.ownerBuffs);
    EXPECT_EQ(Buffs(enemy_), c.otherBuffs);
    EXPECT_EQ(result, c.result);
    if (c.check) c.check(hero_, enemy_);
  }
};

// ---- entering the field ----

class AppearHookTest : public HookCaseTest {};

// The hook is called for the newcomer only, yet it also covers the abilities of foes already on
// the field, as the HeartReader and GhostWinding rows show.
TEST_P(AppearHookTest, RunsTheNewcomersRowThenTheFoesReaction) {
  RunCase([](TestCombatant* owner) { return QVCharacteristicMgr::AppearCharacteristicProc(owner); });
}

// Rows where the hook returns true and rows where it acts but returns false are both present, so
// the result is not a sign that something happened. Trace picks among the foes: with one foe the
// bound is 1 and the draw 0. A copied Intimidate acts within the same call, which is why both
// lines come in one row.
INSTANTIATE_TEST_SUITE_P(
    Rows, AppearHookTest,
    ::testing::Values(
        HookCase{"DrizzleSetsFiveTurnRain", Ch::Drizzle, 0, {}, {}, {"WEATHER_MSG_TIPS2"}, {}, {}, true, nullptr,
                 [](TestCombatant*, TestCombatant*) { EXPECT_EQ(WeatherMgr::CurrentWeather(), WeatherMgr::BWRain); }},
        HookCase{"PrimordialSeaSetsEndlessRainUnreported", Ch::PrimordialSea, 0, {}, {}, {"WEATHER_MSG_TIPS12"}, {}, {},
                 false, nullptr,
                 [](TestCombatant*, TestCombatant*) {
                   // The weather does change although this row expects the answer false, unlike
                   // the five-turn rain above.
                   EXPECT_EQ(WeatherMgr::CurrentWeather(), WeatherMgr::BWHeavyRain);
                 }},
        HookCase{"IntimidateLowersTheFoe", Ch::Intimidate, 0, {}, {}, {"BATTLE_DLG_057"}, {}, {{1001, -1}}, true,
                 nullptr,
                 [](TestCombatant*, TestCombatant*) {
                   // Intimidate also asks for the next round to be held back, a side effect on
                   // shared battle data that the common checks would miss.
                   EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->GetDelayStartNextRound());
                 }},
        HookCase{"IntimidatePassesOverThousandMegaThunder", Ch::Intimidate, Ch::ThousandMegaThunder, {}, {},
                 {"BATTLE_DLG_057"}, {}, {}, true},
        HookCase{"TraceCopiesTheDrawnFoe", Ch::Trace, Ch::Static, {0}, {1}, {"BATTLE_DLG_066"}, {}, {}, false, nullptr,
                 [](TestCombatant* o, TestCombatant*) {
                   // The copy replaces the current ability and sets the traced flag; the turn
                   // start table relies on that flag to keep Trace from copying again.
                   EXPECT_EQ(o->GetCurrCharacteristicId(), Ch::Static);
                   EXPECT_TRUE(o->m_isCharacteristicTraced);
                 }},
        HookCase{"TraceDrawingATraceHolderCopiesNothing", Ch::Trace, Ch::Trace, {0}, {1}, {}, {}, {}, false, nullptr,
                 [](TestCombatant* o, TestCombatant*) { EXPECT_FALSE(o->m_isCharacteristicTraced); }},
        HookCase{"TraceCopyingIntimidateIntimidatesAtOnce", Ch::Trace, Ch::Intimidate, {0}, {1},
                 {"BATTLE_DLG_066", "BATTLE_DLG_057"}, {}, {{1001, -1}}},
        HookCase{"IndecisiveRaisesTheDrawnStat", Ch::Indecisive, 0, {1}, {2}, {"BATTLE_DLG_1066"}, {{2003, 1}}},
        HookCase{"VisitorWaitsOutTheFirstTurn", Ch::Visitor, 0, {}, {}, {}, {}, {}},
        HookCase{"VisitorHealsAndRaisesLater", Ch::Visitor, 0, {}, {}, {"BATTLE_DLG_1026"}, {{2003, 1}}, {}, false,
                 [](TestCombatant* o, TestCombatant*) {
                   // Turn 2 passes the wait shown in the row before, and 100 HP leaves room to
                   // heal: 100 + 0.25 * 140 = 135.
                   QVBattleDataMgr::m_staTurnCount = 2;
                   o->SetCurrHp(100);
                 },
                 [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetCurrHp(), 135); }},
        HookCase{"HeartReaderFoeLowersTheNewcomer", 0, Ch::HeartReader, {}, {}, {"BATTLE_DLG_1062_1"}, {{1001, -1}}},
        HookCase{"GhostWindingSparesTheFirstTurn", 0, Ch::GhostWinding, {}, {}, {}, {}, {}},
        HookCase{"GhostWindingHurtsFromTurnTwo", 0, Ch::GhostWinding, {}, {}, {"BATTLE_DLG_1085"}, {}, {}, false,
                 [](TestCombatant*, TestCombatant*) { QVBattleDataMgr::m_staTurnCount = 2; },
                 [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetCurrHp(), 126); }},
        HookCase{"IllusionAloneKeepsItsOwnLook", Ch::Illusion, 0, {}, {}, {}, {}, {}, false, nullptr,
                 [](TestCombatant* o, TestCombatant*) { EXPECT_FALSE(o->m_isNewAvatarByIllusion); }}),
    CaseName);

// Follows one disguise through its life: put on when entering, kept through a refused Transform,
// and lost with the first damage.
TEST_F(AbilityHookTest, IllusionWearsTheLastReserveLookUntilDamaged) {
  // The last argument keeps this creature off the field. Without such a reserve there is no look
  // to borrow, as the last row of the table above shows.
  AddCreature(me_, "reserve", 10, nullptr, false);
  hero_->SetCurrCharacteristicId(Ch::Illusion);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  EXPECT_TRUE(hero_->m_isNewAvatarByIllusion);
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_212"}));
  const auto skill = MakeSkill(QVSkillInfo::Transform, 0, 0, 3);
  // True means that the skill fails: a holder in disguise may not transform.
  EXPECT_TRUE(QVCharacteristicMgr::PreAttackCharacteristicProc(skill.get(), hero_));
  const auto tackle = MakeSkill(1, 0, 40);
  // The hook for damage taken is what ends the disguise, so it has to run after a hit for the look
  // to be restored.
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, tackle.get()), hero_, 10, 1);
  EXPECT_FALSE(hero_->m_isNewAvatarByIllusion);
}

// The slowed side carries a flag, so entering twice costs one speed level, not two. The holder's
// own entry adds nothing.
TEST_F(AbilityHookTest, StrategicBlockadeSlowsOnceUntilTheHolderLeaves) {
  enemy_->SetCurrCharacteristicId(Ch::StrategicBlockade);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  QVCharacteristicMgr::AppearCharacteristicProc(enemy_);
  EXPECT_EQ(Buffs(hero_), (BuffSet{{1005, -1}}));
  EXPECT_TRUE(hero_->m_strategicBlock);
  // The drop is undone by adding a raise beside it, not by removing it: both {1005, -1} and {2005,
  // 1} stay in the list. Clearing the flag allows a new slowdown later.
  QVCharacteristicMgr::HandleStrategicBlockadeLevelProc(enemy_);
  EXPECT_EQ(Buffs(hero_), (BuffSet{{1005, -1}, {2005, 1}}));
  EXPECT_FALSE(hero_->m_strategicBlock);
}

// With the current wave emptied and marked as dead there is nobody on the field to lower, so the
// effect goes to the creatures still waiting.
TEST_F(AbilityHookTest, IntimidateWithNoFoeOnTheFieldReachesTheReserve) {
  foe_->m_currWavePool->m_characterList.clear();
  foe_->m_currWavePool->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
  TestCombatant* a = AddCreature(foe_, "a", 5, nullptr, false);
  // Placed in the last wave of the list, so more than one waiting creature is there to be reached.
  TestCombatant* b = AddCreature(foe_, "b", 5, foe_->GetWavesPoolList().back().get(), false);
  hero_->SetCurrCharacteristicId(Ch::Intimidate);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  EXPECT_EQ(Buffs(a), (BuffSet{{1001, -1}}));
  EXPECT_EQ(Buffs(b), (BuffSet{{1001, -1}}));
}

// Each holder among the foes draws for itself out of two stats: 1 gives enemy_ a raise of type
// 2003, 0 gives the second one of type 2001.
TEST_F(AbilityHookTest, ForceTractionRaisesEachHolderOnce) {
  TestCombatant* second = AddCreature(foe_, "second", 10, foe_->m_currWavePool);
  enemy_->SetCurrCharacteristicId(Ch::ForceTraction);
  second->SetCurrCharacteristicId(Ch::ForceTraction);
  ScriptedDraws draws({1, 0});
  QVCharacteristicMgr::HandleForceTractionCharacteristicProc(hero_);
  EXPECT_EQ(draws.Bounds(), (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{2003, 1}}));
  EXPECT_EQ(Buffs(second), (BuffSet{{2001, 1}}));
  // The raise is credited to hero_, on whom the hook was called, and not to the holder who
  // receives it.
  EXPECT_EQ(enemy_->BufferList()[0]->m_creator, hero_);
}

// ---- turn start and end ----

class TurnStartHookTest : public HookCaseTest {};
// A fixture of its own for each hook is needed because a value-parameterised suite runs all of its
// rows through each of its tests.
class TurnEndHookTest : public HookCaseTest {};

TEST_P(TurnStartHookTest, RunsTheOwnersRow) {
  // The comma runs the hook and then answers false, which fits the bool that RunCase expects and
  // the default result of the rows.
  RunCase([](TestCombatant* o) { return QVCharacteristicMgr::TurnStartCharacteristicProc(2, false, o), false; });
}
TEST_P(TurnEndHookTest, RunsTheOwnersRow) {
  RunCase([](TestCombatant* o) { return QVCharacteristicMgr::TurnEndProc(2, o), false; });
}

// DarkSpirit draws its second stat from those left over: the bounds go from 4 to 3, so drawing 1
// twice still gives two different raises, 2004 and 2002. ForestPower uses its draw to choose a
// stat, not to decide whether to act: kFail raises 2003, while kPass picks the attack, which at
// level 6 cannot go higher.
INSTANTIATE_TEST_SUITE_P(
    Rows, TurnStartHookTest,
    ::testing::Values(
        HookCase{"DarkSpiritRaisesTwoDifferentStats", Ch::DarkSpirit, 0, {1, 1}, {4, 3}, {"BATTLE_DLG_1128_2"},
                 {{2004, 1}, {2002, 1}}},
        HookCase{"ForestPowerAtTheCapRaisesNothing", Ch::ForestPower, 0, {kPass}, {100}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->m_attackLevelValue = 6; }},
        HookCase{"ForestPowerRaisesSpecialAttack", Ch::ForestPower, 0, {kFail}, {100}, {"BATTLE_DLG_1094_1"},
                 {{2003, 1}}},
        HookCase{"ElectricChargeBehindOnHpRaisesDefences", Ch::ElectricCharge, 0, {}, {}, {"BATTLE_DLG_1171"},
                 {{2002, 1}, {2004, 1}}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->SetCurrHp(10); }},
        HookCase{"SkyWingSlowsTheFoe", Ch::SkyWing, 0, {}, {}, {"BATTLE_DLG_1164"}, {{2005, 1}}, {{1005, -1}}},
        HookCase{"TraceAlreadyCopiedDoesNothing", Ch::Trace, Ch::Static, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->m_isCharacteristicTraced = true; }}),
    CaseName);

// Moody, unlike DarkSpirit, draws again from the full range: 2 raises 2003 by two levels, the
// second 2 is thrown away as the same stat, and 5 gives the drop {1005, -1}, for three draws out
// of 7. ShedSkin draws only when there is a condition to cure.
INSTANTIATE_TEST_SUITE_P(
    Rows, TurnEndHookTest,
    ::testing::Values(
        HookCase{"ShedSkinWithoutConditionDrawsNothing", Ch::ShedSkin, 0, {}, {}, {}, {}, {}},
        HookCase{"ShedSkinFailedChanceKeepsTheBurn", Ch::ShedSkin, 0, {kFail}, {100}, {}, {{3001, 0}}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->AddBufferDynamic(3001, -1, o, 1, 0, false, false, 0); }},
        HookCase{"MoodyRedrawsASameStat", Ch::Moody, 0, {2, 2, 5}, {7, 7, 7}, {"BATTLE_DLG_207"},
                 {{2003, 2}, {1005, -1}}},
        HookCase{"SpeedBoostWaitsOnTheFirstTurnAfterEntering", Ch::SpeedBoost, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) {
                   // Both values are needed for the wait; the next row leaves them alone and gets
                   // its raise at once.
                   o->m_isFirstAppear = true;
                   o->m_battleTurnCount = 1;
                 }},
        HookCase{"SpeedBoostRaisesSpeed", Ch::SpeedBoost, 0, {}, {}, {}, {{2005, 1}}},
        HookCase{"DrySkinUnderHealBlockInRainDoesNothing", Ch::DrySkin, 0, {}, {}, {}, {{BT::HealBlock, 0}}, {}, false,
                 [](TestCombatant* o, TestCombatant*) {
                   // Rain alone would let DrySkin act, so HealBlock is what stops it here. That
                   // buffer shows up in ownerBuffs because the prep put it there.
                   WeatherMgr::SetCurrentWeather(WeatherMgr::BWRain);
                   o->AddBufferDynamic(BT::HealBlock, -1, o, 1, 0, false, false, 0);
                 }},
        HookCase{"DrySkinInSunLosesAnEighth", Ch::DrySkin, 0, {}, {}, {"BATTLE_DLG_108"}, {}, {}, false,
                 [](TestCombatant*, TestCombatant*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWIntenseSunlight); },
                 [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetCurrHp(), 140 - 17); }},
        HookCase{"HarvestOutsideSunRestoresOnTheChance", Ch::Harvest, 0, {kPass}, {100}, {"BATTLE_DLG_206"}, {}, {},
                 false,
                 [](TestCombatant* o, TestCombatant*) {
                   // Harvest needs a berry that was held and has been eaten. The row after next
                   // sets only the first half and expects no draw at all.
                   o->m_autoUseBerries.emplace();
                   o->BerriesHaveUsed = true;
                 },
                 [](TestCombatant* o, TestCombatant*) { EXPECT_FALSE(o->BerriesHaveUsed); }},
        HookCase{"HarvestIgnoresAnUneatenBerry", Ch::Harvest, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->m_autoUseBerries.emplace(); }},
        HookCase{"FogAffineSlowsOnEveryThirdTurnEnd", Ch::FogAffine, 0, {}, {}, {"BATTLE_DLG_1092_1"}, {{1005, -1}}, {},
                 false, [](TestCombatant* o, TestCombatant*) { o->m_battleTurnEndCount = 6; }},
        HookCase{"FogAffineWaitsBetween", Ch::FogAffine, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->m_battleTurnEndCount = 4; }}),
    CaseName);

// ---- around a skill use ----

class PreAttackHookTest : public HookCaseTest {
 public:
  // Static so that a row's prep, which never sees the test object, can pass the skill to the hook
  // call, and public because UseSkill is a free function. The values outlast a row, so a row
  // without UseSkill would run with the skill of the one before it.
  static inline std::int32_t s_skillId = 0, s_element = 0, s_class = 1, s_priority = 0;
};

// Here true means that the skill fails, so rows with a line but a false result are announcements
// and not refusals.
TEST_P(PreAttackHookTest, AnswersWhetherTheSkillFails) {
  RunCase([](TestCombatant* o) {
    // Built inside the hook call, after the prep has filled in the values; any earlier and it
    // would use those of the previous row.
    auto skill = MakeSkill(s_skillId, s_element, 40, s_class);
    skill->m_skillPriority = s_priority;
    return QVCharacteristicMgr::PreAttackCharacteristicProc(skill.get(), o);
  });
}

// Returns a prep that stores the skill for the coming hook call.
Prep UseSkill(std::int32_t id, std::int32_t element, std::int32_t classType = 1, std::int32_t priority = 0) {
  // Captures by value because the prep runs long after the parameters are gone; references would
  // dangle.
  return [=](TestCombatant*, TestCombatant*) {
    PreAttackHookTest::s_skillId = id;
    PreAttackHookTest::s_element = element;
    PreAttackHookTest::s_class = classType;
    PreAttackHookTest::s_priority = priority;
  };
}

// The foe's ability can refuse the owner's skill, as with Damp, HeartReader and Lazy, and
// MoldBreaker lifts Damp's refusal. Protean takes the skill's element, 9, but keeps 0 for Struggle
// even though that skill is given element 9 too.
INSTANTIATE_TEST_SUITE_P(
    Rows, PreAttackHookTest,
    ::testing::Values(
        HookCase{"HeartReaderFoeBlocksPriority", 0, Ch::HeartReader, {}, {}, {"BATTLE_DLG_1062"}, {}, {}, true,
                 UseSkill(1, 0, 1, 1)},
        HookCase{"LazyFoeChanceBlocks", 0, Ch::Lazy, {kPass}, {100}, {"BATTLE_DLG_1047"}, {}, {}, true, UseSkill(1, 0)},
        HookCase{"LazyFoeChanceMissed", 0, Ch::Lazy, {kFail}, {100}, {}, {}, {}, false, UseSkill(1, 0)},
        HookCase{"ProteanTakesTheSkillsType", Ch::Protean, 0, {}, {}, {"BATTLE_DLG_241"}, {}, {}, false,
                 UseSkill(1, 9, 3), [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetElement1(), 9); }},
        HookCase{"ProteanKeepsItsTypeForStruggle", Ch::Protean, 0, {}, {}, {}, {}, {}, false,
                 UseSkill(QVSkillInfo::Struggle, 9), [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetElement1(), 0); }},
        HookCase{"DampFoeStopsSelfDestruct", 0, Ch::Damp, {}, {}, {"BATTLE_DLG_056"}, {}, {}, true,
                 UseSkill(QVSkillInfo::SelfDestruct, 0)},
        HookCase{"MoldBreakerSelfDestructsPastDamp", Ch::MoldBreaker, Ch::Damp, {}, {}, {}, {}, {}, false,
                 UseSkill(QVSkillInfo::SelfDestruct, 0)},
        HookCase{"PranksterStatusSkillIsAnnouncedNotBlocked", Ch::Prankster, 0, {}, {}, {"BATTLE_DLG_231"}, {}, {}, false,
                 UseSkill(1, 0, 3)},
        HookCase{"GaleWingsBelowFullHpStaysQuiet", Ch::GaleWings, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant* e) {
                   // This row needs both a skill and a loss of HP, so it calls the prep made by
                   // UseSkill directly and then takes one point off full HP, just enough to keep
                   // the ability quiet.
                   UseSkill(1, 2)(o, e);
                   o->SetCurrHp(o->GetCurrHp() - 1);
                 }},
        HookCase{"VitalSpiritRefusesRest", Ch::VitalSpirit, 0, {}, {}, {"BATTLE_DLG_137"}, {}, {}, true,
                 UseSkill(QVSkillInfo::Rest, 13)}),
    CaseName);

// The hook adds an effect to each bullet of the skill it is given. Each use must start from a new
// clone, or the effects would pile up and the second use would find two on a bullet.
TEST_F(AbilityHookTest, FierceNinjaChangesOnlyTheCopyOfEachUse) {
  LoadSampleSkills();
  SetArgs(kArgs);
  hero_->SetCurrCharacteristicId(Ch::FierceNinja);
  const auto stored = MakeSkill(1, 16, 40);
  ScriptedDraws draws({0, 1, 2});
  for (int use = 0; use < 3; ++use) {
    const auto copy = stored->SkillRealClone();
    QVCharacteristicMgr::PreRealAttackCharacteristicProc(copy.get(), hero_);
    // Makes sure that the loop below has bullets to look at, as an empty list would pass without
    // checking anything.
    ASSERT_EQ(copy->m_bulletList.size(), 2u);
    for (const auto& bullet : copy->m_bulletList) {
      // Also guards the index 0 that follows. The hit rate of 0.5 is FierceNinja's argument from
      // kArgs.
      ASSERT_EQ(bullet.m_buffInfoList.size(), 1u) << "use " << use;
      EXPECT_FLOAT_EQ(bullet.m_buffInfoList[0].m_hitRate, 0.5f);
      EXPECT_EQ(bullet.m_buffInfoList[0].m_targetType, 2);
    }
  }
  for (const auto& bullet : stored->m_bulletList) EXPECT_TRUE(bullet.m_buffInfoList.empty());
  // One draw out of 4 is made for each use, not for each bullet, so both bullets of a skill share
  // its outcome.
  EXPECT_EQ(draws.Bounds(), (std::vector<std::int32_t>{4, 4, 4}));
}

TEST_F(AbilityHookTest, ParentalBondIsRefusedForSpreadSkillsInDoubleBattles) {
  // A skill whose table row aims at every foe.
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  LocalDataProto::QVLocalActiveSkillInfo row;
  row.m_id = 1;
  row.m_skillTargetType = 3;
  table->m_activeSkillList.push_back(row);
  // The target type is looked up in the table by id, so the row must be installed before the
  // question is asked; its id 1 matches the skill used below.
  QVSkillDataMgr::SharedInstance()->UseTables(table, std::make_shared<LocalDataProto::QVCharacterProfile>());
  hero_->SetCurrCharacteristicId(Ch::ParentalBond);
  hero_->SetCurrUseSkillInfo(MakeSkill(1, 0, 40));
  EXPECT_TRUE(QVCharacteristicMgr::IsTriggerParentalBond(hero_));
  QVInstanceItemInfo info;
  info.m_type = QVInstanceType::E_PVE_DOUBLE;
  // The battle type is the only thing that changes between the two questions, so it alone turns
  // the answer to false.
  store_->m_currInstanceInfo = info;
  EXPECT_FALSE(QVCharacteristicMgr::IsTriggerParentalBond(hero_));
}

TEST_F(AbilityHookTest, InsomniaRefusesRestByHandWithAPopup) {
  // Stands in for the window services while the test runs and records the popups instead of
  // showing them.
  testkit::FakeWindowServices windows;
  const std::vector<std::string>& popups = windows.popups;
  hero_->SetCurrCharacteristicId(Ch::Insomnia);
  // The automatic choice is refused just like the manual one but without a popup; only a choice
  // made by hand brings one up.
  EXPECT_TRUE(QVCharacteristicMgr::SelectSkillByAutoProc(QVSkillInfo::Rest, hero_));
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(QVCharacteristicMgr::SelectSkillByManualProc(QVSkillInfo::Rest, hero_));
  EXPECT_EQ(popups, (std::vector<std::string>{"BATTLE_DLG_083"}));
  // Another skill passes, so the refusal belongs to Rest and not to every choice of an Insomnia
  // holder.
  EXPECT_FALSE(QVCharacteristicMgr::SelectSkillByManualProc(1, hero_));
}

// The ability belongs to the foe of the skill's user and acts once the skill has finished. The
// speed raise is expected even though the scripted draw is a failing one.
TEST_F(AbilityHookTest, UpanishadDodgeReactsToAFairySkill) {
  enemy_->SetCurrCharacteristicId(Ch::UpanishadDodge);
  ScriptedDraws draws({kFail});
  const auto skill = MakeSkill(1, 17, 40);
  QVCharacteristicMgr::DoCharacteristicAfterSkillFinished(hero_, skill.get());
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{2005, 1}}));
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_1159"}));
}

TEST_F(AbilityHookTest, QueriesOfTheAbilityFramework) {
  // The fallback name is a localised text, so NONE has to be defined before it can be compared.
  uikit::Localization::Set("en", {{"NONE", "None"}});
  uikit::Localization::set_language("en");
  SetArgs({{Ch::Static, {0.3f}}});
  EXPECT_EQ(QVCharacteristicMgr::GetCharacteristicName(Ch::Static), "ability" + std::to_string(Ch::Static));
  // Only Static was given a row by SetArgs, so Damp has no name of its own and falls back to
  // "None".
  EXPECT_EQ(QVCharacteristicMgr::GetCharacteristicName(Ch::Damp), "None");
  // A null owner gives an empty optional, which a caller can tell apart from a list of abilities
  // and must check before using the value.
  EXPECT_FALSE(QVCharacteristicMgr::GetEnemyCharacteristicsInBattle(nullptr).has_value());
  enemy_->SetCurrCharacteristicId(Ch::Damp);
  EXPECT_EQ(QVCharacteristicMgr::GetEnemyCharacteristicsInBattle(hero_), (std::vector<std::int32_t>{Ch::Damp}));
  EXPECT_FALSE(QVCharacteristicMgr::IsCharacteristicTracable(Ch::ThousandMegaThunder));
}

}  // namespace
