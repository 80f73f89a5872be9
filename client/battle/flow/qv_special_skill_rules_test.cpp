// The rules of individual skills on the per-use copy: powers from the battle
// state, doublings, HP and self effects, weather and field, stage swaps.

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/state/qv_vx_element.h"

namespace {

using El = QVVXElementTypes;
using S = QVSkillIds;
using W = WeatherMgr;
using Entity = QVCharacterEntity;

// Fixture for rules that rewrite one use of a skill. It places a user on the me_ side with the
// base fixture's enemy as its sole target. A test prepares stages, effects, HP or history, builds
// a fresh skill copy and passes it to HandleSpeSkill. That call takes no target and returns
// nothing used here, so results are read from the copy (power, hit rate), from the two creatures,
// or from shared weather, field and battle data. Two tests run whole tables of cases and rebuild
// the battle for each row, so rows stay independent of order.
class SpecialRulesTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    // The base has to run first, because me_ and enemy_ are read right below.
    AbilityHookTest::SetUp();
    user_ = AddCreature<QVCommonRangeEntity>(me_, "user", 10);
    target_ = enemy_;
    // HandleSpeSkill gets only the skill, so this list is how a rule finds whom it acts on. With
    // an empty list the Punishment rule leaves the power alone, as the last test shows.
    user_->SetTargetList(Entity::EntityList{target_});
  }

  // A status-free copy of the skill with the given power, as the volley hands it over.
  static std::shared_ptr<QVSkillInfo> Skill(std::int32_t id, float power = 0) {
    // Being static, this can be called from the captureless setup lambdas in the tables. The hit
    // rate of 1 is the baseline that the accuracy tests compare with. PP is not set here, and the
    // Trump Card row for no PP left relies on that.
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_elementType = El::E_NORMAL;
    skill->m_classType = static_cast<std::int32_t>(QVSkillInfo::ClassType::E_PHYSICAL);
    skill->m_skillPower = power;
    skill->m_hitRate = 1;
    return skill;
  }

  void History(std::initializer_list<std::pair<std::int32_t, bool>> uses) {
    // Entries are appended in order, so the last one is the newest. The expected powers show that
    // it stands for the use in progress: a lone Fury Cutter entry leaves power 10 at 10. Nothing
    // is cleared, so a second call in the same battle would extend the list.
    for (auto [id, failed] : uses) {
      Entity::UsedSkill u;
      u.UseSkillId = id;
      u.IsFaild = failed;
      user_->m_historySkillList.push_back(u);
    }
  }

  float PowerAfterRules(std::int32_t id, float power) {
    // A new copy for each call keeps a changed power from leaking into the next check. Changes
    // that the rule makes to user_ or target_ do stay.
    auto skill = Skill(id, power);
    user_->HandleSpeSkill(*skill);
    return skill->m_skillPower;
  }

  // Both pointers are set again by SetUp. After a rebuild in a table loop the old values are
  // stale, which is why the rows receive the creatures as arguments when they run instead of
  // storing them.
  QVCommonRangeEntity* user_ = nullptr;
  QVCharacterEntity* target_ = nullptr;
};

// One row of a power table: the copy starts at power, setup shapes the battle, and expected is the
// power after the rules. A row that needs no preparation passes nullptr, which makes an empty
// std::function that the loop tests before calling.
struct PowerCase {
  const char* name;
  std::int32_t id;
  float power;
  std::function<void(QVCommonRangeEntity* user, QVCharacterEntity* target)> setup;
  float expected;
};

// Covers rules that replace, add to or multiply the power. Fury Cutter at 10 with two earlier
// successes doubles twice to 40, and the failed use adds nothing. Five earlier successes would
// give 320 but stop at 160.
TEST_F(SpecialRulesTest, PowerFromTheBattleState) {
  const std::int32_t fc = S::FuryCutter;
  // Lambdas that call History capture by reference and so reach the fixture itself. They run after
  // the rebuild and therefore fill the history of the new user_, not that of the creature alive
  // when the table was built.
  const std::vector<PowerCase> cases = {
      {"fury cutter after two successes and a failure", fc, 10,
       [&](auto*, auto*) { History({{fc, true}, {fc, false}, {fc, false}, {fc, false}}); }, 40},
      {"fury cutter after five successes is capped", fc, 10,
       [&](auto*, auto*) { History({{fc, false}, {fc, false}, {fc, false}, {fc, false}, {fc, false}, {fc, false}}); },
       160},
      {"fury cutter as the first use", fc, 10, [&](auto*, auto*) { History({{fc, false}}); }, 10},
      {"rollout is bounded by its turn count and doubled after defense curl", S::Rollout, 30,
       [&](auto* u, auto*) {
         GiveBuffer(u, BT::ContinuousSkill);
         // The turn count limits the doublings. The history holds three Rollouts before the
         // current one, but a count of 3 allows two: 30 becomes 120, and Defense Curl doubles that
         // to 240. Without the limit the result would be 480.
         u->FindBuffer(BT::ContinuousSkill)->m_turnCount = 3;
         History({{S::DefenseCurl, false}, {S::Rollout, false}, {S::Rollout, false}, {S::Rollout, false},
                  {S::Rollout, false}});
       },
       240},
      {"trump card with 1 PP left", S::TrumpCard, 0,
       [](auto* u, auto*) {
         // The PP is read from the user's current skill, not from the copy handed to the rule. The
         // copy is alike in all three Trump Card rows, yet 1 PP gives 80, none gives 200 and 7
         // gives 40.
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
         // Only raised stages count, at 20 each: 2 + 1 = 3 gives 60 + 60 = 120, and the lowered
         // defense takes nothing away. With no raised stage the rule sets 60 outright, even when
         // the copy came in with 100.
         t->AttackLevel(2);
         t->SpeedLevel(1);
         t->DefenseLevel(-3);
       },
       120},
      {"stored power counts accuracy and evasion", S::StoredPower, 20,
       [](auto* u, auto*) {
         // Accuracy and evasion stages add 20 each, like the others: 20 + 3 * 20 = 80.
         u->AccuracyLevelValue(1);
         u->EvasionLevelValue(2);
       },
       80},
      {"echoed voice by its count", S::EchoedVoice, 40, [](auto* u, auto*) { u->m_echoedVoiceCount = 3; }, 120},
      {"electro ball against a faster target", S::ElectroBall, 33, [](auto* u, auto* t) {
         // A slower user keeps the power it came with, here 33. The speed steps start at equal
         // speed, which the second table checks.
         u->SetSpeed(10);
         t->SetSpeed(30);
       }, 33},
      {"electro ball four times as fast", S::ElectroBall, 33, [](auto* u, auto* t) {
         u->SetSpeed(40);
         t->SetSpeed(10);
       }, 150},
      {"heavy slam as heavy as the target", S::HeavySlam, 1, [](auto* u, auto* t) {
         // The power follows the weight ratio in steps of 20: an equal weight gives 40, twice 60,
         // three times 80, four times 100 and five times 120. The rows for these steps are split
         // between the two tables.
         u->SetWeight(10);
         t->SetWeight(10);
       }, 40},
      {"heavy slam five times as heavy", S::HeavySlam, 1, [](auto* u, auto* t) {
         u->SetWeight(50);
         t->SetWeight(10);
       }, 120},
      {"heavy slam against a weightless target keeps its power", S::HeavySlam, 1, [](auto* u, auto* t) {
         u->SetWeight(50);
         // A weight of zero allows no ratio, so the rule has to step aside and leave the power at
         // 1.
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
         Entity::Injury injury;
         // The rule looks for a hurt dealt by the target, matched by card id. The second table
         // repeats this with a different id and expects no doubling.
         injury.CardId = t->m_cardInfo->id;
         injury.Round = QVBattleDataMgr::m_staTurnCount;
         injury.InjuryValue = 12;
         u->InjuryList().push_back(injury);
       },
       120},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once before the body and will call TearDown once
    // after it. Tearing down first and setting up second keeps the pairs matched and leaves a live
    // battle for the final TearDown.
    TearDown();  // a fresh battle per case
    SetUp();
    // This must come after SetUp, since user_ and target_ point to new creatures by then. Calling
    // an empty std::function would throw, hence the test.
    if (c.setup) c.setup(user_, target_);
    EXPECT_FLOAT_EQ(PowerAfterRules(c.id, c.power), c.expected);
  }
}

// A single rule changes two fields of the copy here: the power doubles from 65 to 130, and the hit
// rate rises from the baseline 1 to 10, far above an ordinary chance.
TEST_F(SpecialRulesTest, SteamrollerOnAMinimisedTargetAlsoHitsForSure) {
  GiveBuffer(target_, BT::Minimize);
  auto skill = Skill(S::Steamroller, 65);
  user_->HandleSpeSkill(*skill);
  EXPECT_FLOAT_EQ(skill->m_skillPower, 130);
  EXPECT_FLOAT_EQ(skill->m_hitRate, 10);
}

// The baseline hit rate of 1 is halved by intense sunlight, raised to 10 by heavy rain and left
// alone without weather.
TEST_F(SpecialRulesTest, HurricaneAccuracyByWeather) {
  for (auto [weather, expected] : std::vector<std::pair<W::BattleWeatherType, float>>{
           {W::BWIntenseSunlight, 0.5f}, {W::BWHeavyRain, 10.0f}, {W::BWNONE, 1.0f}}) {
    W::SetCurrentWeather(weather);
    // The copy is built inside the loop because the rule writes to m_hitRate. A reused copy would
    // carry the result of one weather into the next.
    auto skill = Skill(S::Hurricane, 110);
    user_->HandleSpeSkill(*skill);
    EXPECT_FLOAT_EQ(skill->m_hitRate, expected) << weather;
  }
}

// ---- HP and self effects ----

TEST_F(SpecialRulesTest, SwallowWithoutStockpileHealsNothingButResetsIt) {
  // m_stockpileCount is left untouched, so there is nothing to heal with and HP stays at 50. The
  // recorded gains of 1 are still taken off the matching stages, 1 - 1 = 0, and the records are
  // then cleared.
  user_->SetCurrHp(50);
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

// With a stockpile of two, Swallow heals half of the default HP and empties the count. The ability
// held by the user adds one special attack stage during the same call.
TEST_F(SpecialRulesTest, SwallowTriggersBlessingVoiceBeforeItsGain) {
  SetArgs({{Ch::BlessingVoice, {1.0f}}});
  user_->SetCurrCharacteristicId(Ch::BlessingVoice);
  user_->m_stockpileCount = 2;
  // Starting low leaves room for the heal, so the expected sum is not cut off at the maximum.
  user_->SetCurrHp(10);
  // Exactly one draw is scripted, and AllUsed below confirms that the call consumed it. The stage
  // gain therefore rests on a draw that passed, not on a skipped roll.
  ScriptedDraws draws({kPass});
  user_->HandleSpeSkill(*Skill(S::Swallow));
  EXPECT_EQ(user_->GetCurrHp(), 10 + user_->GetDefaultHp() / 2);
  EXPECT_EQ(user_->SpecAttackLevel(), 1);
  EXPECT_EQ(user_->m_stockpileCount, 0);
  EXPECT_TRUE(draws.AllUsed());
}

// The gained stages are recorded apart from the count, so that Swallow can take back just what
// Stockpile gave. Defense is already at 6 and records 0, while special defense records 3. The
// fourth use changes neither the count nor the records.
TEST_F(SpecialRulesTest, StockpileCountsUpToThreeAndSkipsStagesAtTheTop) {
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
  // The cost is half rounded down, so an odd maximum leaves the larger part: with 101 HP the cost
  // is 50 and 51 remain. The untouched attack stage shows that the stage branch did not run as
  // well.
  EXPECT_EQ(user_->GetCurrHp(), full - full / 2);
  EXPECT_EQ(user_->AttackLevel(), 0);

  user_->m_element1 = El::E_NORMAL;
  // HP is restored so that the next check sees only what the non-Ghost branch does, which is to
  // add three stage effects and cost no HP.
  user_->SetCurrHp(full);
  user_->HandleSpeSkill(*Skill(S::Curse));
  EXPECT_EQ(user_->GetCurrHp(), full);
  EXPECT_TRUE(user_->IsExistBuffer(BT::DecreaseSpeedLv));
  EXPECT_TRUE(user_->IsExistBuffer(BT::IncreasePhysicalAtkLv));
  EXPECT_TRUE(user_->IsExistBuffer(BT::IncreasePhysicalDefLv));
}

// Belly Drum pays half of the default HP, rounded down, and brings attack to the top stage of 6.
// Pain Split then gives both sides the average of their current HP.
TEST_F(SpecialRulesTest, BellyDrumAndPainSplit) {
  const std::int64_t full = user_->GetDefaultHp();
  user_->HandleSpeSkill(*Skill(S::BellyDrum));
  EXPECT_EQ(user_->GetCurrHp(), full - full / 2);
  EXPECT_EQ(user_->AttackLevel(), 6);

  // An odd sum shows the rounding: 11 + 40 = 51, and each side ends at 25, so one point is lost.
  user_->SetCurrHp(11);
  target_->SetCurrHp(40);
  user_->HandleSpeSkill(*Skill(S::PainSplit));
  EXPECT_EQ(user_->GetCurrHp(), 25);
  EXPECT_EQ(target_->GetCurrHp(), 25);
}

TEST_F(SpecialRulesTest, HealPulseIsStoppedByHealBlock) {
  target_->SetCurrHp(10);
  GiveBuffer(target_, BT::HealBlock);
  user_->HandleSpeSkill(*Skill(S::HealPulse));
  EXPECT_EQ(target_->GetCurrHp(), 10);
  // Calling back() on an empty vector is undefined, so the test stops here if no line was spoken.
  // The same guard stands before the other checks of a last line.
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back(), "BATTLE_DLG_041");
}

// The same rounded-down quarter is paid by the user and given to the doll. With 101 HP that is 25
// for the doll and 76 left for the user.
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

  // The fog is set directly here, since only the end state matters. The next test goes through
  // ChangeToWeather because it also listens for the change event.
  W::SetCurrentWeather(W::BWFog);
  QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
  // The manager is reached through a shared instance and not owned by the fixture, so it is
  // initialised before this test adds its effect.
  field->Init();
  field->CreateFieldBuffer(target_->GetBattleIndex(), BT::Reflect, 5, 1, target_);
  // Confirms that the screen really stands, so that its absence further down can only come from
  // Defog.
  ASSERT_TRUE(field->IsExistBuffer(BT::Reflect));
  user_->HandleSpeSkill(*Skill(S::Defog));
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
  EXPECT_FALSE(field->IsExistBuffer(BT::Reflect));
}

TEST_F(SpecialRulesTest, DefogEndsTheFogWithoutALineAndTheScreenDropsItsBadge) {
  std::vector<std::int32_t> shown;  // the current weather of each change the screen hears
  // The fixture serves as the owner under which the listener is registered, and the lambda keeps
  // the first of the four event arguments. The removal at the end has to name the same event,
  // owner and argument types.
  events::Messenger::AddListener<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(
      QVMacro::WEATHER_CHANGE, this,
      [&shown](std::int32_t current, std::int32_t, std::int32_t, std::int32_t) { shown.push_back(current); });
  ASSERT_TRUE(W::ChangeToWeather(W::BWFog, false, 5));
  ASSERT_EQ(shown, (std::vector<std::int32_t>{W::BWFog}));
  // Drops whatever the arrival of the fog said, so that any line found later belongs to Defog.
  lines_.clear();

  user_->HandleSpeSkill(*Skill(S::Defog));
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
  // Current and default weather are separate values, and both have to be cleared.
  EXPECT_EQ(W::DafaultWeather(), W::BWNONE);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), W::BWNONE);  // the badge is hidden, not left on the fog
  // The streamed front() is evaluated only when the check fails, and then lines_ holds at least
  // one entry.
  EXPECT_TRUE(lines_.empty()) << lines_.front();  // no "the fog lifted" line

  // Defog without fog leaves another weather and says nothing of it.
  ASSERT_TRUE(W::ChangeToWeather(W::BWRain, false, 5));
  // Rain stays because Defog ends fog and no other weather.
  user_->HandleSpeSkill(*Skill(S::Defog));
  EXPECT_EQ(W::CurrentWeather(), W::BWRain);
  events::Messenger::RemoveListener<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(QVMacro::WEATHER_CHANGE, this);
}

// ---- stages, types and abilities ----

TEST_F(SpecialRulesTest, GuardSwapExchangesStagesAndTheirEffects) {
  // A stage number and the effect that shows it are separate state, so both are prepared on each
  // side. The swap has to exchange the numbers 2 and -1 and also remove the old effect on each
  // side, or a creature would show a raise and a drop at once.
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

// Each side starts with changes to different stats, so the exchange is seen in both directions.
// The user's own attack and speed must end at 0, which shows a real swap rather than a copy or a
// sum.
TEST_F(SpecialRulesTest, HeartSwapExchangesEverySwappedStat) {
  user_->AttackLevel(3);
  user_->SpeedLevel(-2);
  target_->EvasionLevelValue(1);
  target_->AccuracyLevelValue(-1);
  user_->HandleSpeSkill(*Skill(S::HeartSwap));
  EXPECT_EQ(target_->AttackLevel(), 3);
  EXPECT_EQ(target_->m_speedLevelValue, -2);
  EXPECT_EQ(user_->EvasionLevelValue(), 1);
  EXPECT_EQ(user_->AccuracyLevelValue(), -1);
  EXPECT_EQ(user_->AttackLevel(), 0);
  EXPECT_EQ(user_->m_speedLevelValue, 0);
}

// Topsy-Turvy flips the sign of the target's stages, 2 to -2 and -3 to 3. Guard Split averages the
// defense values instead and leaves stages out of it.
TEST_F(SpecialRulesTest, TopsyTurvyAndSplits) {
  target_->AttackLevel(2);
  target_->EvasionLevelValue(-3);
  user_->HandleSpeSkill(*Skill(S::TopsyTurvy));
  EXPECT_EQ(target_->AttackLevel(), -2);
  EXPECT_EQ(target_->EvasionLevelValue(), 3);

  // The default defenses are set and the current ones are checked: 11 + 20 = 31, halved and
  // rounded down to 15 for both.
  user_->SetDefaultPhysicalDefend(11);
  target_->SetDefaultPhysicalDefend(20);
  user_->HandleSpeSkill(*Skill(S::GuardSplit));
  EXPECT_EQ(user_->m_currPhysicalDefend, 15);
  EXPECT_EQ(target_->m_currPhysicalDefend, 15);
}

TEST_F(SpecialRulesTest, TrickOrTreatAddsGhostOnlyWhenNotAlreadyGhost) {
  // The second slot is emptied so that the first use has room for Ghost. The second use then finds
  // Ghost already there and answers with a single line.
  target_->m_element1 = El::E_NORMAL;
  target_->m_element2 = Entity::kNoElement;
  user_->HandleSpeSkill(*Skill(S::TrickorTreat));
  EXPECT_EQ(target_->GetElement2(), El::E_GHOST);

  lines_.clear();
  user_->HandleSpeSkill(*Skill(S::TrickorTreat));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "BATTLE_DLG_030");
}

// Every power and doubling row the first table leaves out, one case or two a row.
TEST_F(SpecialRulesTest, EveryOtherPowerAndDoublingRow) {
  // These rows fill in steps, limits and refusals. HP rules scale with the share left: 120 * 0.5 +
  // 1 = 61 for Crush Grip and 150 * 0.5 = 75 for Eruption. Caps cut the finished sum: 150 + 6 * 20
  // = 270 becomes 200 for Punishment, 800 + 120 = 920 becomes 860 for Stored Power, and 40 * 9 =
  // 360 becomes 200 for Echoed Voice.
  const std::vector<PowerCase> cases = {
      {"flail at a sliver of HP", S::Flail, 1, [](auto* u, auto*) { u->SetCurrHp(2); }, 200},
      {"reversal at full HP", S::Reversal, 1, nullptr, 20},
      {"magnitude drawn at 70 of 100", S::Magnitude, 1, nullptr, 90},
      {"beat up with two creatures left on the side", S::BeatUp, 10, nullptr, 20},
      {"eruption at half HP", S::Eruption, 150, [](auto* u, auto*) { u->SetCurrHp(u->GetDefaultHp() / 2); }, 75},
      {"water spout at a quarter HP", S::WaterSpout, 100,
       [](auto* u, auto*) { u->SetCurrHp(u->GetDefaultHp() / 4); }, 25},
      {"crush grip on a half-HP target", S::CrushGrip, 0,
       [](auto*, auto* t) { t->SetCurrHp(t->GetDefaultHp() / 2); }, 61},
      {"punishment is capped at 200", S::Punishment, 150, [](auto*, auto* t) { t->AttackLevel(6); }, 200},
      {"stored power is capped at 860", S::StoredPower, 800, [](auto* u, auto*) { u->AttackLevel(6); }, 860},
      {"echoed voice is capped at 200", S::EchoedVoice, 40, [](auto* u, auto*) { u->m_echoedVoiceCount = 9; }, 200},
      {"rollout is clamped at 960", S::Rollout, 500,
       [&](auto* u, auto*) {
         GiveBuffer(u, BT::ContinuousSkill);
         // The turn count of 5 is high enough not to limit anything here. One earlier Rollout
         // doubles 500 to 1000, and the upper bound brings that down to 960.
         u->FindBuffer(BT::ContinuousSkill)->m_turnCount = 5;
         History({{S::Rollout, false}, {S::Rollout, false}});
       },
       960},
      {"heat crash three times as heavy", S::HeatCrash, 1, [](auto* u, auto* t) {
         u->SetWeight(30);
         t->SetWeight(10);
       }, 80},
      {"heavy slam twice as heavy", S::HeavySlam, 1, [](auto* u, auto* t) {
         u->SetWeight(20);
         t->SetWeight(10);
       }, 60},
      {"heavy slam four times as heavy", S::HeavySlam, 1, [](auto* u, auto* t) {
         u->SetWeight(40);
         t->SetWeight(10);
       }, 100},
      {"electro ball as fast", S::ElectroBall, 33, [](auto* u, auto* t) {
         u->SetSpeed(10);
         t->SetSpeed(10);
       }, 60},
      {"electro ball twice as fast", S::ElectroBall, 33, [](auto* u, auto* t) {
         // A ratio between two steps takes the lower one: 25 / 10 = 2.5 counts as twice as fast
         // and gives 80.
         u->SetSpeed(25);
         t->SetSpeed(10);
       }, 80},
      {"electro ball three times as fast", S::ElectroBall, 33, [](auto* u, auto* t) {
         // Exactly three times as fast, 39 / 13 = 3, already belongs to the higher step of 120.
         u->SetSpeed(39);
         t->SetSpeed(13);
       }, 120},
      {"knock off on a target with nothing held", S::KnockOff, 60, nullptr, 90},
      {"knock off on a target holding an item", S::KnockOff, 60,
       [](auto*, auto* t) { static_cast<TestCombatant*>(t)->HoldItemOfKind(10); }, 60},
      {"knock off on a target already knocked off", S::KnockOff, 60,
       [](auto*, auto* t) { GiveBuffer(t, BT::KnockOff); }, 60},
      {"smelling salts on a paralysed target", S::SmellingSalts, 70,
       [](auto*, auto* t) { GiveBuffer(t, BT::Paralysis); }, 140},
      {"smelling salts on a healthy target", S::SmellingSalts, 70, nullptr, 70},
      {"avalanche after a hurt from the target this turn", S::Avalanche, 60,
       [](auto* u, auto* t) {
         Entity::Injury injury;
         injury.CardId = t->m_cardInfo->id;
         injury.Round = QVBattleDataMgr::m_staTurnCount;
         injury.InjuryValue = 5;
         u->InjuryList().push_back(injury);
       },
       120},
      {"revenge after a hurt from someone else", S::Revenge, 60,
       [](auto* u, auto* t) {
         Entity::Injury injury;
         // An id that differs from the target's makes this somebody else's hit, so the power stays
         // at 60 even though the hurt happened this turn.
         injury.CardId = t->m_cardInfo->id + 1;
         injury.Round = QVBattleDataMgr::m_staTurnCount;
         injury.InjuryValue = 5;
         u->InjuryList().push_back(injury);
       },
       60},
      {"weather ball without weather", S::WeatherBall, 50, nullptr, 50},
      {"hex on a healthy target", S::Hex, 65, nullptr, 65},
      {"retaliate after a fall on the side last turn", S::Retaliate, 70,
       [&](auto*, auto*) { me_->m_deadInfoList.push_back({hero_, QVBattleDataMgr::m_staTurnCount - 1}); }, 140},
      {"retaliate after a fall this turn only", S::Retaliate, 70,
       [&](auto*, auto*) { me_->m_deadInfoList.push_back({hero_, QVBattleDataMgr::m_staTurnCount}); }, 70},
      {"fusion flare after fusion bolt", S::FusionFlare, 100,
       [&](auto*, auto*) { History({{S::FusionBolt, false}, {S::FusionFlare, false}}); }, 200},
      {"fusion bolt after a failed fusion flare", S::FusionBolt, 100,
       [&](auto*, auto*) { History({{S::FusionFlare, true}, {S::FusionBolt, false}}); }, 100},
      {"fusion bolt after fusion flare", S::FusionBolt, 100,
       [&](auto*, auto*) { History({{S::FusionFlare, false}, {S::FusionBolt, false}}); }, 200},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.setup) c.setup(user_, target_);
    // The script is optional so that only the Magnitude row replaces the random draws. It is
    // declared outside the if so that it is still alive when the rule draws 70 and turns it into
    // power 90.
    std::optional<ScriptedDraws> draws;
    if (c.id == S::Magnitude) draws.emplace(std::vector<std::int32_t>{70});
    EXPECT_FLOAT_EQ(PowerAfterRules(c.id, c.power), c.expected);
  }
}

// One row for rules that change the battle rather than the power. As in PowerCase, setup may be
// nullptr, but check is called without a test and must be given. Its lines argument holds only
// what was said while the skill ran.
struct EffectCase {
  const char* name;
  std::int32_t id;
  std::function<void(QVCommonRangeEntity* user, QVCharacterEntity* target)> setup;
  std::function<void(QVCommonRangeEntity* user, QVCharacterEntity* target, const std::vector<std::string>& lines)>
      check;
};

// The HP, self, weather, field, stage, type and ability rows, one case or two a row.
TEST_F(SpecialRulesTest, EveryEffectRow) {
  using Lines = const std::vector<std::string>&;
  // Declared before the table because several rows capture it by reference. It lives as long as
  // the function, so those rows can still use it in the loop.
  const auto has = [](const QVCharacterEntity* c, std::int32_t type) { return c->IsExistBuffer(type); };
  const std::vector<EffectCase> cases = {
      {"self-destruct faints the user", S::SelfDestruct, nullptr,
       [](auto* u, auto*, Lines) { EXPECT_EQ(u->GetCurrHp(), 0); }},
      {"explosion faints the user", S::Explosion, nullptr, [](auto* u, auto*, Lines) { EXPECT_EQ(u->GetCurrHp(), 0); }},
      {"rest heals in full", S::Rest, [](auto* u, auto*) { u->SetCurrHp(1); },
       [](auto* u, auto*, Lines) { EXPECT_EQ(u->GetCurrHp(), u->GetDefaultHp()); }},
      {"shadow spread heals half", S::ShadowSpread, [](auto* u, auto*) { u->SetCurrHp(10); },
       [](auto* u, auto*, Lines) { EXPECT_EQ(u->GetCurrHp(), 10 + u->GetDefaultHp() / 2); }},
      {"cure heart heals six tenths", S::CureHeart, [](auto* u, auto*) { u->SetCurrHp(10); },
       [](auto* u, auto*, Lines) {
         // The cast drops the fraction: with a default HP of 101 the gain is 60, not 60.6.
         EXPECT_EQ(u->GetCurrHp(), 10 + static_cast<std::int64_t>(u->GetDefaultHp() * 0.6));
       }},
      {"heal pulse heals the target by half", S::HealPulse, [](auto*, auto* t) { t->SetCurrHp(10); },
       [](auto*, auto* t, Lines) { EXPECT_EQ(t->GetCurrHp(), 10 + t->GetDefaultHp() / 2); }},
      {"heal pulse with mega launcher heals three quarters", S::HealPulse,
       [](auto* u, auto* t) {
         u->SetCurrCharacteristicId(Ch::MegaLauncher);
         t->SetCurrHp(10);
       },
       [](auto*, auto* t, Lines lines) {
         // Multiplying before dividing keeps the rounding to one step: 103 * 3 / 4 gives 77, while
         // 103 / 4 * 3 would give 75.
         EXPECT_EQ(t->GetCurrHp(), 10 + t->GetDefaultHp() * 3 / 4);
         EXPECT_NE(std::find(lines.begin(), lines.end(), "BATTLE_DLG_237"), lines.end());
       }},
      {"transform takes the target's elements and ability", S::Transform,
       [](auto*, auto* t) {
         // The target gets an element and an ability of its own here, so finding them on the user
         // afterwards means that they were copied.
         t->m_element1 = El::E_FIRE;
         t->SetCurrCharacteristicId(Ch::MegaLauncher);
       },
       [](auto* u, auto*, Lines) {
         EXPECT_TRUE(u->m_isTransform);
         EXPECT_EQ(u->GetElement1(), El::E_FIRE);
         EXPECT_EQ(u->GetCurrCharacteristicId(), Ch::MegaLauncher);
       }},
      {"king shield marks the user", S::KingShield, nullptr,
       [](auto* u, auto*, Lines) { EXPECT_TRUE(u->m_isUseKingShield); }},
      {"spiky shield marks the user", S::SpikyShield, nullptr,
       [](auto* u, auto*, Lines) { EXPECT_TRUE(u->m_isUseSpikyShield); }},
      {"sunny day", S::SunnyDay, nullptr,
       [](auto*, auto*, Lines) { EXPECT_EQ(W::CurrentWeather(), W::BWIntenseSunlight); }},
      {"sandstorm", S::Sandstorm, nullptr, [](auto*, auto*, Lines) { EXPECT_EQ(W::CurrentWeather(), W::BWSandstorm); }},
      {"hail", S::Hail, nullptr, [](auto*, auto*, Lines) { EXPECT_EQ(W::CurrentWeather(), W::BWHail); }},
      {"defog clears every listed field effect on both sides", S::Defog,
       [](auto* u, auto* t) {
         QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
         field->Init();
         for (std::int32_t type : {BT::Mist, BT::LightScreen, BT::Reflect, BT::Safeguard, BT::Spikes, BT::ToxicSpikes,
                                   BT::StealthRock, BT::StickyWeb}) {
           // Every type is laid once under each battle index, since Defog has to clear both sides.
           // The check then asks without an index and expects no effect of the type to be found.
           field->CreateFieldBuffer(t->GetBattleIndex(), type, 5, 1, t);
           field->CreateFieldBuffer(u->GetBattleIndex(), type, 5, 1, u);
         }
       },
       [](auto*, auto*, Lines) {
         for (std::int32_t type : {BT::Mist, BT::LightScreen, BT::Reflect, BT::Safeguard, BT::Spikes, BT::ToxicSpikes,
                                   BT::StealthRock, BT::StickyWeb})
           EXPECT_FALSE(QVFieldBufferMgr::Instance()->IsExistBuffer(type)) << type;
       }},
      {"brick break breaks the target side's screens only", S::BrickBreak,
       [](auto* u, auto* t) {
         QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
         field->Init();
         field->CreateFieldBuffer(t->GetBattleIndex(), BT::Reflect, 5, 1, t);
         field->CreateFieldBuffer(t->GetBattleIndex(), BT::LightScreen, 5, 1, t);
         // The user's own Reflect is the control: it must survive while the target's two screens
         // fall. The check therefore asks by battle index, which tells the sides apart.
         field->CreateFieldBuffer(u->GetBattleIndex(), BT::Reflect, 5, 1, u);
       },
       [](auto* u, auto* t, Lines) {
         QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
         EXPECT_FALSE(field->IsExistBuffer(BT::Reflect, t->GetBattleIndex()));
         EXPECT_FALSE(field->IsExistBuffer(BT::LightScreen, t->GetBattleIndex()));
         EXPECT_TRUE(field->IsExistBuffer(BT::Reflect, u->GetBattleIndex()));
       }},
      {"uproar wakes everyone", S::Uproar,
       [&](auto* u, auto* t) {
         GiveBuffer(u, BT::Sleep);
         GiveBuffer(t, BT::Sleep);
       },
       [&](auto* u, auto* t, Lines) {
         EXPECT_FALSE(has(u, BT::Sleep));
         EXPECT_FALSE(has(t, BT::Sleep));
       }},
      {"heal bell cures the user's side only", S::HealBell,
       [&](auto* u, auto* t) {
         GiveBuffer(u, BT::Burn);
         // The burn on the target must remain, which shows that the cure stops at the user's side.
         GiveBuffer(t, BT::Burn);
       },
       [&](auto* u, auto* t, Lines) {
         EXPECT_FALSE(has(u, BT::Burn));
         EXPECT_TRUE(has(t, BT::Burn));
       }},
      {"refresh cures burn, poison and paralysis", S::Refresh,
       [&](auto* u, auto*) {
         GiveBuffer(u, BT::Burn);
         GiveBuffer(u, BT::Poison);
         GiveBuffer(u, BT::Paralysis);
       },
       [&](auto* u, auto*, Lines) {
         EXPECT_FALSE(has(u, BT::Burn));
         EXPECT_FALSE(has(u, BT::Poison));
         EXPECT_FALSE(has(u, BT::Paralysis));
       }},
      {"ion deluge charges the field", S::IonDeluge, nullptr,
       [](auto*, auto*, Lines) { EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_isUseIonDeluge); }},
      {"ion deluge by a refrigerate user does nothing", S::IonDeluge,
       [](auto* u, auto*) { u->SetCurrCharacteristicId(Ch::Refrigerate); },
       [](auto*, auto*, Lines) { EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_isUseIonDeluge); }},
      {"after you counts one more", S::AfterYou, nullptr,
       [](auto*, auto*, Lines) { EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_isUseAfterYouCount, 1); }},
      {"haze resets everyone's stages", S::Haze,
       [](auto* u, auto* t) {
         // A raise on one side and a drop on the other show that Haze clears both directions for
         // both creatures.
         u->AttackLevel(2);
         t->SpeedLevel(-3);
       },
       [](auto* u, auto* t, Lines) {
         EXPECT_EQ(u->AttackLevel(), 0);
         EXPECT_EQ(t->m_speedLevelValue, 0);
       }},
      {"clear smog resets the target's stages", S::ClearSmog, [](auto*, auto* t) { t->DefenseLevel(4); },
       [](auto*, auto* t, Lines) { EXPECT_EQ(t->DefenseLevel(), 0); }},
      {"clear smog is stopped by a substitute", S::ClearSmog,
       [](auto*, auto* t) {
         t->DefenseLevel(4);
         // The same stage of 4 that the row before loses is kept here, because the Substitute
         // effect blocks the reset.
         GiveBuffer(t, BT::Substitute);
       },
       [](auto*, auto* t, Lines) { EXPECT_EQ(t->DefenseLevel(), 4); }},
      {"psych up copies the target's stages", S::PsychUp,
       [](auto* u, auto* t) {
         // The user's own drop must vanish: the target's attack stage is 0, and the copy
         // overwrites -1 with it instead of skipping unchanged stats.
         u->AttackLevel(-1);
         t->SpecAttackLevel(3);
         t->EvasionLevelValue(2);
       },
       [](auto* u, auto*, Lines) {
         EXPECT_EQ(u->AttackLevel(), 0);
         EXPECT_EQ(u->SpecAttackLevel(), 3);
         EXPECT_EQ(u->EvasionLevelValue(), 2);
       }},
      {"geomancy raises three stats by two", S::Geomancy, nullptr,
       [](auto* u, auto*, Lines) {
         for (std::int32_t type : {BT::IncreaseSpecialAtkLv, BT::IncreaseSpecialDefLv, BT::IncreaseSpeedLv}) {
           // The pointer is used on the next line, so a missing effect has to stop the check. The
           // assertion leaves only this lambda, and the loop goes on with the next row.
           ASSERT_NE(u->FindBuffer(type), nullptr) << type;
           EXPECT_FLOAT_EQ(u->FindBuffer(type)->m_info.m_buffValue, 2) << type;
         }
       }},
      {"power swap exchanges attack stages", S::PowerSwap,
       [](auto* u, auto* t) {
         u->AttackLevel(2);
         t->SpecAttackLevel(-1);
       },
       [](auto* u, auto* t, Lines lines) {
         EXPECT_EQ(u->AttackLevel(), 0);
         EXPECT_EQ(u->SpecAttackLevel(), -1);
         EXPECT_EQ(t->AttackLevel(), 2);
         // Only stage numbers were set up and no effects were given, yet both creatures end with
         // an effect that fits the sign of the stage they received. The swap builds the effects
         // from the numbers.
         EXPECT_TRUE(t->IsExistBuffer(BT::IncreasePhysicalAtkLv));
         EXPECT_TRUE(u->IsExistBuffer(BT::DecreaseSpecialAtkLv));
         ASSERT_FALSE(lines.empty());
         EXPECT_EQ(lines.back(), "BATTLE_DLG_133");
       }},
      {"power split averages the attacks", S::PowerSplit,
       [](auto* u, auto* t) {
         // The physical pair has an odd sum to show the rounding, 10 + 21 = 31 and so 15 each. The
         // magical pair divides evenly, 4 + 8 = 12 and so 6 each.
         u->SetDefaultPhysicalDamage(10);
         t->SetDefaultPhysicalDamage(21);
         u->SetDefaultMagicalDamage(4);
         t->SetDefaultMagicalDamage(8);
       },
       [](auto* u, auto* t, Lines) {
         EXPECT_EQ(u->m_currPhysicalDamage, 15);
         EXPECT_EQ(t->m_currPhysicalDamage, 15);
         EXPECT_EQ(u->m_currMagicalDamage, 6);
         EXPECT_EQ(t->m_currMagicalDamage, 6);
       }},
      {"foul play uses the target's attack", S::FoulPlay, [](auto*, auto* t) { t->SetCurrPhysicalDamage(77); },
       [](auto* u, auto*, Lines) { EXPECT_EQ(u->m_currPhysicalDamage, 77); }},
      {"autotomize sheds 100", S::Autotomize, [](auto* u, auto*) { u->SetWeight(150); },
       [](auto* u, auto*, Lines) { EXPECT_FLOAT_EQ(u->GetWeight(), 50); }},
      {"autotomize stops at 0.1", S::Autotomize, [](auto* u, auto*) { u->SetWeight(60); },
       [](auto* u, auto*, Lines) { EXPECT_FLOAT_EQ(u->GetWeight(), 0.1f); }},
      {"smack down grounds the target", S::SmackDown,
       [&](auto*, auto* t) {
         GiveBuffer(t, BT::MagnetRise);
         GiveBuffer(t, BT::Fly);
       },
       [&](auto*, auto* t, Lines) {
         EXPECT_FALSE(has(t, BT::MagnetRise));
         EXPECT_FALSE(has(t, BT::Fly));
       }},
      {"thousand arrows takes magnet rise before telekinesis", S::ThousandArrows,
       [&](auto*, auto* t) {
         GiveBuffer(t, BT::MagnetRise);
         GiveBuffer(t, BT::Telekinesis);
         // One use ends either Magnet Rise or Telekinesis, with Magnet Rise first, but it ends Fly
         // in the same call. The next row shows Telekinesis ending when it stands alone.
         GiveBuffer(t, BT::Fly);
       },
       [&](auto*, auto* t, Lines) {
         EXPECT_FALSE(has(t, BT::MagnetRise));
         EXPECT_TRUE(has(t, BT::Telekinesis));
         EXPECT_FALSE(has(t, BT::Fly));
       }},
      {"thousand arrows ends telekinesis", S::ThousandArrows, [&](auto*, auto* t) { GiveBuffer(t, BT::Telekinesis); },
       [&](auto*, auto* t, Lines) { EXPECT_FALSE(has(t, BT::Telekinesis)); }},
      {"conversion takes the element of one of the user's skills", S::Conversion,
       [](auto* u, auto*) {
         auto fire = Skill(S::Rest);
         fire->m_elementType = El::E_FIRE;
         // With a single Fire skill in the list, the pick can have only one outcome, so no draw
         // needs scripting.
         u->m_activeSkillInfoList = {fire};
       },
       [](auto* u, auto*, Lines) { EXPECT_EQ(u->GetElement1(), El::E_FIRE); }},
      {"soak makes the target pure water", S::Soak, [](auto*, auto* t) { t->m_element2 = El::E_GHOST; },
       [](auto*, auto* t, Lines) {
         // The Ghost element given in the setup must be gone too: Soak replaces all the elements
         // rather than just the first.
         EXPECT_EQ(t->GetElement1(), El::E_WATER);
         EXPECT_EQ(t->GetElement2(), Entity::kNoElement);
         EXPECT_EQ(t->GetElement3(), Entity::kNoElement);
       }},
      {"soak is stopped by a substitute", S::Soak, [](auto*, auto* t) { GiveBuffer(t, BT::Substitute); },
       [](auto*, auto* t, Lines) { EXPECT_EQ(t->GetElement1(), El::E_NORMAL); }},
      {"forest's curse adds grass", S::ForestCurse, [](auto*, auto* t) { t->m_element2 = Entity::kNoElement; },
       [](auto*, auto* t, Lines) { EXPECT_EQ(t->GetElement2(), El::E_GRASS); }},
      {"simple beam", S::SimpleBeam, nullptr,
       [](auto*, auto* t, Lines lines) {
         EXPECT_EQ(t->GetCurrCharacteristicId(), Ch::Simple);
         ASSERT_FALSE(lines.empty());
         EXPECT_EQ(lines.back(), "BATTLE_DLG_138");
       }},
      {"worry seed", S::WorrySeed, nullptr,
       [](auto*, auto* t, Lines lines) {
         EXPECT_EQ(t->GetCurrCharacteristicId(), Ch::Insomnia);
         ASSERT_FALSE(lines.empty());
         EXPECT_EQ(lines.back(), "BATTLE_DLG_098");
       }},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // A known element for every row, set before setup so that a row can still override it, as
    // Transform does. The row where a substitute stops Soak relies on it when it expects Normal.
    target_->m_element1 = El::E_NORMAL;
    if (c.setup) c.setup(user_, target_);
    // Cleared after setup and before the skill, so lines caused by the preparation cannot satisfy
    // or spoil a check.
    lines_.clear();
    user_->HandleSpeSkill(*Skill(c.id));
    c.check(user_, target_, lines_);
  }
}

// The rule rolls first and does nothing when that roll fails. When it passes, all five stage
// effects appear on the user.
TEST_F(SpecialRulesTest, AncientPowerRaisesFiveStatsOnOneInTen) {
  {
    // The inner block ends this script before the next one is created, so the two never overlap.
    ScriptedDraws draws({kFail});
    user_->HandleSpeSkill(*Skill(S::AncientPower));
    EXPECT_TRUE(Buffs(user_).empty());
  }
  // Twelve copies of kPass, enough for the first roll and any that follow. How many are used is
  // not checked here. The parentheses matter: braces would make a list of two numbers.
  ScriptedDraws draws(std::vector<std::int32_t>(12, kPass));
  user_->HandleSpeSkill(*Skill(S::AncientPower));
  for (std::int32_t type : {BT::IncreasePhysicalAtkLv, BT::IncreasePhysicalDefLv, BT::IncreaseSpecialAtkLv,
                            BT::IncreaseSpecialDefLv, BT::IncreaseSpeedLv})
    EXPECT_TRUE(user_->IsExistBuffer(type)) << type;
}

TEST_F(SpecialRulesTest, ConversionTwoTakesAnElementThatResistsTheTargetsLastSkill) {
  // Only the skill's id goes into the history, so the sample table has to be loaded for the rule
  // to look up its element.
  LoadSampleSkills();
  Entity::UsedSkill used;
  used.UseSkillId = 400100035;  // a Grass skill of the sample table
  target_->m_historySkillList.push_back(used);
  user_->HandleSpeSkill(*Skill(S::Conversion2));
  const std::int32_t resisting = QVGameUtils::FindTypeOppressive(El::E_GRASS);
  // A negative result would mean that no element was found, and the comparison below would prove
  // nothing.
  ASSERT_GE(resisting, 0);
  EXPECT_EQ(user_->GetElement1(), resisting);
  // The line above compares with the helper's own answer. This one checks the meaning through the
  // factor table: a Grass hit on the new element must count for less than 1.
  EXPECT_LT(QVVXElementCntx::GetFactor(El::E_GRASS, user_->GetElement1()), 1.0f);
}

TEST_F(SpecialRulesTest, ARuleWithoutATargetIsSkippedNotCrashed) {
  user_->SetTargetList(Entity::EntityList{});
  // An unchanged 100 means that the rule was skipped. Had it run against a target without raised
  // stages, the power would have become 60, as in the first table.
  EXPECT_FLOAT_EQ(PowerAfterRules(S::Punishment, 100), 100);
}

}  // namespace
