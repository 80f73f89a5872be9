// Skills that call other skills and the per-skill conditions checked before
// an action goes on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/qv_vx_element.h"

namespace {

using El = QVVXElementTypes;
using S = QVSkillIds;
using Mode = QVSkillInfo::MoveMode;
using Entity = QVCharacterEntity;

// The scripted Metronome draws are positions in the skill id list, not ids. Ids run consecutively
// from this first one, so id minus kFirstId gives the position: ThunderShock, the first id, is
// draw 0.
constexpr std::int32_t kFirstId = 400100001;
constexpr std::int32_t kIndexOfProtect = S::Protect - kFirstId;  // barred for Metronome
constexpr std::int32_t kIndexOfThunderShock = S::ThunderShock - kFirstId;

// Fixture with one user and one target, built on the battle that AbilityHookTest sets up. Tests
// give the user a skill with Use, script the random draws, and then call a handler directly or go
// through Verdict.
class SkillCallsTest : public AbilityHookTest {
 protected:
  // The base SetUp has to run first, because hero_ and enemy_ come from it. The target list is
  // filled here so that a called skill can be seen to keep the same target.
  void SetUp() override {
    AbilityHookTest::SetUp();
    LoadSampleSkills();
    user_ = hero_;
    target_ = enemy_;
    user_->SetTargetList(Entity::EntityList{target_});
  }

  // Builds a record by hand, without the config tables, so it also works after those are reset. PP
  // starts full at 5 unless given, so a single spent use shows up as 4.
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
    // The same record goes into the known skills and becomes the current skill. A test can
    // therefore read spent PP through the returned pointer, even after the handler has put another
    // skill in the current slot.
    auto skill = Own(id);
    user_->m_activeSkillInfoList.push_back(skill);
    user_->SetCurrUseSkillInfo(skill);
    return skill;
  }

  // Appends uses oldest first, each as an id and whether it failed. The last entry stands for the
  // use now being judged, so the previous action is the one before it.
  static void History(Entity* c, std::initializer_list<std::pair<std::int32_t, bool>> uses) {
    for (auto [id, failed] : uses) {
      Entity::UsedSkill u;
      u.UseSkillId = id;
      u.IsFaild = failed;
      c->m_historySkillList.push_back(u);
    }
  }

  // Runs the condition check on the current skill and returns its answer. The verdict starts as
  // true and is passed by reference, so a skill with no condition passes by leaving it alone. The
  // raw pointer stays valid when the check replaces the current skill, because Use also stored the
  // record in the known list.
  bool Verdict() {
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
  user_->m_activeSkillInfoList.push_back(Own(S::ThunderShock));
  // The three draws go in order: Protect is barred, ThunderShock is already known to the user, and
  // Ember is accepted. AllUsed then confirms that both earlier draws were rejected rather than
  // called.
  ScriptedDraws draws({kIndexOfProtect, kIndexOfThunderShock, S::Ember - kFirstId});
  EXPECT_TRUE(user_->HandleMetronome(metronome.get()));
  EXPECT_TRUE(draws.AllUsed());
  const auto& called = user_->GetCurrUseSkillInfo();
  ASSERT_TRUE(called);
  EXPECT_EQ(called->m_id, S::Ember);
  EXPECT_TRUE(called->CopyByMetronome());
  EXPECT_TRUE(called->StartByOtherSKill);
  // The cost falls on Metronome itself, 5 down to 4, not on the skill it calls.
  EXPECT_EQ(metronome->m_currPPVal, 4);
  ASSERT_TRUE(user_->F_GetTargetList());
  EXPECT_EQ(user_->F_GetTargetList()->front(), target_);  // not searched again
}

// A drawn id that is allowed but has no record does not lead to another draw; the call falls back
// to Ember.
TEST_F(SkillCallsTest, MetronomeCallsEmberForADrawnIdWithoutConfig) {
  const auto metronome = Use(S::Metronome);
  ScriptedDraws draws({1});  // 400100002 has no record in the sample tables
  EXPECT_TRUE(user_->HandleMetronome(metronome.get()));
  EXPECT_EQ(user_->GetCurrUseSkillInfo()->m_id, S::Ember);
}

TEST_F(SkillCallsTest, MetronomeWhereNothingFitsEndsWithEmber) {
  const auto metronome = Use(S::Metronome);
  int draws = 0;
  // Every draw returns barred Protect, so no candidate can be accepted. The search must stop by
  // itself after as many draws as there are skill ids, and then take the Ember fallback.
  QVGameUtils::s_scriptedDrawForTests = [&](std::int32_t) {
    ++draws;
    return kIndexOfProtect;
  };
  EXPECT_TRUE(user_->HandleMetronome(metronome.get()));
  // The hook is static and holds a reference to the local counter, so it must be cleared before
  // this test returns.
  QVGameUtils::s_scriptedDrawForTests = nullptr;
  EXPECT_EQ(draws, static_cast<int>(std::size(QVSkillIds::kAllSkillIds)));
  EXPECT_EQ(user_->GetCurrUseSkillInfo()->m_id, S::Ember);
}

TEST_F(SkillCallsTest, MetronomeWithoutAnySkillRecordBlocksAndKeepsItsSkill) {
  // SetUp has already loaded the sample skills, so they are dropped here. With no records the
  // Ember fallback cannot be built either, and the handler must return false with Metronome still
  // current.
  QVSkillDataMgr::ResetForTests();  // no table: no record at all
  const auto metronome = Use(S::Metronome);
  ScriptedDraws draws({0});
  EXPECT_FALSE(user_->HandleMetronome(metronome.get()));
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), metronome);
}

// Both handlers return true for a skill that is not theirs, so they can be run on any skill
// without changing the current one.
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
  EXPECT_EQ(assist->m_currPPVal, 5);
}

TEST_F(SkillCallsTest, AssistWhenEveryTeamMateSkillIsBarredBlocks) {
  const auto assist = Use(S::Assist);
  Entity* mate = AddCreature(me_, "mate", 10, nullptr, false);
  // Protect is listed twice but counts once, leaving two candidates. Draw 1 takes the second and
  // removes it, and draw 0 takes the one left. Both are barred, so the skill is blocked and Assist
  // stays current.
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
  // Two draws are enough even if barred Protect comes up first, since a rejected id leaves the
  // pool and only Ember is left for draw 0.
  ScriptedDraws draws({1, 0});
  EXPECT_TRUE(user_->HandleAssistSkill(assist.get()));
  const auto& called = user_->GetCurrUseSkillInfo();
  EXPECT_EQ(called->m_id, S::Ember);
  // The called record is given flags of its own, so it must not share the mate's object; otherwise
  // the mate's skill would carry them too.
  EXPECT_NE(called, mate->m_activeSkillInfoList[0]);  // a new record, not the mate's
  EXPECT_TRUE(called->CopyByMetronome());
  EXPECT_TRUE(called->StartByOtherSKill);
  EXPECT_EQ(assist->m_currPPVal, 4);
}

// ---- the per-skill conditions ----

struct ConditionCase {
  const char* name;
  std::int32_t id;
  // The rolls the condition is expected to take, in order. An empty list means that the answer
  // should come from state alone.
  std::vector<std::int32_t> draws;
  // May be null when the fresh battle already has the state the case needs.
  std::function<void(Entity* user, Entity* target)> setup;
  bool allowed;
};

TEST_F(SkillCallsTest, ConditionsThatBlockOrPass) {
  // Several rows sit right at a limit. Fake Out passes at turn count 2 and fails at 3. Substitute
  // fails at exactly a quarter of the HP, so the user must have more than that. Belly Drum fails
  // one point under half. A roll of 60 fails a Protect rate of 0.5, which needs a roll under 50.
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
         // The skill alone is not enough: the row above sets the same skill and is blocked.
         // Clearing the flag on the target's player marks that side as still to act, which lets
         // Sucker Punch through.
         t->SetCurrUseSkillInfo(Own(S::Tackle));
         t->GetPlayerEntity()->m_hadDoThisAction = false;
       },
       true},
      {"captivate on a creature of unknown gender", S::Captivate, {},
       [](auto* u, auto*) { u->m_cardInfo->gender = 1; }, false},
      {"captivate on the other gender", S::Captivate, {},
       [](auto* u, auto* t) {
         // Both genders must be set and differ. The row above sets only the user's, and is
         // blocked.
         u->m_cardInfo->gender = 1;
         t->m_cardInfo->gender = 2;
       },
       true},
      {"belch without a berry", S::Belch, {}, nullptr, false},
      {"powder against a grass target", S::Powder, {}, [](auto*, auto* t) { t->m_element2 = El::E_GRASS; }, false},
      {"reflect type with both slots set", S::ReflectType, {},
       [](auto* u, auto*) {
         // It is the user's own two slots that are filled here, not the target's.
         u->m_element1 = El::E_NORMAL;
         u->m_element2 = El::E_FIRE;
       },
       false},
      {"last resort before the other skills were used", S::LastResort, {},
       [](auto* u, auto*) { u->m_activeSkillInfoList.push_back(Own(S::Tackle)); }, false},
      {"a skill without a condition", S::Tackle, {}, nullptr, true},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once per test, so weather, buffers and history would leak
    // from one row into the next. The final TearDown by the framework pairs with the last SetUp
    // made here. user_ and target_ are new after it, which is why the setups receive them as
    // arguments.
    TearDown();  // a fresh battle per case
    SetUp();
    Use(c.id);
    if (c.setup) c.setup(user_, target_);
    // The script begins after the setup, so its rolls are left for the condition itself.
    ScriptedDraws draws(c.draws);
    EXPECT_EQ(Verdict(), c.allowed);
    // Fails a row whose condition settles without taking a roll that the row lists.
    EXPECT_TRUE(draws.AllUsed());
  }
}

TEST_F(SkillCallsTest, ProtectHalvesTheChanceOfTheNext) {
  Use(S::Protect);
  // After the first success the rate is 0.5, so 49 still passes where 60 fails in the table above.
  // The second success halves the rate again, to 0.25.
  ScriptedDraws draws({kPass, 49});  // the second roll passes at one half
  EXPECT_TRUE(Verdict());
  EXPECT_FLOAT_EQ(user_->m_LastProtectBufferRate, 0.5f);
  EXPECT_TRUE(Verdict());
  EXPECT_FLOAT_EQ(user_->m_LastProtectBufferRate, 0.25f);
}

TEST_F(SkillCallsTest, BelchWithABerryAmongTheHeldItems) {
  // The held equipment names just item id 777, so what kind of item it is has to come from this
  // row in the item table.
  auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
  auto& berry = items->m_itemList.emplace_back();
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
  // Own leaves the mode list empty, so the force-escape mode must be added for this rule to apply.
  roar->m_modeList = {static_cast<std::int32_t>(Mode::E_FORCE_ESCAPE)};
  GiveBuffer(target_, BT::Fly);
  EXPECT_FALSE(Verdict());
  // Unlike a blocked Assist or Sleep Talk, this failure still costs one PP.
  EXPECT_EQ(roar->m_currPPVal, 4);
}

// Goes through three states in one battle: awake, asleep with nothing usable, and asleep with
// Ember known. The steps build on each other, so their order matters.
TEST_F(SkillCallsTest, SleepTalk) {
  const auto sleepTalk = Use(S::SleepTalk);
  EXPECT_FALSE(Verdict());  // awake: blocked, nothing spent
  EXPECT_EQ(sleepTalk->m_currPPVal, 5);

  GiveBuffer(user_, BT::Sleep);
  EXPECT_FALSE(Verdict());  // only barred skills known

  const auto ember = Own(S::Ember);
  user_->m_activeSkillInfoList.push_back(ember);
  // Draw 0 gives Ember although Sleep Talk holds slot 0 of the known list.
  ScriptedDraws draws({0});
  EXPECT_TRUE(Verdict());
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), ember);  // its own record
  EXPECT_TRUE(ember->NoComsumePPValue());
  EXPECT_TRUE(ember->StartByOtherSKill);
  // Sleep Talk pays the PP, and Ember is flagged so that running it does not charge a second time.
  EXPECT_EQ(sleepTalk->m_currPPVal, 4);
}

TEST_F(SkillCallsTest, MirrorMoveRunsTheTargetsOwnRecord) {
  const auto mirror = Use(S::MirrorMove);
  EXPECT_FALSE(Verdict());  // nothing to copy yet

  // Mirror Move needs the last used id from the target's history and the matching record among the
  // target's skills. The very same record becomes current, so the flags checked below are set on
  // the target's own object.
  const auto theirs = Own(S::Ember);
  target_->m_activeSkillInfoList.push_back(theirs);
  History(target_, {{S::Ember, false}});
  EXPECT_TRUE(Verdict());
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), theirs);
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
  // Tackle goes in front so that Mimic sits in slot 1. The copy must land there, and the list must
  // stay at two skills, which shows a replacement and not an addition.
  user_->m_activeSkillInfoList.insert(user_->m_activeSkillInfoList.begin(), Own(S::Tackle));
  const auto theirs = Own(S::Ember, 25);
  // The target has 3 of 25 PP left. The learned copy must start at 25, so it takes the maximum and
  // not what remains.
  theirs->m_currPPVal = 3;
  target_->m_activeSkillInfoList.push_back(theirs);
  History(target_, {{S::Ember, false}});

  EXPECT_TRUE(Verdict());
  ASSERT_EQ(user_->m_activeSkillInfoList.size(), 2u);
  const auto& learned = user_->m_activeSkillInfoList[1];
  EXPECT_EQ(learned->m_id, S::Ember);
  EXPECT_NE(learned, theirs);
  EXPECT_EQ(learned->m_currPPVal, 25);
  EXPECT_EQ(user_->GetCurrUseSkillInfo(), mimic);

  // The known skills are now Tackle, Ember and a new Mimic, and the current skill is still Mimic.
  // A free Mimic slot does not help when the copied skill is already known.
  user_->m_activeSkillInfoList.push_back(Own(S::Mimic));
  EXPECT_FALSE(Verdict());  // Ember is known now
}

TEST_F(SkillCallsTest, MeFirstCopiesThePendingSkillWithMorePower) {
  Use(S::MeFirst);
  const auto theirs = Own(S::Ember);
  // The target's chosen skill is not enough by itself; its side must also not have acted yet,
  // which the flag below controls.
  target_->SetCurrUseSkillInfo(theirs);
  EXPECT_FALSE(Verdict());  // the target's side has acted

  target_->GetPlayerEntity()->m_hadDoThisAction = false;
  EXPECT_TRUE(Verdict());
  const auto& copied = user_->GetCurrUseSkillInfo();
  EXPECT_EQ(copied->m_id, S::Ember);
  // The expected power starts from a newly created config record, so the check does not depend on
  // the 40 that Own puts into the target's record.
  const auto config = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(S::Ember);
  EXPECT_FLOAT_EQ(copied->m_skillPower, config->m_skillPower * 1.5f);
  EXPECT_TRUE(copied->StartByOtherSKill);
}

TEST_F(SkillCallsTest, NoTargetsBlocks) {
  // Tackle has no condition of its own, so the empty target list is the only reason left for a
  // block.
  Use(S::Tackle);
  user_->SetTargetList(Entity::EntityList{});
  EXPECT_FALSE(Verdict());
}

}  // namespace
