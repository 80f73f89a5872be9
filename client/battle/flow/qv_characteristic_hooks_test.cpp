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
  // Becomes part of the test's name through CaseName, so it must be unique within its
  // instantiation and hold only letters, digits or underscores.
  const char* name;
  // Set on the hero, the entity the hook is called for. Rows pass 0 where this side brings no
  // ability of its own.
  std::int32_t ownerAbility;
  // Set on the foe, also in rows where the foe's ability is what reacts, such as HeartReader or
  // Damp.
  std::int32_t otherAbility;
  // Handed out in order. A draw left over at the end fails the row, so a rule that stops drawing
  // early is noticed.
  std::vector<std::int32_t> draws = {};
  std::vector<std::int32_t> bounds = {};  // the draws the rule must make, in order
  // The text keys shown by the hook itself, in order. Lines caused by prep are dropped before the
  // hook runs.
  std::vector<std::string> lines = {};
  // Compared as a whole, so a buffer that is not listed fails the row, and an empty set demands
  // that there are none. A pair such as {2003, 1} gives the buffer id and its level change.
  BuffSet ownerBuffs = {};
  BuffSet otherBuffs = {};
  // What the hook must return. The turn start and turn end suites feed a constant false here, so
  // their rows keep the default.
  bool result = false;
  // Runs after both abilities are set and before the hook, so it can override HP, turn count,
  // weather or buffers.
  Prep prep = nullptr;
  // Runs last, for outcomes the common fields can't express, such as HP, weather or flags.
  Check check = nullptr;
};
// Without a name generator the parameterized tests would be numbered; with it a failing row is
// reported by its own name.
std::string CaseName(const ::testing::TestParamInfo<HookCase>& info) { return info.param.name; }

// The arguments the rules read by position. The heroes' HP results follow from them with 140 as
// full HP: Visitor's 0.25 heals 35, and GhostWinding's 0.1 costs 14. FogAffine's 3.0 is the step
// between the turn ends on which it acts. An ability left out, such as FierceAtmosphere, runs
// without arguments.
const std::map<std::int32_t, std::vector<float>> kArgs = {
    {Ch::Visitor, {0.25f}},        {Ch::GhostWinding, {0.1f}}, {Ch::Static, {0.3f}},
    {Ch::FogAffine, {0.1f, 3.0f}}, {Ch::Lazy, {0.2f}},         {Ch::FierceNinja, {0.5f}},
    {Ch::Trace, {}},
    {Ch::LavaBurn, {0.3f}},        {Ch::DarkSpace, {0.25f}},   {Ch::FountainPower, {0.25f}},
    {Ch::Photosynthesis, {0.0f, 0.25f}}, {Ch::Creator, {0.5f}}, {Ch::ChristmasGift, {0.4f}},
};

// Shared by the suites below, which differ only in the hook they hand to RunCase. The hero plays
// the owner and the enemy plays the other side.
class HookCaseTest : public AbilityHookTest, public ::testing::WithParamInterface<HookCase> {
 protected:
  // Runs the hook under the script and checks the common outcome.
  void RunCase(const std::function<bool(TestCombatant* owner)>& hook) {
    const HookCase& c = GetParam();
    SetArgs(kArgs);
    hero_->SetCurrCharacteristicId(c.ownerAbility);
    enemy_->SetCurrCharacteristicId(c.otherAbility);
    // Must come after the abilities are set, since a prep may act on top of them, and before the
    // script starts, so that its own work takes no scripted draw.
    if (c.prep) c.prep(hero_, enemy_);
    // Adding a buffer or setting up the weather may show lines of its own; clearing here leaves
    // only those of the hook.
    lines_.clear();
    // Lives until the end of the case, so draws made inside the hook come from the script.
    ScriptedDraws draws(c.draws);
    const bool result = hook(hero_);
    // The upper limits asked for are compared, not only the results. This tells a one-in-four pick
    // from a one-in-three pick even when both return the same index.
    EXPECT_EQ(draws.Bounds(), c.bounds);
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

// The result is the hook's own return value, which is true for only some of the abilities that do
// act.
TEST_P(AppearHookTest, RunsTheNewcomersRowThenTheFoesReaction) {
  RunCase([](TestCombatant* owner) { return QVCharacteristicMgr::AppearCharacteristicProc(owner); });
}

// Fields are positional: name, owner's ability, foe's ability, draws, bounds, lines, owner's
// buffers, foe's buffers, result, prep, check. Trailing ones may be left out. Trace draws with
// bound 1 because one foe is on the field, and index 0 is then the only pick. Indecisive draws 1
// out of 2, which raises 2003.
INSTANTIATE_TEST_SUITE_P(
    Rows, AppearHookTest,
    ::testing::Values(
        HookCase{"DrizzleSetsFiveTurnRain", Ch::Drizzle, 0, {}, {}, {"WEATHER_MSG_TIPS2"}, {}, {}, true, nullptr,
                 [](TestCombatant*, TestCombatant*) { EXPECT_EQ(WeatherMgr::CurrentWeather(), WeatherMgr::BWRain); }},
        HookCase{"PrimordialSeaSetsEndlessRainUnreported", Ch::PrimordialSea, 0, {}, {}, {"WEATHER_MSG_TIPS12"}, {}, {},
                 false, nullptr,
                 [](TestCombatant*, TestCombatant*) {
                   // The weather does change, although the hook returns false for this ability.
                   // Drizzle above returns true for its rain.
                   EXPECT_EQ(WeatherMgr::CurrentWeather(), WeatherMgr::BWHeavyRain);
                 }},
        HookCase{"IntimidateLowersTheFoe", Ch::Intimidate, 0, {}, {}, {"BATTLE_DLG_057"}, {}, {{1001, -1}}, true,
                 nullptr,
                 [](TestCombatant*, TestCombatant*) {
                   // The row also has to ask for the next round to be delayed, something neither
                   // the lines nor the buffers would show.
                   EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->GetDelayStartNextRound());
                 }},
        HookCase{"IntimidatePassesOverThousandMegaThunder", Ch::Intimidate, Ch::ThousandMegaThunder, {}, {},
                 {"BATTLE_DLG_057"}, {}, {}, true},
        HookCase{"TraceCopiesTheDrawnFoe", Ch::Trace, Ch::Static, {0}, {1}, {"BATTLE_DLG_066"}, {}, {}, false, nullptr,
                 [](TestCombatant* o, TestCombatant*) {
                   // The copied ability replaces the current one, so queries after this see Static
                   // and no longer Trace.
                   EXPECT_EQ(o->GetCurrCharacteristicId(), Ch::Static);
                   // This flag marks the copy as done; the turn start hook copies nothing once it
                   // is set. Drawing a foe that itself holds Trace must leave it false, as the
                   // next row checks.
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
                   // Turn 2 is the first on which the ability acts; the row before this one leaves
                   // the turn count alone and expects nothing.
                   QVBattleDataMgr::m_staTurnCount = 2;
                   // Below full HP so that the heal can be seen: a quarter of 140 is 35, which
                   // takes 100 to 135.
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

// Follows the disguise through three hooks: entering the field puts it on, the check before a
// skill refuses Transform while it is worn, and damage takes it off.
TEST_F(AbilityHookTest, IllusionWearsTheLastReserveLookUntilDamaged) {
  // The disguise needs a team mate in reserve. With none, as in the row
  // IllusionAloneKeepsItsOwnLook, the flag stays false.
  AddCreature(me_, "reserve", 10, nullptr, false);
  hero_->SetCurrCharacteristicId(Ch::Illusion);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  EXPECT_TRUE(hero_->m_isNewAvatarByIllusion);
  // Checked before the next hook runs, because refusing Transform shows the same key a second
  // time.
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_212"}));
  const auto skill = MakeSkill(QVSkillInfo::Transform, 0, 0, 3);
  // True means the skill is stopped, which depends on both the ability and the disguise flag set
  // above.
  EXPECT_TRUE(QVCharacteristicMgr::PreAttackCharacteristicProc(skill.get(), hero_));
  const auto tackle = MakeSkill(1, 0, 40);
  // An ordinary hit for 10 damage is enough to end the disguise; the holder doesn't have to faint.
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, tackle.get()), hero_, 10, 1);
  EXPECT_FALSE(hero_->m_isNewAvatarByIllusion);
}

// The slowing must not pile up however often either side enters, and must be undone when the
// holder goes.
TEST_F(AbilityHookTest, StrategicBlockadeSlowsOnceUntilTheHolderLeaves) {
  enemy_->SetCurrCharacteristicId(Ch::StrategicBlockade);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  // The holder's own entry comes third and finds the hero already slowed, so the level still falls
  // by one in all.
  QVCharacteristicMgr::AppearCharacteristicProc(enemy_);
  EXPECT_EQ(Buffs(hero_), (BuffSet{{1005, -1}}));
  // The flag on the slowed side is what keeps a later entry from slowing it again.
  EXPECT_TRUE(hero_->m_strategicBlock);
  QVCharacteristicMgr::HandleStrategicBlockadeLevelProc(enemy_);
  // Undoing adds a raise of one beside the earlier drop instead of removing it. The two cancel out
  // in level, yet both stay in the buffer list.
  EXPECT_EQ(Buffs(hero_), (BuffSet{{1005, -1}, {2005, 1}}));
  EXPECT_FALSE(hero_->m_strategicBlock);
}

// With no foe fighting, Intimidate is expected to lower the waiting ones, including those of a
// later wave.
TEST_F(AbilityHookTest, IntimidateWithNoFoeOnTheFieldReachesTheReserve) {
  // The current wave is emptied and marked dead first, so that the two foes added below are the
  // only ones left to reach.
  foe_->m_currWavePool->m_characterList.clear();
  foe_->m_currWavePool->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
  TestCombatant* a = AddCreature(foe_, "a", 5, nullptr, false);
  // Goes into the last wave pool, while the foe before it is given no pool; both must be lowered.
  TestCombatant* b = AddCreature(foe_, "b", 5, foe_->GetWavesPoolList().back().get(), false);
  hero_->SetCurrCharacteristicId(Ch::Intimidate);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  EXPECT_EQ(Buffs(a), (BuffSet{{1001, -1}}));
  EXPECT_EQ(Buffs(b), (BuffSet{{1001, -1}}));
}

// Two holders stand on the same side, so one call has to serve both without raising either of them
// twice.
TEST_F(AbilityHookTest, ForceTractionRaisesEachHolderOnce) {
  TestCombatant* second = AddCreature(foe_, "second", 10, foe_->m_currWavePool);
  enemy_->SetCurrCharacteristicId(Ch::ForceTraction);
  second->SetCurrCharacteristicId(Ch::ForceTraction);
  // One draw per holder, in field order: 1 gives the first 2003, 0 gives the second 2001. The
  // bound is 2 both times.
  ScriptedDraws draws({1, 0});
  // Called for the hero, though the holders that rise are its foes.
  QVCharacteristicMgr::HandleForceTractionCharacteristicProc(hero_);
  EXPECT_EQ(draws.Bounds(), (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{2003, 1}}));
  EXPECT_EQ(Buffs(second), (BuffSet{{2001, 1}}));
  // The buffer names the hero as its creator, not the holder it sits on.
  EXPECT_EQ(enemy_->BufferList()[0]->m_creator, hero_);
}

// A weather ability's row: the weather it starts, its start line, and whether
// the hook reports it.
HookCase WeatherRow(const char* name, std::int32_t ability, std::int32_t weather, const char* line, bool reported) {
  // The lambda keeps its own copy of weather, so the row stays valid after this helper has
  // returned. A hook that reports its weather is expected to return true.
  return HookCase{name, ability, 0, {}, {}, {line}, {}, {}, reported, nullptr,
                  [weather](TestCombatant*, TestCombatant*) { EXPECT_EQ(WeatherMgr::CurrentWeather(), weather); }};
}
// An ability that only announces itself, or only in the given weather.
HookCase SaysRow(const char* name, std::int32_t ability, const char* line, std::int32_t weather = -1) {
  // Left null when no weather is asked for; RunCase skips a null prep.
  Prep prep = nullptr;
  // The default of -1 means that the weather is not touched, so every value from 0 up can be asked
  // for.
  if (weather >= 0) prep = [weather](TestCombatant*, TestCombatant*) { WeatherMgr::SetCurrentWeather(static_cast<WeatherMgr::BattleWeatherType>(weather)); };
  return HookCase{name, ability, 0, {}, {}, {line}, {}, {}, false, prep};
}
Prep Skills(std::vector<std::pair<std::int32_t, float>> skills) {
  // Captures the list by value because the prep runs long after the row was built, when the
  // caller's list is gone.
  return [skills](TestCombatant*, TestCombatant* foe) {
    // Drops the skills the foe got from its card, so the rule sees exactly those listed. An empty
    // list leaves the foe with no skill at all.
    foe->m_activeSkillInfoList.clear();
    for (auto [id, power] : skills) {
      auto skill = std::make_shared<QVSkillInfo>();
      skill->m_id = id;
      skill->m_skillPower = power;
      skill->m_name = "skill" + std::to_string(id);
      foe->m_activeSkillInfoList.push_back(skill);
    }
  };
}

using W = WeatherMgr;
// A second instantiation of the same suite, which needs a prefix other than Rows. Among its
// weather rows only Drought, SandStream and SnowWarning are reported. FierceAtmosphere has no
// argument in kArgs, so its count falls from 7 to 0. ElectricField expects the foe's buffers to be
// empty after it was put to sleep, so the sleep has to be gone. FinalFetter draws 2 out of 8 and
// raises 2003.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, AppearHookTest,
    ::testing::Values(
        WeatherRow("DroughtSetsSunlight", Ch::Drought, W::BWIntenseSunlight, "WEATHER_MSG_TIPS11", true),
        WeatherRow("SandStreamSetsSandstorm", Ch::SandStream, W::BWSandstorm, "WEATHER_MSG_TIPS3", true),
        WeatherRow("SnowWarningSetsHail", Ch::SnowWarning, W::BWHail, "WEATHER_MSG_TIPS5", true),
        WeatherRow("UltimateSeaSetsHeavyRain", Ch::UltimateSea, W::BWHeavyRain, "WEATHER_MSG_TIPS12", false),
        WeatherRow("SuperInvasionSetsHeavyRain", Ch::SuperInvasion, W::BWHeavyRain, "WEATHER_MSG_TIPS12", false),
        WeatherRow("DesolateLandSetsHarshSunlight", Ch::DesolateLand, W::BWExtremelyHarshSunlight,
                   "WEATHER_MSG_TIPS10", false),
        WeatherRow("UltimatePlaceSetsHarshSunlight", Ch::UltimatePlace, W::BWExtremelyHarshSunlight,
                   "WEATHER_MSG_TIPS10", false),
        WeatherRow("EarthBurstSetsHarshSunlight", Ch::EarthBurst, W::BWExtremelyHarshSunlight, "WEATHER_MSG_TIPS10",
                   false),
        WeatherRow("DeltaStreamSetsStrongWinds", Ch::DeltaStream, W::BWStrongWinds, "WEATHER_MSG_TIPS13", false),
        WeatherRow("SkyLordSetsStrongWinds", Ch::SkyLord, W::BWStrongWinds, "WEATHER_MSG_TIPS13", false),
        WeatherRow("SkyThunderSetsStrongWinds", Ch::SkyThunder, W::BWStrongWinds, "WEATHER_MSG_TIPS13", false),
        HookCase{"DownloadRaisesAttackAgainstTheWeakerDefence", Ch::Download, 0, {}, {}, {"BATTLE_DLG_109"},
                 {{2001, 1}}, {}, false,
                 [](TestCombatant*, TestCombatant* f) {
                   // Physical defence 10 is below magical defence 20, so the attack that meets the
                   // weaker one, 2001, rises.
                   f->SetCurrPhysicalDefend(10);
                   f->SetCurrMagicalDefend(20);
                 }},
        HookCase{"DownloadRaisesSpecialAttackOtherwise", Ch::Download, 0, {}, {}, {"BATTLE_DLG_109"}, {{2003, 1}}, {},
                 false,
                 [](TestCombatant*, TestCombatant* f) {
                   // Equal defences count as the other case: 20 is not below 20, so 2003 rises.
                   f->SetCurrPhysicalDefend(20);
                   f->SetCurrMagicalDefend(20);
                 }},
        HookCase{"AnticipationSensesSelfDestruct", Ch::Anticipation, 0, {}, {}, {"BATTLE_DLG_120"}, {}, {}, false,
                 Skills({{400100001, 40}, {QVSkillInfo::SelfDestruct, 200}})},
        HookCase{"AnticipationSensesNothingInAPlainSkill", Ch::Anticipation, 0, {}, {}, {}, {}, {}, false,
                 Skills({{400100001, 40}})},
        HookCase{"ForewarnNamesTheStrongestSkill", Ch::Forewarn, 0, {}, {}, {"BATTLE_DLG_121"}, {}, {}, false,
                 Skills({{400100001, 40}, {400100002, 90}})},
        HookCase{"ForewarnWithoutSkillsSaysNothing", Ch::Forewarn, 0, {}, {}, {}, {}, {}, false, Skills({})},
        HookCase{"FriskFindsNothingOnAnEmptyHandedFoe", Ch::Frisk, 0, {}, {}, {}, {}, {}},
        SaysRow("SwiftSwimInRain", Ch::SwiftSwim, "BATTLE_DLG_093", W::BWRain),
        SaysRow("SwiftSwimInHeavyRain", Ch::SwiftSwim, "BATTLE_DLG_093", W::BWHeavyRain),
        HookCase{"SwiftSwimInTheDryIsSilent", Ch::SwiftSwim, 0, {}, {}, {}, {}, {}},
        SaysRow("ChlorophyllInSunlight", Ch::Chlorophyll, "BATTLE_DLG_094", W::BWIntenseSunlight),
        SaysRow("ChlorophyllInHarshSunlight", Ch::Chlorophyll, "BATTLE_DLG_094", W::BWExtremelyHarshSunlight),
        HookCase{"ChlorophyllInRainIsSilent", Ch::Chlorophyll, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant*, TestCombatant*) { W::SetCurrentWeather(W::BWRain); }},
        SaysRow("FlowerGiftInSunlight", Ch::FlowerGift, "BATTLE_DLG_132", W::BWIntenseSunlight),
        SaysRow("Compoundeyes", Ch::Compoundeyes, "BATTLE_DLG_082"), SaysRow("Pressure", Ch::Pressure, "BATTLE_DLG_067"),
        SaysRow("MagicGuard", Ch::MagicGuard, "BATTLE_DLG_131"), SaysRow("HeavyMetal", Ch::HeavyMetal, "BATTLE_DLG_226"),
        SaysRow("LightMetal", Ch::LightMetal, "BATTLE_DLG_227"), SaysRow("Turboblaze", Ch::Turboblaze, "BATTLE_DLG_220"),
        SaysRow("Teravolt", Ch::Teravolt, "BATTLE_DLG_221"), SaysRow("DarkAura", Ch::DarkAura, "BATTLE_DLG_248"),
        HookCase{"AgainstWindWaitsOutTheFirstTurn", Ch::AgainstWind, 0, {}, {}, {}, {}, {}},
        HookCase{"AgainstWindTradesDefenceForAttack", Ch::AgainstWind, 0, {}, {}, {"BATTLE_DLG_1057"},
                 {{1002, -1}, {2001, 1}}, {}, false,
                 [](TestCombatant*, TestCombatant*) { QVBattleDataMgr::m_staTurnCount = 2; }},
        HookCase{"ElectricFieldWakesTheFoes", Ch::ElectricField, 0, {}, {}, {"BATTLE_DLG_1049"}, {}, {}, false,
                 [](TestCombatant*, TestCombatant* f) { f->AddBufferDynamic(BT::Sleep, -1, f, 1, 0, false, false, 0); }},
        HookCase{"BeyondPotentialOutweighsTheFoesDefences", Ch::BeyondPotential, 0, {}, {}, {"BATTLE_DLG_1050"},
                 {{2005, 2}}, {}, false,
                 [](TestCombatant* o, TestCombatant* f) {
                   // Attacks of 50 meet defences of 49 and 50. Being ahead on one of the two is
                   // enough for the raise of two levels.
                   o->SetCurrPhysicalDamage(50);
                   o->SetCurrMagicalDamage(50);
                   f->SetCurrPhysicalDefend(49);
                   f->SetCurrMagicalDefend(50);
                 }},
        HookCase{"BeyondPotentialMatchedDoesNothing", Ch::BeyondPotential, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant* f) {
                   // With all four values at 50 nothing is ahead of anything, so a tie brings
                   // neither a line nor a raise.
                   o->SetCurrPhysicalDamage(50);
                   o->SetCurrMagicalDamage(50);
                   f->SetCurrPhysicalDefend(50);
                   f->SetCurrMagicalDefend(50);
                 }},
        HookCase{"StrategicBlockadeSlowsTheFoe", Ch::StrategicBlockade, 0, {}, {}, {"BATTLE_DLG_1056"}, {},
                 {{1005, -1}}, false, nullptr,
                 [](TestCombatant*, TestCombatant* f) { EXPECT_TRUE(f->m_strategicBlock); }},
        HookCase{"FierceAtmosphereWithoutItsArgumentCountsNothing", Ch::FierceAtmosphere, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->m_FierceTurnCount = 7; },
                 [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->m_FierceTurnCount, 0); }},
        HookCase{"PolarIceSnowSlowsAFoeOfAnotherType", Ch::PolarIceSnow, 0, {}, {}, {"BATTLE_DLG_1152"}, {},
                 {{1005, -1}}},
        HookCase{"PolarIceSnowHastensIceOnBothSides", Ch::PolarIceSnow, 0, {}, {}, {"BATTLE_DLG_1152"}, {{2005, 1}},
                 {{2005, 1}}, false,
                 [](TestCombatant* o, TestCombatant* f) {
                   // Ice counts in either slot: it is the owner's second element here and the
                   // foe's first. Both then rise in speed, where a foe of another type would be
                   // slowed.
                   o->m_element2 = QVVXElementTypes::E_ICE;
                   f->m_element1 = QVVXElementTypes::E_ICE;
                 }},
        HookCase{"OriginPowerRaisesSpeed", Ch::OriginPower, 0, {}, {}, {"BATTLE_DLG_1155"}, {{2005, 1}}},
        HookCase{"FinalFetterWithNoFaintedMateDoesNothing", Ch::FinalFetter, 0, {}, {}, {}, {}, {}},
        HookCase{"FinalFetterRaisesADrawnStatByTheFainted", Ch::FinalFetter, 0, {2}, {8}, {"BATTLE_DLG_1168"},
                 {{2003, 1}}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->GetPlayerEntity()->AddDeadInfo(o, 1); }},
        HookCase{"SimuARSystemTakesTheTypeBestAgainstTheFoe", Ch::SimuARSystem, 0, {}, {}, {"BATTLE_DLG_1173"}, {}, {},
                 false, nullptr,
                 [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetElement1(), QVVXElementTypes::E_FIGHTING); }},
        HookCase{"SimuARSystemAlreadyOfThatTypeStaysSilent", Ch::SimuARSystem, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) { o->m_element1 = QVVXElementTypes::E_FIGHTING; }},
        HookCase{"ASecondAbilityThatIgnoresEquipmentIsAnnounced", 0, 0, {}, {}, {"BATTLE_DLG_1132"}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) {
                   // The owner's first ability is 0 in this row, so the line can only come from
                   // the second one.
                   o->SetSecondCharacteristicId(Ch::IgnoreEmmEquipment);
                 }}),
    CaseName);

// The fierce count comes from the ability's first argument, truncated.
TEST_F(AbilityHookTest, FierceAtmosphereSetsItsCountFromTheArgument) {
  // 3.7 tells truncating from rounding, which would give 4. The row without an argument, in the
  // table above, expects 0.
  SetArgs({{Ch::FierceAtmosphere, {3.7f}}});
  hero_->SetCurrCharacteristicId(Ch::FierceAtmosphere);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  EXPECT_EQ(hero_->m_FierceTurnCount, 3);
}

// ---- turn start and end ----

class TurnStartHookTest : public HookCaseTest {};
class TurnEndHookTest : public HookCaseTest {};

TEST_P(TurnStartHookTest, RunsTheOwnersRow) {
  // The comma drops whatever the hook returns and yields false, which matches the default result
  // of the rows. What the hook did is judged by lines, buffers and draws.
  RunCase([](TestCombatant* o) { return QVCharacteristicMgr::TurnStartCharacteristicProc(2, false, o), false; });
}
TEST_P(TurnEndHookTest, RunsTheOwnersRow) {
  // Same pattern as for the turn start: the value is always false, so a row that set result to
  // true would fail.
  RunCase([](TestCombatant* o) { return QVCharacteristicMgr::TurnEndProc(2, o), false; });
}

// DarkSpirit's bounds are 4 and then 3 because the second pick is made among the stats still left,
// so drawing 1 twice gives two different ones, 2004 and 2002. ForestPower at the cap uses up its
// draw but shows no line, since the stat it lands on is already at 6. ElectricCharge with 10 HP is
// behind the foe and raises 2002 and 2004.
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

// Moody draws 2 for the raise, draws 2 again for the drop, must draw once more, and lands on 5:
// the third draw is there because both halves may not hit the same stat. DrySkin in the sun costs
// an eighth of 140, which is 17.5 and counts as 17. FogAffine acts at a turn end count of 6, a
// multiple of its argument 3, but not at 4.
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
                   // Both values together describe a holder that has only just entered. The next
                   // row leaves them alone and gets its raise of 2005.
                   o->m_isFirstAppear = true;
                   o->m_battleTurnCount = 1;
                 }},
        HookCase{"SpeedBoostRaisesSpeed", Ch::SpeedBoost, 0, {}, {}, {}, {{2005, 1}}},
        HookCase{"DrySkinUnderHealBlockInRainDoesNothing", Ch::DrySkin, 0, {}, {}, {}, {{BT::HealBlock, 0}}, {}, false,
                 [](TestCombatant* o, TestCombatant*) {
                   // Rain would normally heal this ability's holder, so the block has something to
                   // prevent. No line may appear either.
                   WeatherMgr::SetCurrentWeather(WeatherMgr::BWRain);
                   // Stays in the owner's buffers, which is why the row expects {BT::HealBlock, 0}
                   // and not an empty set.
                   o->AddBufferDynamic(BT::HealBlock, -1, o, 1, 0, false, false, 0);
                 }},
        HookCase{"DrySkinInSunLosesAnEighth", Ch::DrySkin, 0, {}, {}, {"BATTLE_DLG_108"}, {}, {}, false,
                 [](TestCombatant*, TestCombatant*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWIntenseSunlight); },
                 [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetCurrHp(), 140 - 17); }},
        HookCase{"HarvestOutsideSunRestoresOnTheChance", Ch::Harvest, 0, {kPass}, {100}, {"BATTLE_DLG_206"}, {}, {},
                 false,
                 [](TestCombatant* o, TestCombatant*) {
                   // The holder must have a berry to restore; emplace gives it one in its default
                   // state.
                   o->m_autoUseBerries.emplace();
                   // Marks the berry as eaten, and the chance is drawn only then. The row after
                   // this one leaves the flag off and expects no draw. A passed chance has to
                   // clear it again.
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

// Used at turn start and turn end to make heals and losses visible. With the default of -1 the
// weather stays as the fixture left it.
Prep HpAt(std::int64_t hp, std::int32_t weather = -1) {
  return [hp, weather](TestCombatant* o, TestCombatant*) {
    o->SetCurrHp(hp);
    if (weather >= 0) WeatherMgr::SetCurrentWeather(static_cast<WeatherMgr::BattleWeatherType>(weather));
  };
}
// Expects an exact value, so a share that is rounded up instead of down shows as a difference of
// one.
Check HpIs(std::int64_t hp) {
  return [hp](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetCurrHp(), hp); };
}
// Puts buffer 3001 on the owner, with the owner itself as creator. Rows where the cure fails
// therefore expect {3001, 0} to remain, and rows where it works expect an empty set.
Prep Burnt(std::int32_t weather = -1) {
  return [weather](TestCombatant* o, TestCombatant*) {
    o->AddBufferDynamic(3001, -1, o, 1, 0, false, false, 0);
    if (weather >= 0) WeatherMgr::SetCurrentWeather(static_cast<WeatherMgr::BattleWeatherType>(weather));
  };
}

// Several rules choose between two stats on one draw: IceCurtain raises 2005 on kPass and 2007 on
// kFail. LavaBurn instead draws whether it acts at all, so its failed draw leaves no line.
// ElectricCharge with HP no lower than the foe's raises 2001 and 2003. DarkSpace heals 0.25 of
// 140, taking 100 to 135.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, TurnStartHookTest,
    ::testing::Values(
        HookCase{"TraceStillToCopyCopiesNow", Ch::Trace, Ch::Static, {0}, {1}, {"BATTLE_DLG_066"}, {}, {}, false,
                 nullptr, [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetCurrCharacteristicId(), Ch::Static); }},
        HookCase{"DarkSkyRaisesSpeed", Ch::DarkSky, 0, {}, {}, {"BATTLE_DLG_1127_2"}, {{2005, 1}}},
        HookCase{"StaticFieldRaisesEvasion", Ch::StaticField, 0, {}, {}, {"BATTLE_DLG_1169"}, {{2007, 1}}},
        HookCase{"ElectricChargeLevelOnHpRaisesAttacks", Ch::ElectricCharge, 0, {}, {}, {"BATTLE_DLG_1171"},
                 {{2001, 1}, {2003, 1}}},
        HookCase{"MagicExplosionRaisesSpecialAttack", Ch::MagicExplosion, 0, {kFail}, {100}, {"BATTLE_DLG_1111_1"},
                 {{2003, 1}}},
        HookCase{"CrackMourningRaisesAttack", Ch::CrackMourning, 0, {kPass}, {100}, {"BATTLE_DLG_1114_1"}, {{2001, 1}}},
        HookCase{"LavaBurnOnItsChance", Ch::LavaBurn, 0, {kPass}, {100}, {"BATTLE_DLG_295_NEW"}, {{2003, 1}}},
        HookCase{"LavaBurnChanceMissed", Ch::LavaBurn, 0, {kFail}, {100}, {}, {}},
        HookCase{"DragonPowerRaisesTheDrawnAttack", Ch::DragonPower, 0, {kFail}, {100}, {"BATTLE_DLG_1143_1"},
                 {{2003, 1}}},
        HookCase{"IceCurtainRaisesSpeed", Ch::IceCurtain, 0, {kPass}, {100}, {"BATTLE_DLG_1153"}, {{2005, 1}}},
        HookCase{"IceCurtainRaisesEvasion", Ch::IceCurtain, 0, {kFail}, {100}, {"BATTLE_DLG_1153"}, {{2007, 1}}},
        HookCase{"DarkSpaceRaisesAndHeals", Ch::DarkSpace, 0, {}, {}, {"BATTLE_DLG_297"}, {{2001, 1}, {2003, 1}}, {},
                 false, HpAt(100), HpIs(135)}),
    CaseName);

// Shares are cut to whole HP: a sixteenth of 140 is 8.75, so 100 becomes 108, and an eighth is
// 17.5, so 100 becomes 117 or 140 becomes 123. Creator has 0.5 as its share and does nothing at
// exactly 70, only above it. ChristmasGift draws three times: the chance out of 100, then the foe
// out of 1, then the stat out of 5, where 3 means 1004.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, TurnEndHookTest,
    ::testing::Values(
        HookCase{"HydrationInRainCures", Ch::Hydration, 0, {}, {}, {"BATTLE_DLG_112"}, {}, {}, false,
                 Burnt(WeatherMgr::BWRain)},
        HookCase{"HydrationInTheDryKeepsTheBurn", Ch::Hydration, 0, {}, {}, {}, {{3001, 0}}, {}, false, Burnt()},
        HookCase{"ShedSkinOnItsChanceCures", Ch::ShedSkin, 0, {kPass}, {100}, {}, {}, {}, false, Burnt()},
        HookCase{"RainDishHealsASixteenthInRain", Ch::RainDish, 0, {}, {}, {"BATTLE_DLG_086"}, {}, {}, false,
                 HpAt(100, WeatherMgr::BWHeavyRain), HpIs(108)},
        HookCase{"RainDishInTheDryDoesNothing", Ch::RainDish, 0, {}, {}, {}, {}, {}, false, HpAt(100), HpIs(100)},
        HookCase{"IceBodyHealsInHail", Ch::IceBody, 0, {}, {}, {"BATTLE_DLG_125"}, {}, {}, false,
                 HpAt(100, WeatherMgr::BWHail), HpIs(108)},
        HookCase{"DrySkinHealsAnEighthInRain", Ch::DrySkin, 0, {}, {}, {"BATTLE_DLG_107"}, {}, {}, false,
                 HpAt(100, WeatherMgr::BWRain), HpIs(117)},
        HookCase{"SolarPowerCostsAnEighthInSun", Ch::SolarPower, 0, {}, {}, {"BATTLE_DLG_113"}, {}, {}, false,
                 HpAt(140, WeatherMgr::BWExtremelyHarshSunlight), HpIs(123)},
        HookCase{"SpeedBoostCopiedByTraceWaitsTwoTurns", Ch::SpeedBoost, 0, {}, {}, {}, {}, {}, false,
                 [](TestCombatant* o, TestCombatant*) {
                   // An ability gained through Trace follows a waiting rule of its own: on turn 2
                   // it is still held back.
                   o->m_isCharacteristicTraced = true;
                   QVBattleDataMgr::m_staTurnCount = 2;
                 }},
        HookCase{"CreatorAboveItsShareRaisesADrawnStat", Ch::Creator, 0, {1}, {5}, {"BATTLE_DLG_1012"}, {{2002, 1}}},
        HookCase{"CreatorAtItsShareDoesNothing", Ch::Creator, 0, {}, {}, {}, {}, {}, false, HpAt(70)},
        HookCase{"ChristmasGiftLowersADrawnStatOfAFoe", Ch::ChristmasGift, 0, {kPass, 0, 3}, {100, 1, 5},
                 {"BATTLE_DLG_1046"}, {}, {{1004, -1}}},
        HookCase{"ChristmasGiftChanceMissed", Ch::ChristmasGift, 0, {kFail}, {100}, {}, {}, {}},
        HookCase{"GhostDarkfireWeakensFireFoes", Ch::GhostDarkfire, 0, {}, {}, {"BATTLE_DLG_1084_2", "BATTLE_DLG_1084"},
                 {{2005, 1}}, {{1001, -1}}, false,
                 [](TestCombatant*, TestCombatant* f) { f->m_element1 = QVVXElementTypes::E_FIRE; }},
        HookCase{"GhostDarkfireSparesOtherFoes", Ch::GhostDarkfire, 0, {}, {}, {"BATTLE_DLG_1084_2"}, {{2005, 1}}},
        HookCase{"FountainPowerHeals", Ch::FountainPower, 0, {}, {}, {"BATTLE_DLG_1138"}, {}, {}, false, HpAt(100),
                 HpIs(135)},
        HookCase{"PhotosynthesisHealsInSun", Ch::Photosynthesis, 0, {}, {}, {"BATTLE_DLG_1095_3"}, {}, {}, false,
                 HpAt(100, WeatherMgr::BWIntenseSunlight), HpIs(135)},
        HookCase{"PhotosynthesisOutOfSunDoesNothing", Ch::Photosynthesis, 0, {}, {}, {}, {}, {}, false, HpAt(100),
                 HpIs(100)}),
    CaseName);

// ---- around a skill use ----

class PreAttackHookTest : public HookCaseTest {
 public:
  // A prep receives only the two combatants, so the skill to use travels through these statics.
  // They keep their values from one row to the next, so each row has to set all four, which
  // UseSkill does. They are public because UseSkill is a free function.
  static inline std::int32_t s_skillId = 0, s_element = 0, s_class = 1, s_priority = 0;
};

TEST_P(PreAttackHookTest, AnswersWhetherTheSkillFails) {
  RunCase([](TestCombatant* o) {
    // Built inside the hook, after prep has run; built any earlier it would carry the values of
    // the row before.
    auto skill = MakeSkill(s_skillId, s_element, 40, s_class);
    // Set separately, since the call that makes the skill is given no priority.
    skill->m_skillPriority = s_priority;
    return QVCharacteristicMgr::PreAttackCharacteristicProc(skill.get(), o);
  });
}

Prep UseSkill(std::int32_t id, std::int32_t element, std::int32_t classType = 1, std::int32_t priority = 0) {
  // Copies the four values into the closure. The statics are written when the row runs, not when
  // the table is built.
  return [=](TestCombatant*, TestCombatant*) {
    PreAttackHookTest::s_skillId = id;
    PreAttackHookTest::s_element = element;
    PreAttackHookTest::s_class = classType;
    PreAttackHookTest::s_priority = priority;
  };
}

// Result true means that the skill is stopped, so Prankster shows its line and still returns
// false. HeartReader needs a priority above 0, hence the last 1 in its UseSkill. Lazy's draw
// decides alone: kPass stops the skill, kFail lets it go without a line. Protean takes element 9
// even from a status skill, but stays at 0 for Struggle.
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
                   // Called directly because a row has a single prep; the skill has to be set here
                   // along with the HP.
                   UseSkill(1, 2)(o, e);
                   // One HP less than full already brings the share below 1.0, and the notice is
                   // left out.
                   o->SetCurrHp(o->GetCurrHp() - 1);
                 }},
        HookCase{"VitalSpiritRefusesRest", Ch::VitalSpirit, 0, {}, {}, {"BATTLE_DLG_137"}, {}, {}, true,
                 UseSkill(QVSkillInfo::Rest, 13)}),
    CaseName);

Prep Both(Prep a, Prep b) {
  // Keeps copies of both preps and runs them in the order given, so where they touch the same
  // value the second one wins.
  return [a, b](TestCombatant* o, TestCombatant* e) {
    a(o, e);
    b(o, e);
  };
}

// Mostly the other side of the rules above. FierceAtmosphere stops Rest with a count of 2, but not
// when the count was never set. Illusion refuses Transform only while disguised. GaleWings is
// announced at full HP for a flying skill with priority 0. HeartReader lets a skill without
// priority pass in silence.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, PreAttackHookTest,
    ::testing::Values(
        HookCase{"HeartReaderFoeLetsAPlainSkillPass", 0, Ch::HeartReader, {}, {}, {}, {}, {}, false, UseSkill(1, 0)},
        HookCase{"FierceAtmosphereOnTheFieldStopsRest", 0, Ch::FierceAtmosphere, {}, {}, {"BATTLE_DLG_1083_1"}, {}, {},
                 true,
                 Both(UseSkill(QVSkillInfo::Rest, 13), [](TestCombatant*, TestCombatant* e) { e->m_FierceTurnCount = 2; })},
        HookCase{"FierceAtmosphereSpentLetsRestPass", 0, Ch::FierceAtmosphere, {}, {}, {}, {}, {}, false,
                 UseSkill(QVSkillInfo::Rest, 13)},
        HookCase{"TransformFetterTakesTheSkillsType", Ch::TransformFetter, 0, {}, {}, {"BATTLE_DLG_294"}, {}, {}, false,
                 UseSkill(1, 10), [](TestCombatant* o, TestCombatant*) { EXPECT_EQ(o->GetElement1(), 10); }},
        HookCase{"ConcentratedRefusesRest", Ch::Concentrated, 0, {}, {}, {"BATTLE_DLG_1039"}, {}, {}, true,
                 UseSkill(QVSkillInfo::Rest, 13)},
        HookCase{"ElectricFieldFoeStopsRest", 0, Ch::ElectricField, {}, {}, {"BATTLE_DLG_1038_1"}, {}, {}, true,
                 UseSkill(QVSkillInfo::Rest, 13)},
        HookCase{"RestWithNothingAgainstItGoesAhead", 0, 0, {}, {}, {}, {}, {}, false, UseSkill(QVSkillInfo::Rest, 13)},
        HookCase{"DampFoeStopsExplosion", 0, Ch::Damp, {}, {}, {"BATTLE_DLG_056"}, {}, {}, true,
                 UseSkill(QVSkillInfo::Explosion, 0)},
        HookCase{"IllusionInDisguiseRefusesTransform", Ch::Illusion, 0, {}, {}, {"BATTLE_DLG_212"}, {}, {}, true,
                 Both(UseSkill(QVSkillInfo::Transform, 0, 3),
                      [](TestCombatant* o, TestCombatant*) { o->m_isNewAvatarByIllusion = true; })},
        HookCase{"IllusionUndisguisedMayTransform", Ch::Illusion, 0, {}, {}, {}, {}, {}, false,
                 UseSkill(QVSkillInfo::Transform, 0, 3)},
        HookCase{"GaleWingsAtFullHpIsAnnounced", Ch::GaleWings, 0, {}, {}, {"BATTLE_DLG_233"}, {}, {}, false,
                 UseSkill(1, 2)}),
    CaseName);

// After a flying, fairy or psychic skill each Upanishad foe raises one of its
// two stats on a coin; other elements leave them be.
TEST_F(AbilityHookTest, UpanishadFoesRaiseAfterTheirElements) {
  struct AfterCase {
    // The draw matters only in cases that expect a buffer; the others are run with an empty
    // script.
    std::int32_t ability, element, draw;
    BuffSet buffs;
    std::vector<std::string> lines;
  };
  // UpanishadBlock raises 2004 on kPass and 2002 on kFail, and UpanishadDodge raises 2007 on
  // kPass. Element 9 is none of the three that the hook reacts to, so the last case expects
  // neither a buffer nor a line.
  const AfterCase cases[] = {
      {Ch::UpanishadBlock, 13, kPass, {{2004, 1}}, {"BATTLE_DLG_1158"}},
      {Ch::UpanishadBlock, 2, kFail, {{2002, 1}}, {"BATTLE_DLG_1158"}},
      {Ch::UpanishadDodge, 17, kPass, {{2007, 1}}, {"BATTLE_DLG_1159"}},
      {Ch::UpanishadDodge, 9, kPass, {}, {}},
  };
  for (const AfterCase& k : cases) {
    // Names the ability and element in any failure below, since all cases share one test body.
    SCOPED_TRACE(std::to_string(k.ability) + " after element " + std::to_string(k.element));
    // The same foe serves every case, so the raise from the case before has to go first.
    enemy_->ClearAllBuffers();
    lines_.clear();
    enemy_->SetCurrCharacteristicId(k.ability);
    // An empty script for the element that must be ignored, because the hook should return before
    // it tosses a coin.
    ScriptedDraws draws(k.buffs.empty() ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{k.draw});
    // The temporary skill lives until the end of this statement, which is long enough for the call
    // that reads it.
    QVCharacteristicMgr::DoCharacteristicAfterSkillFinished(hero_, MakeSkill(1, k.element, 40).get());
    EXPECT_EQ(Buffs(enemy_), k.buffs);
    EXPECT_EQ(lines_, k.lines);
    EXPECT_TRUE(draws.AllUsed());
  }
}

// Ghostly Thunder arms electric and ghost skills with its two chances; Earth
// Thunder makes a rock skill an easy critical hit once.
TEST_F(AbilityHookTest, ThunderAbilitiesArmTheirSkills) {
  // The buffs are made from records looked up by id. Without those records nothing would be added
  // to the bullets.
  LoadSampleSkills();
  SetArgs({{Ch::GhostlyThunder, {0.3f, 0.2f}}});
  hero_->SetCurrCharacteristicId(Ch::GhostlyThunder);
  // Electric gets the first argument, ghost the second, and element 9 neither. An empty list means
  // that the bullets must stay bare.
  const std::pair<std::int32_t, std::vector<float>> armed[] = {{12, {0.3f}}, {7, {0.2f}}, {9, {}}};
  for (const auto& [element, chances] : armed) {
    // A new skill for each element, since the hook writes into the one it is given and buffs would
    // otherwise add up.
    const auto skill = MakeSkill(1, element, 40);
    QVCharacteristicMgr::PreRealAttackCharacteristicProc(skill.get(), hero_);
    for (const auto& bullet : skill->m_bulletList) {
      // The chances are gathered in list order and compared as a whole, so an extra buff fails as
      // surely as a missing one.
      std::vector<float> got;
      for (const auto& buff : bullet.m_buffInfoList) got.push_back(buff.m_hitRate);
      EXPECT_EQ(got, chances) << "element " << element;
    }
  }
  // Electric as in the first case, but with power 0: the element alone is not enough.
  const auto weak = MakeSkill(1, 12, 0);
  QVCharacteristicMgr::PreRealAttackCharacteristicProc(weak.get(), hero_);
  EXPECT_TRUE(weak->m_bulletList[0].m_buffInfoList.empty());

  hero_->SetCurrCharacteristicId(Ch::EarthThunder);
  const auto rock = MakeSkill(1, 5, 40);
  QVCharacteristicMgr::PreRealAttackCharacteristicProc(rock.get(), hero_);
  // Run twice on the same skill on purpose: mode 12 must be there once, while the line is shown
  // each time.
  QVCharacteristicMgr::PreRealAttackCharacteristicProc(rock.get(), hero_);
  EXPECT_EQ(rock->m_modeList, std::vector<std::int32_t>{12});
  // The list was not cleared since the start, so this also shows that GhostlyThunder adds its
  // buffs without a line.
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_1079_1", "BATTLE_DLG_1079_1"}));
  // The same ability with an element other than rock must leave the mode list empty.
  const auto grass = MakeSkill(1, 11, 40);
  QVCharacteristicMgr::PreRealAttackCharacteristicProc(grass.get(), hero_);
  EXPECT_TRUE(grass->m_modeList.empty());
}

TEST_F(AbilityHookTest, GalvanizeNeedsAnElectricHolderUsingANormalSkill) {
  hero_->SetCurrCharacteristicId(Ch::Galvanize);
  // Only the second element is electric, which shows that either slot satisfies the rule.
  hero_->m_element2 = QVVXElementTypes::E_ELECTRIC;
  hero_->SetCurrUseSkillInfo(MakeSkill(1, 0, 40));
  EXPECT_TRUE(QVCharacteristicMgr::IsTriggerGalvanize(hero_));
  // The holder still qualifies; it is the skill that is now electric instead of normal.
  hero_->SetCurrUseSkillInfo(MakeSkill(1, 12, 40));
  EXPECT_FALSE(QVCharacteristicMgr::IsTriggerGalvanize(hero_));
  // Back to a normal skill, so that the missing element set on the next line is the only reason
  // left to refuse.
  hero_->SetCurrUseSkillInfo(MakeSkill(1, 0, 40));
  hero_->m_element2 = -1;
  EXPECT_FALSE(QVCharacteristicMgr::IsTriggerGalvanize(hero_));
}

// The hook adds buffs to the skill it receives, so repeated uses are safe only if each works on a
// clone and nothing reaches the stored skill.
TEST_F(AbilityHookTest, FierceNinjaChangesOnlyTheCopyOfEachUse) {
  LoadSampleSkills();
  SetArgs(kArgs);
  hero_->SetCurrCharacteristicId(Ch::FierceNinja);
  const auto stored = MakeSkill(1, 16, 40);
  // One index per use, for three different records: 400300003, 400300004 and 400300007.
  ScriptedDraws draws({0, 1, 2});
  for (int use = 0; use < 3; ++use) {
    // Cloned anew in every round. If clones shared their bullets with the stored skill, the second
    // use would find two buffs where one is expected.
    const auto copy = stored->SkillRealClone();
    QVCharacteristicMgr::PreRealAttackCharacteristicProc(copy.get(), hero_);
    // An ASSERT stops the test here; with an empty list the loop below would check nothing and
    // still pass.
    ASSERT_EQ(copy->m_bulletList.size(), 2u);
    for (const auto& bullet : copy->m_bulletList) {
      // Must hold before element 0 is read on the next lines, so it ends the test instead of going
      // on.
      ASSERT_EQ(bullet.m_buffInfoList.size(), 1u) << "use " << use;
      // The chance is FierceNinja's argument in kArgs, whichever record was drawn.
      EXPECT_FLOAT_EQ(bullet.m_buffInfoList[0].m_hitRate, 0.5f);
      EXPECT_EQ(bullet.m_buffInfoList[0].m_targetType, 2);
    }
  }
  for (const auto& bullet : stored->m_bulletList) EXPECT_TRUE(bullet.m_buffInfoList.empty());
  // One draw from 4 per use, not per bullet: two bullets in three uses still make only three
  // draws, so both bullets carry the same record.
  EXPECT_EQ(draws.Bounds(), (std::vector<std::int32_t>{4, 4, 4}));
}

// The same holder and the same skill are asked about twice, with only the kind of battle changed
// in between.
TEST_F(AbilityHookTest, ParentalBondIsRefusedForSpreadSkillsInDoubleBattles) {
  // A skill whose table row aims at every foe.
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  LocalDataProto::QVLocalActiveSkillInfo row;
  // Has to match the id given to MakeSkill below, because the target type is found through the
  // table row.
  row.m_id = 1;
  // The lowest of the refused target types, which run from 3 to 5.
  row.m_skillTargetType = 3;
  table->m_activeSkillList.push_back(row);
  // Must be in place before the first query, which reads the target type in the double battle.
  QVSkillDataMgr::SharedInstance()->UseTables(table, std::make_shared<LocalDataProto::QVCharacterProfile>());
  hero_->SetCurrCharacteristicId(Ch::ParentalBond);
  hero_->SetCurrUseSkillInfo(MakeSkill(1, 0, 40));
  // Target type 3 alone does not refuse it; the type matters only in certain kinds of battle.
  EXPECT_TRUE(QVCharacteristicMgr::IsTriggerParentalBond(hero_));
  QVInstanceItemInfo info;
  info.m_type = QVInstanceType::E_PVE_DOUBLE;
  // The kind of battle is read from here at each query, so the second one sees the change at once.
  store_->m_currInstanceInfo = info;
  EXPECT_FALSE(QVCharacteristicMgr::IsTriggerParentalBond(hero_));
}

TEST_F(AbilityHookTest, InsomniaRefusesRestByHandWithAPopup) {
  // Has to exist before the choice by hand, which asks the window services for a popup.
  testkit::FakeWindowServices windows;
  const std::vector<std::string>& popups = windows.popups;
  hero_->SetCurrCharacteristicId(Ch::Insomnia);
  EXPECT_TRUE(QVCharacteristicMgr::SelectSkillByAutoProc(QVSkillInfo::Rest, hero_));
  // The automatic choice was refused as well, but must not open a window.
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(QVCharacteristicMgr::SelectSkillByManualProc(QVSkillInfo::Rest, hero_));
  // Exactly one popup after both calls, so the choice by hand does not show it twice, although it
  // runs the automatic check inside.
  EXPECT_EQ(popups, (std::vector<std::string>{"BATTLE_DLG_083"}));
  // Another skill is not refused, which shows that the ability blocks Rest and not choosing in
  // general.
  EXPECT_FALSE(QVCharacteristicMgr::SelectSkillByManualProc(1, hero_));
}

// The counterpart of the kPass case in the table above: kFail makes the same ability raise 2005
// where kPass raises 2007.
TEST_F(AbilityHookTest, UpanishadDodgeReactsToAFairySkill) {
  enemy_->SetCurrCharacteristicId(Ch::UpanishadDodge);
  ScriptedDraws draws({kFail});
  const auto skill = MakeSkill(1, 17, 40);
  QVCharacteristicMgr::DoCharacteristicAfterSkillFinished(hero_, skill.get());
  EXPECT_EQ(Buffs(enemy_), (BuffSet{{2005, 1}}));
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_1159"}));
}

TEST_F(AbilityHookTest, QueriesOfTheAbilityFramework) {
  // Only the key NONE gets a text, so the name None below can come from nowhere but the fallback.
  uikit::Localization::Set("en", {{"NONE", "None"}});
  uikit::Localization::set_language("en");
  SetArgs({{Ch::Static, {0.3f}}});
  EXPECT_EQ(QVCharacteristicMgr::GetCharacteristicName(Ch::Static), "ability" + std::to_string(Ch::Static));
  // Damp is not among the abilities passed to SetArgs, so it has no name of its own here.
  EXPECT_EQ(QVCharacteristicMgr::GetCharacteristicName(Ch::Damp), "None");
  // Without an entity the answer is no value at all, which is different from an empty list of
  // abilities.
  EXPECT_FALSE(QVCharacteristicMgr::GetEnemyCharacteristicsInBattle(nullptr).has_value());
  enemy_->SetCurrCharacteristicId(Ch::Damp);
  // Asked for the hero, the list holds the foe's ability and not the hero's own.
  EXPECT_EQ(QVCharacteristicMgr::GetEnemyCharacteristicsInBattle(hero_), (std::vector<std::int32_t>{Ch::Damp}));
  EXPECT_FALSE(QVCharacteristicMgr::IsCharacteristicTracable(Ch::ThousandMegaThunder));
}

}  // namespace
