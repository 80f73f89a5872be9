// Skills that call other skills and the per-skill conditions checked before
// an action goes on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/state/qv_vx_element.h"

namespace {

using El = QVVXElementTypes;
using S = QVSkillIds;
using Mode = QVSkillInfo::MoveMode;
using Entity = QVCharacterEntity;

// The tests script a Metronome draw as the skill id minus this first id, so a draw of 1 stands for
// 400100002.
constexpr std::int32_t kFirstId = 400100001;
constexpr std::int32_t kIndexOfProtect = S::Protect - kFirstId;  // barred for Metronome
constexpr std::int32_t kIndexOfThunderShock = S::ThunderShock - kFirstId;

// Casts hero_ as the user and enemy_ as its target on top of AbilityHookTest. Members are public
// because the free function RunConditionCases drives the fixture from outside through FreshBattle,
// Use and Verdict.
class SkillCallsTest : public AbilityHookTest {
 public:
  void SetUp() override {
    AbilityHookTest::SetUp();
    // The called skills are looked up in these tables, so a test that wants no records has to
    // reset them after this point.
    LoadSampleSkills();
    user_ = hero_;
    target_ = enemy_;
    // The target is set by hand, since a skill with an empty target list is blocked before its own
    // condition could matter.
    user_->SetTargetList(Entity::EntityList{target_});
  }

  // Builds a record by hand without the config tables, so it works even when they are reset. With
  // the default of 5 PP, a single spend shows as 4. Static, so the set-up lambdas can call it
  // without capturing the fixture.
  static std::shared_ptr<QVSkillInfo> Own(std::int32_t id, std::int32_t pp = 5) {
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_maxPPVal = pp;
    skill->m_currPPVal = pp;
    skill->m_skillPower = 40;
    return skill;
  }

  // The user's current skill is `id`, one of the skills it knows.
  std::shared_ptr<QVSkillInfo> Use(std::int32_t id) {
    auto skill = Own(id);
    // The known list and the current skill share one record, so PP spent through the current skill
    // also shows in the list.
    user_->m_activeSkillInfoList.push_back(skill);
    user_->SetCurrUseSkillInfo(skill);
    return skill;
  }

  // Appends uses from oldest to newest. For Endure the newest entry is the use being checked, so
  // the entry before it is the one that decides whether the chance is rolled.
  static void History(Entity* c, std::initializer_list<std::pair<std::int32_t, bool>> uses) {
    for (auto [id, failed] : uses) {
      Entity::UsedSkill u;
      u.UseSkillId = id;
      u.IsFaild = failed;
      c->m_historySkillList.push_back(u);
    }
  }

  // A new battle: the fixture torn down and set up again.
  void FreshBattle() {
    // The framework calls these once per test, so a test that needs several battles runs them
    // itself. SetUp assigns user_ and target_ again; pointers taken from the old battle must not
    // be used afterwards.
    TearDown();
    SetUp();
  }

  bool Verdict() {
    // Starts as true, so a skill that PreHandleSpeSkill leaves alone counts as allowed. The call
    // can also replace the current skill, spend PP or change a creature, so a second Verdict()
    // checks whatever the first one left behind.
    bool verdict = true;
    user_->PreHandleSpeSkill(user_->m_currUseSkillInfo.get(), verdict);
    return verdict;
  }

  Entity* user_ = nullptr;
  Entity* target_ = nullptr;
};

// ---- Metronome ----

TEST_F(SkillCallsTest, MetronomeRedrawsBarredAndKnownSkills) {
  const auto metronome = Use(S::Metronome);
  // Makes Thunder Shock a known skill, which is what gets the second draw refused.
  user_->m_activeSkillInfoList.push_back(Own(S::ThunderShock));
  // Protect is refused as barred, Thunder Shock as known, and Ember is accepted. AllUsed() below
  // then proves that both refusals led to a new draw.
  ScriptedDraws draws({kIndexOfProtect, kIndexOfThunderShock, S::Ember - kFirstId});
  EXPECT_TRUE(user_->HandleMetronome(metronome.get()));
  EXPECT_TRUE(draws.AllUsed());
  const auto& called = user_->GetCurrUseSkillInfo();
  ASSERT_TRUE(called);
  EXPECT_EQ(called->m_id, S::Ember);
  EXPECT_TRUE(called->CopyByMetronome());
  EXPECT_TRUE(called->StartByOtherSKill);
  // Metronome pays for the call itself: 5 PP become 4.
  EXPECT_EQ(metronome->m_currPPVal, 4);
  ASSERT_TRUE(user_->F_GetTargetList());
  EXPECT_EQ(user_->F_GetTargetList()->front(), target_);  // not searched again
}

TEST_F(SkillCallsTest, MetronomeCallsEmberForADrawnIdWithoutConfig) {
  const auto metronome = Use(S::Metronome);
  ScriptedDraws draws({1});  // 400100002 has no record in the sample tables
  EXPECT_TRUE(user_->HandleMetronome(metronome.get()));
  EXPECT_EQ(user_->GetCurrUseSkillInfo()->m_id, S::Ember);
}

// The drawing is bounded: when the same barred skill comes up again and again, it stops after as
// many draws as there are skill ids and falls back to Ember.
TEST_F(SkillCallsTest, MetronomeWhereNothingFitsEndsWithEmber) {
  const auto metronome = Use(S::Metronome);
  int draws = 0;
  // The hook is static and captures the local counter by reference, so it must be cleared before
  // this test returns. The check in between is an EXPECT, which does not leave the function early
  // and skip that.
  QVGameUtils::s_scriptedDrawForTests = [&](std::int32_t) {
    ++draws;
    return kIndexOfProtect;
  };
  EXPECT_TRUE(user_->HandleMetronome(metronome.get()));
  QVGameUtils::s_scriptedDrawForTests = nullptr;
  EXPECT_EQ(draws, static_cast<int>(std::size(QVSkillIds::kAllSkillIds)));
  EXPECT_EQ(user_->GetCurrUseSkillInfo()->m_id, S::Ember);
}

// Here even the Ember fallback has no record to build from, so the action is blocked and the
// current skill stays the same object.
TEST_F(SkillCallsTest, MetronomeWithoutAnySkillRecordBlocksAndKeepsItsSkill) {
  QVSkillDataMgr::ResetForTests();  // no table: no record at all
  const auto metronome = Use(S::Metronome);
  ScriptedDraws draws({0});
  EXPECT_FALSE(user_->HandleMetronome(metronome.get()));
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), metronome);
}

// Both handlers return true for a skill that is not theirs, meaning that the action goes on, and
// they do not touch the current skill.
TEST_F(SkillCallsTest, OtherSkillsPassMetronomeAndAssistUntouched) {
  const auto tackle = Use(S::Tackle);
  EXPECT_TRUE(user_->HandleMetronome(tackle.get()));
  EXPECT_TRUE(user_->HandleAssistSkill(tackle.get()));
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), tackle);
}

// ---- Assist ----

TEST_F(SkillCallsTest, AssistWithoutTeamMatesBlocks) {
  const auto assist = Use(S::Assist);
  ScriptedDraws draws({});
  EXPECT_FALSE(user_->HandleAssistSkill(assist.get()));
  // A blocked Assist costs nothing, unlike a successful one, which goes from 5 to 4.
  EXPECT_EQ(assist->m_currPPVal, 5);
}

TEST_F(SkillCallsTest, AssistWhenEveryTeamMateSkillIsBarredBlocks) {
  const auto assist = Use(S::Assist);
  Entity* mate = AddCreature(me_, "mate", 10, nullptr, false);
  // The repeated Protect adds nothing to the pool, which holds Protect and Metronome. Two refusals
  // empty it, and Assist then blocks instead of falling back to a default skill as Metronome does.
  mate->m_activeSkillInfoList = {Own(S::Protect), Own(S::Metronome), Own(S::Protect)};
  ScriptedDraws draws({1, 0});  // two distinct ids, each removed once drawn
  EXPECT_FALSE(user_->HandleAssistSkill(assist.get()));
  EXPECT_TRUE(draws.AllUsed());
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), assist);
}

TEST_F(SkillCallsTest, AssistBorrowsAnAllowedTeamMateSkill) {
  const auto assist = Use(S::Assist);
  Entity* mate = AddCreature(me_, "mate", 10, nullptr, false);
  mate->m_activeSkillInfoList = {Own(S::Ember), Own(S::Protect)};
  // Draw 1 lands on the barred Protect, which leaves the pool; draw 0 then takes Ember, the one id
  // left.
  ScriptedDraws draws({1, 0});
  EXPECT_TRUE(user_->HandleAssistSkill(assist.get()));
  const auto& called = user_->GetCurrUseSkillInfo();
  EXPECT_EQ(called->m_id, S::Ember);
  EXPECT_NE(called, mate->m_activeSkillInfoList[0]);  // a new record, not the mate's
  EXPECT_TRUE(called->CopyByMetronome());
  EXPECT_TRUE(called->StartByOtherSKill);
  EXPECT_EQ(assist->m_currPPVal, 4);
}

// ---- the per-skill conditions ----

struct ConditionCase {
  const char* name;
  std::int32_t id;
  // Results handed out in order while the verdict is worked out. All of them must be used up, so a
  // row also proves that its roll took place.
  std::vector<std::int32_t> draws;
  // Runs after the skill under test has become current. A null function leaves the battle as the
  // fixture built it.
  std::function<void(Entity* user, Entity* target)> setup;
  bool allowed;
};

// Each case in a fresh battle: the user's current skill, the set-up, the
// scripted draws all used, and the verdict.
void RunConditionCases(SkillCallsTest& test, const std::vector<ConditionCase>& cases) {
  for (const ConditionCase& c : cases) {
    // All rows fail on the same source lines, so the trace is what tells which row it was.
    SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.id) + ")");
    // Must come before Use(), which writes to the user that this call replaces.
    test.FreshBattle();
    test.Use(c.id);
    if (c.setup) c.setup(test.user_, test.target_);
    // Starts after the set-up, so the script covers the draws made for the verdict and not those
    // of the preparation.
    ScriptedDraws draws(c.draws);
    EXPECT_EQ(test.Verdict(), c.allowed);
    EXPECT_TRUE(draws.AllUsed());
  }
}

TEST_F(SkillCallsTest, ConditionsThatBlockOrPass) {
  // Many rows sit right at a limit. Fake Out passes at a turn count of 2 and fails at 3, Stockpile
  // fails at a count of 3, and Substitute fails at exactly a quarter of the HP. For the second
  // Protect a rate of 0.5 lets rolls below 50 pass, so 60 fails. Endure rolls its chance after a
  // successful Protect; after a failed one, or after another skill, it passes with no draw
  // scripted.
  const std::vector<ConditionCase> cases = {
      {"protect as the last attacker", S::Protect, {}, [](auto* u, auto*) { u->m_isLastAttacker = true; }, false},
      {"protect with its chance", S::Protect, {kPass}, nullptr, true},
      {"second protect with half the chance missing", S::Protect, {60},
       [](auto* u, auto*) { u->m_LastProtectBufferRate = 0.5f; }, false},
      {"endure right after a failed protect", S::Endure, {},
       [](auto* u, auto*) { History(u, {{S::Protect, true}, {S::Endure, false}}); }, true},
      {"endure right after a successful protect, chance missed", S::Endure, {kFail},
       [](auto* u, auto*) { History(u, {{S::Protect, false}, {S::Endure, false}}); }, false},
      {"endure after another skill", S::Endure, {},
       [](auto* u, auto*) { History(u, {{S::Tackle, false}, {S::Endure, false}}); }, true},
      {"endure as the first action", S::Endure, {}, [](auto* u, auto*) { History(u, {{S::Endure, false}}); },
       true},
      {"fake out in the first turn out", S::FakeOut, {}, [](auto* u, auto*) { u->m_battleTurnCount = 2; }, true},
      {"fake out later", S::FakeOut, {}, [](auto* u, auto*) { u->m_battleTurnCount = 3; }, false},
      {"mat block later", S::MatBlock, {}, [](auto* u, auto*) { u->m_battleTurnCount = 4; }, false},
      {"a fourth stockpile", S::Stockpile, {}, [](auto* u, auto*) { u->m_stockpileCount = 3; }, false},
      {"spit up with no stockpile", S::SpitUp, {}, nullptr, false},
      {"dream eater on an awake target", S::DreamEater, {}, nullptr, false},
      {"dream eater on a sleeping target", S::DreamEater, {}, [](auto*, auto* t) { GiveBuffer(t, BT::Sleep); },
       true},
      {"giga drain under heal block", S::GigaDrain, {}, [](auto* u, auto*) { GiveBuffer(u, BT::HealBlock); },
       false},
      {"belly drum below half HP", S::BellyDrum, {}, [](auto* u, auto*) { u->SetCurrHp(u->GetDefaultHp() / 2 - 1); },
       false},
      {"substitute at a quarter HP", S::Substitute, {},
       [](auto* u, auto*) { u->SetCurrHp(u->GetDefaultHp() / 4); }, false},
      {"sunny day in extremely harsh sunlight", S::SunnyDay, {},
       [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWExtremelyHarshSunlight); }, false},
      {"hail in rain", S::Hail, {}, [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWRain); }, true},
      {"endeavor against a weaker target", S::Endeavor, {}, [](auto*, auto* t) { t->SetCurrHp(10); }, false},
      {"sucker punch after the target's side acted", S::SuckerPunch, {},
       [](auto*, auto* t) { t->SetCurrUseSkillInfo(Own(S::Tackle)); }, false},
      {"sucker punch before the target acts", S::SuckerPunch, {},
       [](auto*, auto* t) {
         t->SetCurrUseSkillInfo(Own(S::Tackle));
         // Sucker Punch needs a pending skill on a side that has not acted yet. The row above sets
         // the same skill but leaves this flag as the fixture has it, and is blocked.
         t->GetPlayerEntity()->m_hadDoThisAction = false;
       },
       true},
      {"captivate on a creature of unknown gender", S::Captivate, {},
       [](auto* u, auto*) { u->m_cardInfo->gender = 1; }, false},
      {"captivate on the other gender", S::Captivate, {},
       [](auto* u, auto* t) {
         // The two values must differ for Captivate to pass; the second table sets 2 on both
         // creatures and expects a block.
         u->m_cardInfo->gender = 1;
         t->m_cardInfo->gender = 2;
       },
       true},
      {"belch without a berry", S::Belch, {}, nullptr, false},
      {"powder against a grass target", S::Powder, {}, [](auto*, auto* t) { t->m_element2 = El::E_GRASS; }, false},
      {"reflect type with both slots set", S::ReflectType, {},
       [](auto* u, auto*) {
         // With both slots filled Reflect Type is blocked. The test that lets it through sets the
         // second slot to -1.
         u->m_element1 = El::E_NORMAL;
         u->m_element2 = El::E_FIRE;
       },
       false},
      {"last resort before the other skills were used", S::LastResort, {},
       [](auto* u, auto*) { u->m_activeSkillInfoList.push_back(Own(S::Tackle)); }, false},
      {"a skill without a condition", S::Tackle, {}, nullptr, true},
  };
  RunConditionCases(*this, cases);
}

// The rows the table above leaves out, one case or more per row.
TEST_F(SkillCallsTest, EveryOtherConditionRowBlocksOrPasses) {
  auto heldBack = [](auto* u, auto*) { GiveBuffer(u, BT::HealBlock); };
  // Fixes the current turn at 4 and records one injury with the given round, so round 4 counts as
  // this turn and round 3 as the last one.
  auto hurtThisTurn = [](float value, int32_t round) {
    // Captures by value, because the row runs long after the outer call has returned and its
    // parameters are gone.
    return [value, round](auto* u, auto*) {
      QVBattleDataMgr::m_staTurnCount = 4;
      u->InjuryList().push_back({0, nullptr, round, 1, S::Tackle, value});
    };
  };
  // Puts a field effect on one side: 0 is the user's own and 1 the other, as the two Uproar rows
  // for Rest show. Rest is blocked by the first and not by the second.
  auto field = [](int32_t type, int32_t side) {
    return [type, side](auto* u, auto*) {
      QVFieldBufferMgr::Instance()->Init();
      QVFieldBufferMgr::Instance()->CreateFieldBuffer(side, type, 5, 1, u);
    };
  };
  // Writes the target's history without adding the skill to its known list. That is enough for
  // Conversion 2 and Encore; the Spite rows that depend on PP also need a known record.
  auto lastUsed = [](int32_t id) { return [id](auto*, auto* t) { History(t, {{id, false}}); }; };
  // Not const, because the loops below append further rows before the table runs.
  std::vector<ConditionCase> cases = {
      {"absorb without heal block", S::Absorb, {}, nullptr, true},
      {"nightmare on an awake target", S::Nightmare, {}, nullptr, false},
      {"nightmare on a sleeping target", S::Nightmare, {}, [](auto*, auto* t) { GiveBuffer(t, BT::Sleep); }, true},
      {"snore while awake", S::Snore, {}, nullptr, false},
      {"snore while asleep", S::Snore, {}, [](auto* u, auto*) { GiveBuffer(u, BT::Sleep); }, true},
      {"foresight on an unmarked target", S::Foresight, {}, nullptr, true},
      {"foresight on a target already seen through", S::Foresight, {},
       [](auto*, auto* t) { GiveBuffer(t, BT::MiracleEye); }, false},
      {"miracle eye on a target already seen through", S::MiracleEye, {},
       [](auto*, auto* t) { GiveBuffer(t, BT::Foresight); }, false},
      {"a third stockpile", S::Stockpile, {}, [](auto* u, auto*) { u->m_stockpileCount = 2; }, true},
      {"swallow with no stockpile", S::Swallow, {}, nullptr, false},
      {"swallow with a stockpile", S::Swallow, {}, [](auto* u, auto*) { u->m_stockpileCount = 1; }, true},
      {"mat block in the first turn out", S::MatBlock, {}, [](auto* u, auto*) { u->m_battleTurnCount = 2; }, true},
      {"fissure against a higher level", S::Fissure, {},
       [](auto* u, auto* t) { t->m_cardInfo->level = u->m_cardInfo->level + 1; }, false},
      {"fissure against the same level", S::Fissure, {}, nullptr, true},
      {"teleport while trapped", S::Teleport, {}, [](auto* u, auto*) { GiveBuffer(u, BT::PartiallyTrapped); }, false},
      {"teleport while rooted", S::Teleport, {}, [](auto* u, auto*) { GiveBuffer(u, BT::Ingrain); }, false},
      {"teleport when free", S::Teleport, {}, nullptr, true},
      {"rest under heal block", S::Rest, {}, heldBack, false},
      {"rest in an uproar on the own side", S::Rest, {}, field(BT::Uproar, 0), false},
      {"rest in an uproar on the other side", S::Rest, {}, field(BT::Uproar, 1), true},
      {"rest beside sweet veil", S::Rest, {}, [](auto* u, auto*) { u->SetCurrCharacteristicId(Ch::SweetVeil); }, false},
      {"substitute behind a doll", S::Substitute, {}, [](auto* u, auto*) { GiveBuffer(u, BT::Substitute); }, false},
      {"substitute above a quarter HP", S::Substitute, {}, nullptr, true},
      {"conversion 2 before the target used a skill", S::Conversion2, {}, nullptr, false},
      {"conversion 2 after a resisted skill", S::Conversion2, {}, lastUsed(S::Tackle), true},
      {"spite before the target used a skill", S::Spite, {}, nullptr, false},
      {"spite after struggle", S::Spite, {}, lastUsed(S::Struggle), false},
      {"spite on a skill with no PP left", S::Spite, {},
       [](auto*, auto* t) {
         // Zero PP on a known and used skill isolates the PP check; the next row differs just in
         // having 5 PP and passes.
         auto used = Own(S::Tackle, 0);
         t->m_activeSkillInfoList = {used};
         History(t, {{S::Tackle, false}});
       },
       false},
      {"spite on a skill with PP", S::Spite, {},
       [](auto*, auto* t) {
         t->m_activeSkillInfoList = {Own(S::Tackle)};
         History(t, {{S::Tackle, false}});
       },
       true},
      {"belly drum at the top attack stage", S::BellyDrum, {},
       [](auto* u, auto*) { u->m_attackLevelValue = 6; }, false},
      {"belly drum at full HP", S::BellyDrum, {}, nullptr, true},
      {"pain split on a doll", S::PainSplit, {}, [](auto*, auto* t) { GiveBuffer(t, BT::Substitute); }, false},
      {"pain split", S::PainSplit, {}, nullptr, true},
      {"encore before the target used a skill", S::Encore, {}, nullptr, false},
      {"encore on a target under encore", S::Encore, {},
       [](auto*, auto* t) {
         // Without this entry the row would be blocked for having no used skill, and the effect
         // given next would prove nothing.
         History(t, {{S::Tackle, false}});
         GiveBuffer(t, BT::Encore);
       },
       false},
      {"encore of a skill encore loses", S::Encore, {}, lastUsed(S::MirrorMove), false},
      {"encore of a plain skill", S::Encore, {}, lastUsed(S::Tackle), true},
      {"sunny day in intense sunlight", S::SunnyDay, {},
       [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWIntenseSunlight); }, false},
      {"sunny day in rain", S::SunnyDay, {}, [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWRain); },
       true},
      {"sandstorm in a sandstorm", S::Sandstorm, {},
       [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWSandstorm); }, false},
      {"sandstorm in heavy rain", S::Sandstorm, {},
       [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWHeavyRain); }, false},
      {"hail in hail", S::Hail, {}, [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWHail); }, false},
      {"hail in strong winds", S::Hail, {},
       [](auto*, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWStrongWinds); }, false},
      {"focus punch hurt this turn", S::FocusPunch, {}, hurtThisTurn(12, 4), false},
      {"focus punch hurt last turn", S::FocusPunch, {}, hurtThisTurn(12, 3), true},
      {"endeavor against a healthier target", S::Endeavor, {}, [](auto* u, auto*) { u->SetCurrHp(10); }, true},
      {"last resort as the only skill", S::LastResort, {}, nullptr, false},
      {"last resort after every other skill", S::LastResort, {},
       [](auto* u, auto*) {
         u->m_activeSkillInfoList.push_back(Own(S::Tackle));
         // Tackle is the one known skill besides Last Resort, so this single use completes the
         // set. Last Resort's own use is not needed in the history.
         History(u, {{S::Tackle, false}});
       },
       true},
      {"sucker punch against a status skill", S::SuckerPunch, {},
       [](auto*, auto* t) {
         auto growl = Own(S::Growl);
         // Own() does not fill the class type, so it is set by hand.
         growl->m_classType = 3;
         t->SetCurrUseSkillInfo(growl);
         // Rules out the block for a side that has already acted, leaving the skill's class as the
         // reason.
         t->GetPlayerEntity()->m_hadDoThisAction = false;
       },
       false},
      {"magnet rise with levitate", S::MagnetRise, {}, [](auto* u, auto*) { u->SetCurrCharacteristicId(Ch::Levitate); },
       false},
      {"magnet rise under gravity", S::MagnetRise, {}, field(BT::Gravity, 0), false},
      {"magnet rise while flying", S::MagnetRise, {}, [](auto* u, auto*) { GiveBuffer(u, BT::Fly); }, false},
      {"magnet rise after smack down", S::MagnetRise, {}, [](auto* u, auto*) { GiveBuffer(u, BT::SmackDown); }, false},
      {"magnet rise while rooted", S::MagnetRise, {}, [](auto* u, auto*) { GiveBuffer(u, BT::Ingrain); }, false},
      {"magnet rise", S::MagnetRise, {}, nullptr, true},
      {"captivate on the same gender", S::Captivate, {},
       [](auto* u, auto* t) {
         u->m_cardInfo->gender = 2;
         t->m_cardInfo->gender = 2;
       },
       false},
      {"telekinesis on a barred species", S::Telekinesis, {},
       [](auto*, auto* t) { t->m_localCharacter.m_id = 170100058; }, false},
      {"telekinesis", S::Telekinesis, {}, nullptr, true},
      {"synchronoise with a target", S::Synchronoise, {}, nullptr, true},
      {"synchronoise with no target", S::Synchronoise, {},
       [](auto* u, auto*) { u->SetTargetList(Entity::EntityList{}); }, false},
      {"entrainment by a creature with trace", S::Entrainment, {},
       [](auto* u, auto*) { u->SetCurrCharacteristicId(Ch::Trace); }, false},
      {"venom drench on a healthy target", S::VenomDrench, {}, nullptr, false},
      {"venom drench on a poisoned target", S::VenomDrench, {}, [](auto*, auto* t) { GiveBuffer(t, BT::Poison); },
       true},
      {"powder against overcoat", S::Powder, {}, [](auto*, auto* t) { t->SetCurrCharacteristicId(Ch::Overcoat); },
       false},
      {"powder", S::Powder, {}, nullptr, true},
  };
  // One row per id, so a draining skill that the heal block condition does not cover fails under
  // its own id in the trace.
  for (int32_t drain : {S::Absorb, S::MegaDrain, S::LeechLife, S::GigaDrain, S::DrainPunch, S::HornLeech,
                        S::ParabolicCharge, S::DrainingKiss, S::OblivionWing})
    cases.push_back({"a draining skill under heal block", drain, {}, heldBack, false});
  // No draws are scripted: acting last blocks these skills without a roll, as it does for Protect
  // in the first table.
  for (int32_t guard : {S::Detect, S::KingShield, S::SpikyShield})
    cases.push_back({"a protecting skill as the last attacker", guard, {},
                     [](auto* u, auto*) { u->m_isLastAttacker = true; }, false});
  RunConditionCases(*this, cases);
}

// Entrainment and Reflect Type change the battle when they are allowed.
TEST_F(SkillCallsTest, EntrainmentAndReflectTypeCarryTheirChange) {
  Use(S::Entrainment);
  // The ability to be handed over. The verdict call itself writes it to the target, so asking for
  // a verdict is not a mere query.
  user_->SetCurrCharacteristicId(Ch::Levitate);
  EXPECT_TRUE(Verdict());
  EXPECT_EQ(target_->GetCharacteristicId(), Ch::Levitate);

  // Entrainment has already changed the target, so Reflect Type gets a battle of its own.
  TearDown();
  SetUp();
  Use(S::ReflectType);
  user_->m_element1 = El::E_NORMAL;
  // Leaves the second slot empty; with both set the skill would be blocked and nothing copied.
  user_->m_element2 = -1;
  target_->m_element1 = El::E_WATER;
  EXPECT_TRUE(Verdict());
  // The user's first element has gone from normal to water during the check.
  EXPECT_EQ(user_->GetElement1(), El::E_WATER);
}

TEST_F(SkillCallsTest, ProtectHalvesTheChanceOfTheNext) {
  Use(S::Protect);
  ScriptedDraws draws({kPass, 49});  // the second roll passes at one half
  EXPECT_TRUE(Verdict());
  EXPECT_FLOAT_EQ(user_->m_LastProtectBufferRate, 0.5f);
  // The current skill is still Protect, so this is a second use in a row. The rate is halved after
  // a success and not after the roll alone: 1 becomes 0.5, then 0.25.
  EXPECT_TRUE(Verdict());
  EXPECT_FLOAT_EQ(user_->m_LastProtectBufferRate, 0.25f);
}

TEST_F(SkillCallsTest, BelchWithABerryAmongTheHeldItems) {
  auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
  auto& berry = items->m_itemList.emplace_back();
  // The held item carries just an id, so the item table needs a record with the same id, 777, from
  // which its type can be read.
  berry.m_id = 777;
  berry.m_type = 14;
  QVConfigTables::Instance().items = items;
  protocol::Equipment held;
  held.itemId = 777;
  held.pos = 1;
  user_->m_cardInfo->equipments.push_back(held);
  Use(S::Belch);
  EXPECT_TRUE(Verdict());
}

TEST_F(SkillCallsTest, ForceEscapeAgainstAnOffFieldTargetIsBlockedAndSpendsPP) {
  const auto roar = Use(S::Roar);
  // Own() does not fill the mode list, so the force-escape mode is added by hand.
  roar->m_modeList = {static_cast<std::int32_t>(Mode::E_FORCE_ESCAPE)};
  GiveBuffer(target_, BT::Fly);
  EXPECT_FALSE(Verdict());
  // The PP is gone although the action is blocked, in contrast to Sleep Talk and Assist, which
  // keep theirs when refused.
  EXPECT_EQ(roar->m_currPPVal, 4);
}

TEST_F(SkillCallsTest, SleepTalk) {
  const auto sleepTalk = Use(S::SleepTalk);
  EXPECT_FALSE(Verdict());  // awake: blocked, nothing spent
  EXPECT_EQ(sleepTalk->m_currPPVal, 5);

  // The refusal above left Sleep Talk as the current skill, so the same battle can go on with one
  // condition changed at a time.
  GiveBuffer(user_, BT::Sleep);
  EXPECT_FALSE(Verdict());  // only barred skills known

  const auto ember = Own(S::Ember);
  user_->m_activeSkillInfoList.push_back(ember);
  // Sleep Talk itself is barred, which leaves Ember alone in the pool at index 0.
  ScriptedDraws draws({0});
  EXPECT_TRUE(Verdict());
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), ember);  // its own record
  // Ember runs as the very record in the known list, so it is marked to keep its own PP while
  // Sleep Talk pays, going from 5 to 4.
  EXPECT_TRUE(ember->NoComsumePPValue());
  EXPECT_TRUE(ember->StartByOtherSKill);
  EXPECT_EQ(sleepTalk->m_currPPVal, 4);
}

TEST_F(SkillCallsTest, MirrorMoveRunsTheTargetsOwnRecord) {
  const auto mirror = Use(S::MirrorMove);
  EXPECT_FALSE(Verdict());  // nothing to copy yet

  const auto theirs = Own(S::Ember);
  target_->m_activeSkillInfoList.push_back(theirs);
  // Mirror Move needs both parts: the history names the last skill used, and the target's known
  // list supplies its record.
  History(target_, {{S::Ember, false}});
  EXPECT_TRUE(Verdict());
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), theirs);
  // The record is shared with the target, so marks set on it are visible there too. This one keeps
  // the target's PP from being charged for the user's action.
  EXPECT_TRUE(theirs->NoComsumePPValue());
  EXPECT_TRUE(theirs->StartByOtherSKill);
  EXPECT_EQ(mirror->m_currPPVal, 4);
}

TEST_F(SkillCallsTest, MirrorMoveOfABarredSkillFails) {
  Use(S::MirrorMove);
  History(target_, {{S::Counter, false}});
  EXPECT_FALSE(Verdict());
}

TEST_F(SkillCallsTest, MimicTakesTheSlotWithAFullPPCopyOnce) {
  const auto mimic = Use(S::Mimic);
  // Moves Mimic from index 0 to index 1, so the test can tell taking over Mimic's own slot from
  // writing to the front or appending.
  user_->m_activeSkillInfoList.insert(user_->m_activeSkillInfoList.begin(), Own(S::Tackle));
  const auto theirs = Own(S::Ember, 25);
  // Current and full PP differ on purpose: a learned copy with 25 shows that it starts full and
  // does not inherit the 3 that are left.
  theirs->m_currPPVal = 3;
  target_->m_activeSkillInfoList.push_back(theirs);
  History(target_, {{S::Ember, false}});

  EXPECT_TRUE(Verdict());
  // Fatal on failure, since index 1 is read next. The reference taken there must not be used after
  // the later push_back, which may move the list's storage.
  ASSERT_EQ(user_->m_activeSkillInfoList.size(), 2u);
  const auto& learned = user_->m_activeSkillInfoList[1];
  EXPECT_EQ(learned->m_id, S::Ember);
  EXPECT_NE(learned, theirs);
  EXPECT_EQ(learned->m_currPPVal, 25);
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), mimic);

  // Supplies a new Mimic slot to take over, so the block below comes from Ember being known and
  // not from a missing slot.
  user_->m_activeSkillInfoList.push_back(Own(S::Mimic));
  EXPECT_FALSE(Verdict());  // Ember is known now
}

TEST_F(SkillCallsTest, MeFirstCopiesThePendingSkillWithMorePower) {
  Use(S::MeFirst);
  const auto theirs = Own(S::Ember);
  // Me First reads the target's pending skill; there is no history entry here, unlike for Mirror
  // Move and Mimic.
  target_->SetCurrUseSkillInfo(theirs);
  EXPECT_FALSE(Verdict());  // the target's side has acted

  // The same flag that Sucker Punch depends on: once the target's side has acted, there is nothing
  // left to get ahead of.
  target_->GetPlayerEntity()->m_hadDoThisAction = false;
  EXPECT_TRUE(Verdict());
  const auto& copied = user_->GetCurrUseSkillInfo();
  EXPECT_EQ(copied->m_id, S::Ember);
  // The expected power comes from a fresh config record and not from the hand-built one, whose
  // power is fixed at 40. A config power of 60, for example, would have to give 90.
  const auto config = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(S::Ember);
  EXPECT_FLOAT_EQ(copied->m_skillPower, config->m_skillPower * 1.5f);
  EXPECT_TRUE(copied->StartByOtherSKill);
}

TEST_F(SkillCallsTest, NoTargetsBlocks) {
  // Tackle has no condition of its own and passes with a target, so the empty list is what blocks
  // it here.
  Use(S::Tackle);
  user_->SetTargetList(Entity::EntityList{});
  EXPECT_FALSE(Verdict());
}

}  // namespace
