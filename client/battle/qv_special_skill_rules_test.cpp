// The rules of individual skills on the per-use copy: powers from the battle
// state, doublings, HP and self effects, weather and field, stage swaps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/qv_common_range_entity.h"
#include "client/battle/qv_vx_element.h"

namespace {

using El = QVVXElementTypes;
using S = QVSkillIds;
using W = WeatherMgr;
using Entity = QVCharacterEntity;

// Fixture for rules that rewrite the per-use copy of a skill or act on the battle directly. The
// user is a QVCommonRangeEntity, the type the tests call HandleSpeSkill on, and the target is the
// enemy from the base fixture.
class SpecialRulesTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    user_ = AddCreature<QVCommonRangeEntity>(me_, "user", 10);
    target_ = enemy_;
    user_->SetTargetList(Entity::EntityList{target_});
  }

  // A status-free copy of the skill with the given power, as the volley hands it over.
  static std::shared_ptr<QVSkillInfo> Skill(std::int32_t id, float power = 0) {
    // The hit rate starts at 1, so a rule that changes accuracy shows its factor directly. PP is
    // left at its default, which the Trump Card rows depend on.
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_elementType = El::E_NORMAL;
    skill->m_classType = static_cast<std::int32_t>(QVSkillInfo::ClassType::E_PHYSICAL);
    skill->m_skillPower = power;
    skill->m_hitRate = 1;
    return skill;
  }

  // Adds uses oldest first, and the last one is the use being resolved. A chain of earlier
  // successes is therefore counted from the entry before it.
  void History(std::initializer_list<std::pair<std::int32_t, bool>> uses) {
    for (auto [id, failed] : uses) {
      Entity::UsedSkill u;
      u.UseSkillId = id;
      u.IsFaild = failed;
      user_->m_historySkillList.push_back(u);
    }
  }

  // The rules change the copy in place, so its power is read back after the call.
  float PowerAfterRules(std::int32_t id, float power) {
    auto skill = Skill(id, power);
    user_->HandleSpeSkill(*skill);
    return skill->m_skillPower;
  }

  QVCommonRangeEntity* user_ = nullptr;
  QVCharacterEntity* target_ = nullptr;
};

// One row of the power table. The expected value is the power after the rules, and a null setup
// means the fresh battle is enough.
struct PowerCase {
  const char* name;
  std::int32_t id;
  float power;
  std::function<void(QVCommonRangeEntity* user, QVCharacterEntity* target)> setup;
  float expected;
};

TEST_F(SpecialRulesTest, PowerFromTheBattleState) {
  // For Fury Cutter the last history entry is the current use. One failure, two successes and the
  // current use give 10 doubled twice, 40. Five earlier successes would give 320 but are held at
  // 160.
  const std::int32_t fc = S::FuryCutter;
  const std::vector<PowerCase> cases = {
      {"fury cutter after two successes and a failure", fc, 10,
       [&](auto*, auto*) { History({{fc, true}, {fc, false}, {fc, false}, {fc, false}}); }, 40},
      {"fury cutter after five successes is capped", fc, 10,
       [&](auto*, auto*) { History({{fc, false}, {fc, false}, {fc, false}, {fc, false}, {fc, false}, {fc, false}}); },
       160},
      {"fury cutter as the first use", fc, 10, [&](auto*, auto*) { History({{fc, false}}); }, 10},
      {"rollout is bounded by its turn count and doubled after defense curl", S::Rollout, 30,
       [&](auto* u, auto*) {
         // Three successful Rollouts come before the current one, yet 240 is 30 doubled three
         // times, and one of those doublings belongs to Defense Curl. The turn count of 3
         // therefore limits the chain to two.
         GiveBuffer(u, BT::ContinuousSkill);
         u->FindBuffer(BT::ContinuousSkill)->m_turnCount = 3;
         History({{S::DefenseCurl, false}, {S::Rollout, false}, {S::Rollout, false}, {S::Rollout, false},
                  {S::Rollout, false}});
       },
       240},
      {"trump card with 1 PP left", S::TrumpCard, 0,
       [](auto* u, auto*) {
         // The copy given to the rule is the same in all three Trump Card rows, so the PP must be
         // read from the user's current skill: 1 left gives 80, none gives 200 and 7 gives 40.
         u->m_currUseSkillInfo = Skill(S::TrumpCard);
         u->m_currUseSkillInfo->m_currPPVal = 1;
       },
       80},
      {"trump card with no PP left", S::TrumpCard, 0,
       [](auto* u, auto*) { u->m_currUseSkillInfo = Skill(S::TrumpCard); }, 200},
      {"trump card with plenty of PP", S::TrumpCard, 0,
       [](auto* u, auto*) {
         u->m_currUseSkillInfo = Skill(S::TrumpCard);
         u->m_currUseSkillInfo->m_currPPVal = 7;
       },
       40},
      {"punishment without positive stages", S::Punishment, 100, nullptr, 60},
      {"punishment with three positive stages", S::Punishment, 60,
       [](auto*, auto* t) {
         // Only raised stages count: 2 and 1 add 20 each to a base of 60, making 120, and the
         // lowered defense takes nothing away. The row above passes in 100 and gets 60, so the
         // base does not come from the skill.
         t->AttackLevel(2);
         t->SpeedLevel(1);
         t->DefenseLevel(-3);
       },
       120},
      {"stored power counts accuracy and evasion", S::StoredPower, 20,
       [](auto* u, auto*) {
         // Accuracy and evasion count like other stages here: 20 plus three stages at 20 each is
         // 80.
         u->AccuracyLevelValue(1);
         u->EvasionLevelValue(2);
       },
       80},
      {"echoed voice by its count", S::EchoedVoice, 40, [](auto* u, auto*) { u->m_echoedVoiceCount = 3; }, 120},
      {"electro ball against a faster target", S::ElectroBall, 33, [](auto* u, auto* t) {
         // A starting power of 33 is not one of the rule's own values, so getting it back shows
         // that the slower user left the power alone.
         u->SetSpeed(10);
         t->SetSpeed(30);
       }, 33},
      {"electro ball four times as fast", S::ElectroBall, 33, [](auto* u, auto* t) {
         // 40 against 10 is a ratio of four, which gives 150.
         u->SetSpeed(40);
         t->SetSpeed(10);
       }, 150},
      {"heavy slam as heavy as the target", S::HeavySlam, 1, [](auto* u, auto* t) {
         // A ratio of one is the low end and gives 40; the next row has a ratio of five and gives
         // 120.
         u->SetWeight(10);
         t->SetWeight(10);
       }, 40},
      {"heavy slam five times as heavy", S::HeavySlam, 1, [](auto* u, auto* t) {
         u->SetWeight(50);
         t->SetWeight(10);
       }, 120},
      {"heavy slam against a weightless target keeps its power", S::HeavySlam, 1, [](auto* u, auto* t) {
         // No weight ratio can be formed against zero, so the rule must leave the power at 1.
         u->SetWeight(50);
         t->SetWeight(0);
       }, 1},
      {"wring out at full HP", S::WringOut, 0, nullptr, 121},
      {"spit up by the stockpile", S::SpitUp, 100, [](auto* u, auto*) { u->m_stockpileCount = 2; }, 200},
      {"facade while burnt", S::Facade, 70, [](auto* u, auto*) { GiveBuffer(u, BT::Burn); }, 140},
      {"facade while healthy", S::Facade, 70, nullptr, 70},
      {"hex on a sleeping target", S::Hex, 65, [](auto*, auto* t) { GiveBuffer(t, BT::Sleep); }, 130},
      {"venoshock on a poisoned target", S::Venoshock, 65, [](auto*, auto* t) { GiveBuffer(t, BT::Poison); }, 130},
      {"acrobatics without equipment", S::Acrobatics, 55, nullptr, 110},
      {"acrobatics with equipment", S::Acrobatics, 55,
       [](auto* u, auto*) { u->m_cardInfo->equipments.emplace_back(); }, 55},
      {"weather ball in rain", S::WeatherBall, 50, [](auto*, auto*) { W::SetCurrentWeather(W::BWRain); }, 100},
      {"revenge after a hurt from the target this turn", S::Revenge, 60,
       [](auto* u, auto* t) {
         // The injury counts because its card id is the target's, its round is the current turn
         // and its value is above zero. It doubles 60 to 120.
         Entity::Injury injury;
         injury.CardId = t->m_cardInfo->id;
         injury.Round = QVBattleDataMgr::m_staTurnCount;
         injury.InjuryValue = 12;
         u->InjuryList().push_back(injury);
       },
       120},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Stages, weather, history and buffers would otherwise carry over between rows. The setups get
    // the new user and target as arguments, as the old pointers are gone.
    TearDown();  // a fresh battle per case
    SetUp();
    if (c.setup) c.setup(user_, target_);
    EXPECT_FLOAT_EQ(PowerAfterRules(c.id, c.power), c.expected);
  }
}

// Two effects come from the same condition: the power doubles from 65 to 130, and the hit rate
// goes from 1 to 10, the value Hurricane gets in heavy rain.
TEST_F(SpecialRulesTest, SteamrollerOnAMinimisedTargetAlsoHitsForSure) {
  GiveBuffer(target_, BT::Minimize);
  auto skill = Skill(S::Steamroller, 65);
  user_->HandleSpeSkill(*skill);
  EXPECT_FLOAT_EQ(skill->m_skillPower, 130);
  EXPECT_FLOAT_EQ(skill->m_hitRate, 10);
}

// Starting from a hit rate of 1, sunlight halves it, heavy rain sets it to 10, and no weather
// leaves it as it was.
TEST_F(SpecialRulesTest, HurricaneAccuracyByWeather) {
  for (auto [weather, expected] : std::vector<std::pair<W::BattleWeatherType, float>>{
           {W::BWIntenseSunlight, 0.5f}, {W::BWHeavyRain, 10.0f}, {W::BWNONE, 1.0f}}) {
    W::SetCurrentWeather(weather);
    auto skill = Skill(S::Hurricane, 110);
    user_->HandleSpeSkill(*skill);
    EXPECT_FLOAT_EQ(skill->m_hitRate, expected) << weather;
  }
}

// ---- HP and self effects ----

TEST_F(SpecialRulesTest, SwallowWithoutStockpileHealsNothingButResetsIt) {
  user_->SetCurrHp(50);
  // The stage each counter records is also given to the user by hand, as earlier Stockpile uses
  // would have done. Swallow takes back exactly the recorded stages, so both defenses return to 0.
  user_->m_stockpileDefence = 1;
  user_->m_stockpileSpecDefense = 1;
  user_->DefenseLevel(1);
  user_->SpecDefenseLevel(1);
  user_->HandleSpeSkill(*Skill(S::Swallow));
  EXPECT_EQ(user_->GetCurrHp(), 50);
  EXPECT_EQ(user_->DefenseLevel(), 0);
  EXPECT_EQ(user_->SpecDefenseLevel(), 0);
  EXPECT_EQ(user_->m_stockpileDefence, 0);
  EXPECT_EQ(user_->m_stockpileSpecDefense, 0);
}

// With two stockpiled uses Swallow restores half of full HP, and the ability adds one special
// attack stage. The ability's argument of 1.0 and the passing roll make sure it triggers.
TEST_F(SpecialRulesTest, SwallowTriggersBlessingVoiceBeforeItsGain) {
  SetArgs({{Ch::BlessingVoice, {1.0f}}});
  user_->SetCurrCharacteristicId(Ch::BlessingVoice);
  user_->m_stockpileCount = 2;
  user_->SetCurrHp(10);
  ScriptedDraws draws({kPass});
  user_->HandleSpeSkill(*Skill(S::Swallow));
  EXPECT_EQ(user_->GetCurrHp(), 10 + user_->GetDefaultHp() / 2);
  EXPECT_EQ(user_->SpecAttackLevel(), 1);
  EXPECT_EQ(user_->m_stockpileCount, 0);
  EXPECT_TRUE(draws.AllUsed());
}

TEST_F(SpecialRulesTest, StockpileCountsUpToThreeAndSkipsStagesAtTheTop) {
  // Defense is already at the top, so Stockpile cannot raise it and must not record a stage for
  // it. Otherwise a later Swallow would take away stages that Stockpile never gave. The fourth use
  // adds nothing, so the count and the special defense record stop at 3.
  user_->DefenseLevel(6);
  for (int i = 0; i < 4; ++i) user_->HandleSpeSkill(*Skill(S::Stockpile));
  EXPECT_EQ(user_->m_stockpileCount, 3);
  EXPECT_EQ(user_->m_stockpileDefence, 0);
  EXPECT_EQ(user_->m_stockpileSpecDefense, 3);
}

TEST_F(SpecialRulesTest, CurseByAGhostCostsHalfItsHpOtherwiseStages) {
  const std::int64_t full = user_->GetDefaultHp();
  user_->m_element1 = El::E_GHOST;
  user_->HandleSpeSkill(*Skill(S::Curse));
  // Half is rounded down before it is subtracted, so with an odd total the user keeps the larger
  // part.
  EXPECT_EQ(user_->GetCurrHp(), full - full / 2);
  EXPECT_EQ(user_->AttackLevel(), 0);

  user_->m_element1 = El::E_NORMAL;
  // Full HP is restored first, so the check below shows that the non-ghost form costs no HP and
  // works through stage effects instead.
  user_->SetCurrHp(full);
  user_->HandleSpeSkill(*Skill(S::Curse));
  EXPECT_EQ(user_->GetCurrHp(), full);
  EXPECT_TRUE(user_->IsExistBuffer(BT::DecreaseSpeedLv));
  EXPECT_TRUE(user_->IsExistBuffer(BT::IncreasePhysicalAtkLv));
  EXPECT_TRUE(user_->IsExistBuffer(BT::IncreasePhysicalDefLv));
}

TEST_F(SpecialRulesTest, BellyDrumAndPainSplit) {
  const std::int64_t full = user_->GetDefaultHp();
  user_->HandleSpeSkill(*Skill(S::BellyDrum));
  EXPECT_EQ(user_->GetCurrHp(), full - full / 2);
  EXPECT_EQ(user_->AttackLevel(), 6);

  // The two share 51 HP. Half of that is 25.5, and both end at 25 because the division drops the
  // remainder.
  user_->SetCurrHp(11);
  target_->SetCurrHp(40);
  user_->HandleSpeSkill(*Skill(S::PainSplit));
  EXPECT_EQ(user_->GetCurrHp(), 25);
  EXPECT_EQ(target_->GetCurrHp(), 25);
}

// The block sits on the target, the one who would be healed, and the user's own state plays no
// part. A message is shown in place of the healing.
TEST_F(SpecialRulesTest, HealPulseIsStoppedByHealBlock) {
  target_->SetCurrHp(10);
  GiveBuffer(target_, BT::HealBlock);
  user_->HandleSpeSkill(*Skill(S::HealPulse));
  EXPECT_EQ(target_->GetCurrHp(), 10);
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back(), "BATTLE_DLG_041");
}

// The doll gets the same HP that the user pays, so the two amounts always add up to the user's
// full HP here.
TEST_F(SpecialRulesTest, SubstituteCostsAQuarterAndMakesTheDoll) {
  const std::int64_t full = user_->GetDefaultHp();
  user_->HandleSpeSkill(*Skill(S::Substitute));
  EXPECT_EQ(user_->SubstituteHp(), full / 4);
  EXPECT_EQ(user_->GetCurrHp(), full - full / 4);
}

// ---- weather and field ----

TEST_F(SpecialRulesTest, WeatherSkillsAndDefog) {
  user_->HandleSpeSkill(*Skill(S::RainDance));
  EXPECT_EQ(W::CurrentWeather(), W::BWRain);

  W::SetCurrentWeather(W::BWFog);
  QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
  // The field effects are shared through one instance, so they are initialised before a screen is
  // placed. The screen stands on the target's side, and Defog has to remove it as well as the fog.
  field->Init();
  field->CreateFieldBuffer(target_->GetBattleIndex(), BT::Reflect, 5, 1, target_);
  ASSERT_TRUE(field->IsExistBuffer(BT::Reflect));
  user_->HandleSpeSkill(*Skill(S::Defog));
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
  EXPECT_FALSE(field->IsExistBuffer(BT::Reflect));
}

TEST_F(SpecialRulesTest, DefogEndsTheFogWithoutALineAndTheScreenDropsItsBadge) {
  std::vector<std::int32_t> shown;  // the current weather of each change the screen hears
  // The listener is registered under this fixture as its key and writes into a local vector.
  events::Messenger::AddListener<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(
      QVMacro::WEATHER_CHANGE, this,
      [&shown](std::int32_t current, std::int32_t, std::int32_t, std::int32_t) { shown.push_back(current); });
  ASSERT_TRUE(W::ChangeToWeather(W::BWFog, false, 5));
  ASSERT_EQ(shown, (std::vector<std::int32_t>{W::BWFog}));
  // Drops anything said when the fog began, so the check below sees only what Defog says.
  lines_.clear();

  user_->HandleSpeSkill(*Skill(S::Defog));
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
  // The default weather must be cleared too, not just the current one.
  EXPECT_EQ(W::DafaultWeather(), W::BWNONE);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), W::BWNONE);  // the badge is hidden, not left on the fog
  EXPECT_TRUE(lines_.empty()) << lines_.front();  // no "the fog lifted" line

  // Defog without fog leaves another weather and says nothing of it.
  ASSERT_TRUE(W::ChangeToWeather(W::BWRain, false, 5));
  user_->HandleSpeSkill(*Skill(S::Defog));
  EXPECT_EQ(W::CurrentWeather(), W::BWRain);
  // Must come before the vector goes out of scope, since the listener holds a reference to it.
  events::Messenger::RemoveListener<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(QVMacro::WEATHER_CHANGE, this);
}

// ---- stages, types and abilities ----

TEST_F(SpecialRulesTest, GuardSwapExchangesStagesAndTheirEffects) {
  // Both the stages and their matching effects are set by hand. The swap has to move the two
  // together, or the shown effects would no longer fit the stages.
  user_->SpecDefenseLevel(2);
  GiveBuffer(user_, BT::IncreaseSpecialDefLv);
  target_->SpecDefenseLevel(-1);
  GiveBuffer(target_, BT::DecreaseSpecialDefLv);

  user_->HandleSpeSkill(*Skill(S::GuardSwap));
  EXPECT_EQ(user_->SpecDefenseLevel(), -1);
  EXPECT_EQ(target_->SpecDefenseLevel(), 2);
  EXPECT_TRUE(user_->IsExistBuffer(BT::DecreaseSpecialDefLv));
  EXPECT_FALSE(user_->IsExistBuffer(BT::IncreaseSpecialDefLv));
  EXPECT_TRUE(target_->IsExistBuffer(BT::IncreaseSpecialDefLv));
  EXPECT_FALSE(target_->IsExistBuffer(BT::DecreaseSpecialDefLv));
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back(), "BATTLE_DLG_134");
}

TEST_F(SpecialRulesTest, HeartSwapExchangesEverySwappedStat) {
  user_->AttackLevel(3);
  user_->SpeedLevel(-2);
  target_->EvasionLevelValue(1);
  target_->AccuracyLevelValue(-1);
  user_->HandleSpeSkill(*Skill(S::HeartSwap));
  // Each side starts with changes in different stats, so every value must cross over: 3 and -2 go
  // to the target, and 1 and -1 to the user. The user's own attack and speed return to 0, the
  // target's old values.
  EXPECT_EQ(target_->AttackLevel(), 3);
  EXPECT_EQ(target_->m_speedLevelValue, -2);
  EXPECT_EQ(user_->EvasionLevelValue(), 1);
  EXPECT_EQ(user_->AccuracyLevelValue(), -1);
  EXPECT_EQ(user_->AttackLevel(), 0);
  EXPECT_EQ(user_->m_speedLevelValue, 0);
}

TEST_F(SpecialRulesTest, TopsyTurvyAndSplits) {
  // Stages change sign and keep their size: 2 becomes -2 and -3 becomes 3.
  target_->AttackLevel(2);
  target_->EvasionLevelValue(-3);
  user_->HandleSpeSkill(*Skill(S::TopsyTurvy));
  EXPECT_EQ(target_->AttackLevel(), -2);
  EXPECT_EQ(target_->EvasionLevelValue(), 3);

  // The defenses add up to 31, and both sides get 15, rounded down.
  user_->SetDefaultPhysicalDefend(11);
  target_->SetDefaultPhysicalDefend(20);
  user_->HandleSpeSkill(*Skill(S::GuardSplit));
  EXPECT_EQ(user_->m_currPhysicalDefend, 15);
  EXPECT_EQ(target_->m_currPhysicalDefend, 15);
}

TEST_F(SpecialRulesTest, TrickOrTreatAddsGhostOnlyWhenNotAlreadyGhost) {
  target_->m_element1 = El::E_NORMAL;
  // The second slot is empty, so Ghost can go there. The second use finds Ghost already present
  // and gives a single message instead.
  target_->m_element2 = Entity::kNoElement;
  user_->HandleSpeSkill(*Skill(S::TrickorTreat));
  EXPECT_EQ(target_->GetElement2(), El::E_GHOST);

  lines_.clear();
  user_->HandleSpeSkill(*Skill(S::TrickorTreat));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "BATTLE_DLG_030");
}

TEST_F(SpecialRulesTest, ARuleWithoutATargetIsSkippedNotCrashed) {
  user_->SetTargetList(Entity::EntityList{});
  // With a target, Punishment would reset the power to 60. Getting 100 back shows that the rule
  // was skipped altogether.
  EXPECT_FLOAT_EQ(PowerAfterRules(S::Punishment, 100), 100);
}

}  // namespace
