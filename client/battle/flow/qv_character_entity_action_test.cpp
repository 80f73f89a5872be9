// The active-skill action of a hero against one foe: pre-checks that block
// or replace the skill, the skill history, the hit-side effects before a
// skill lands, and the end of the action with the turn-end check, on the
// virtual clock.

#include <functional>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/rules/qv_choice_status.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/log.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

using Sk = QVSkillIds;
// The class types go into the classType argument of Skill, kFire into its element argument and
// kContact into its mode list. All are plain int32 values, so two swapped arguments still compile.
constexpr std::int32_t kPhysical = 1;
constexpr std::int32_t kStatus = 3;
constexpr std::int32_t kFire = 9;
constexpr std::int32_t kContact = 5;

// Shared ground for the action tests. A test prepares buffers or fields, calls Act to start the
// hero's skill, and then either calls ChangeToIdleState to end the action at once or runs the
// virtual clock. Results are read from lines_, the skill history, HP, buffers and turnEnds_.
class ActionTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    QVFieldBufferMgr::Instance()->Init();
    // These two skills replace the chosen one: the forced cases expect Struggle as the current
    // skill, and confusion expects NoPropertySkill.
    hero_->m_specialSkillInfoList = {Skill(Sk::Struggle, 0, kPhysical), Skill(Sk::NoPropertySkill, 0, kPhysical)};
    // Keeps the turn number from every turn-end message, so a test can check both that the message
    // came and which turn it named.
    events::Messenger::AddListener<int32_t>(QVMacro::CST_BATTLE_TURN_END, this,
                                            [this](int32_t turn) { turnEnds_.push_back(turn); });
  }
  void TearDown() override {
    AbilityHookTest::TearDown();
  }

  // Builds a skill ready to use. The name is made from the id, so 400100001 gives
  // "skill400100001", the text the action log test looks for. PP starts at 10, so an expected 9
  // means that one use was paid for and 10 that none was.
  static std::shared_ptr<QVSkillInfo> Skill(std::int32_t id, std::int32_t element, std::int32_t classType,
                                            std::vector<std::int32_t> modes = {}) {
    auto skill = MakeSkill(id, element, 40, classType, std::move(modes));
    skill->m_name = "skill" + std::to_string(id);
    skill->m_attackPriority = QVBattlePriority::E_FRONT;
    skill->m_currPPVal = 10;
    return skill;
  }

  // The hero chooses the skill and acts.
  std::shared_ptr<QVSkillInfo> Act(std::shared_ptr<QVSkillInfo> skill) {
    // Adds the skill to the hero's active list, makes it the current one and starts the action,
    // but does not end it. The same pointer comes back, so a test can read PP, element or owner
    // after the action has changed them. Calling it twice leaves both skills in the list.
    hero_->m_activeSkillInfoList.push_back(skill);
    hero_->SetCurrUseSkillInfo(skill);
    // Drops lines written during preparation, such as those from giving a buffer, because many
    // tests compare the whole of lines_ with what the action alone should write.
    lines_.clear();
    hero_->DoBattleAction();
    return skill;
  }

  // Announced and Failed search the whole of lines_ for one key, so other lines before or after do
  // not matter. Tests that care about order or extra lines compare the vector itself.
  bool Announced() const { return std::find(lines_.begin(), lines_.end(), "BATTLE_DLG_003") != lines_.end(); }
  bool Failed() const { return std::find(lines_.begin(), lines_.end(), "BATTLE_TIP_009") != lines_.end(); }

  std::vector<int32_t> turnEnds_;
};

TEST_F(ActionTest, FlinchBlocksWithoutHistoryAndReturnsToIdleAfterTheDelay) {
  GiveBuffer(hero_, BT::Flinch);
  Act(Skill(400100001, 0, kPhysical));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_TIP_018"});
  EXPECT_TRUE(hero_->UsedSkillList().empty());
  EXPECT_EQ(hero_->m_battleActionType, static_cast<int32_t>(QVBattleActionType::DO_NOTHING));
  engine::Engine::RunFor(1.7);
  EXPECT_EQ(hero_->GetBattleState(), QVEntityBattleState::E_NORMAL_SKILL_ATTACK);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(hero_->GetBattleState(), QVEntityBattleState::E_IDLE);
}

// An idle creature waits for a running battle: the start, and the end of
// its finish, set it preparing to attack in the next frame.
TEST_F(ActionTest, AnIdleCreaturePreparesToAttackOnceTheBattleRuns) {
  using S = QVEntityBattleState;
  // Finished is cleared first, so that the missing start is the one thing holding the creature
  // idle. A whole second passes to show that waiting alone does not move it on.
  QVBattleDataMgr::SetBattleFinished(false);
  QVBattleDataMgr::SetBattleStarted(false);
  hero_->ChangeToIdleState();
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(hero_->GetBattleState(), S::E_IDLE);
  QVBattleDataMgr::SetBattleStarted(true);
  engine::Engine::RunFrame();
  EXPECT_EQ(hero_->GetBattleState(), S::E_PREPARE_TO_ATTACK);

  // Started stays true here, so this half shows that the finished flag holds the creature back by
  // itself. Clearing it is enough for the next frame to move the creature on.
  QVBattleDataMgr::SetBattleFinished(true);
  hero_->ChangeToIdleState();
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(hero_->GetBattleState(), S::E_IDLE);
  QVBattleDataMgr::SetBattleFinished(false);
  engine::Engine::RunFrame();
  EXPECT_EQ(hero_->GetBattleState(), S::E_PREPARE_TO_ATTACK);
}

// ---- forced skills and the history ----

struct ForcedCase {
  // One row gives the hero a buffer, some earlier history and a chosen skill. encoreSkill is
  // handed to GiveBuffer as its extra value and stays 0 for buffers other than Encore; struggle
  // says whether Struggle must take the place of the chosen skill.
  const char* name;
  std::int32_t buff;
  std::int32_t classType;
  std::vector<std::int32_t> earlier;  // ids of earlier history records
  std::int32_t encoreSkill = 0;
  bool struggle = false;
};
class ForcedSkillTest : public ActionTest, public ::testing::WithParamInterface<ForcedCase> {};

// The history must name the skill that was really used, so a replaced skill is recorded as
// Struggle and not as the chosen id. Exactly one record is added: with two earlier ones the list
// must hold 3. The replacement is announced like a normal skill.
TEST_P(ForcedSkillTest, RecordsTheSkillActuallyUsed) {
  const ForcedCase& c = GetParam();
  constexpr std::int32_t kChosen = 400100033;
  GiveBuffer(hero_, c.buff, c.encoreSkill);
  for (std::int32_t id : c.earlier) hero_->UsedSkillList().push_back({id, false, 0, kPhysical, 0});
  Act(Skill(kChosen, 0, c.classType));
  ASSERT_EQ(hero_->UsedSkillList().size(), c.earlier.size() + 1);
  const std::int32_t expected = c.struggle ? Sk::Struggle : kChosen;
  EXPECT_EQ(hero_->UsedSkillList().back().UseSkillId, expected);
  EXPECT_EQ(hero_->UsedSkillList().back().Round, QVBattleDataMgr::m_staTurnCount);
  ASSERT_TRUE(hero_->GetCurrUseSkillInfo());
  EXPECT_EQ(hero_->GetCurrUseSkillInfo()->m_id, expected);
  EXPECT_TRUE(Announced());
}

// Torment needs two earlier records and looks at the latest. After {1, 400100033} the chosen
// 400100033 would repeat, so Struggle is used; after {400100033, 1} the latest is 1 and the skill
// passes; a single earlier record does not block even the same skill. Encore forces Struggle when
// its stored id, 400100099, differs from the chosen one.
INSTANTIATE_TEST_SUITE_P(
    Rows, ForcedSkillTest,
    ::testing::Values(ForcedCase{"TauntStatus", BT::Taunt, kStatus, {}, 0, true},
                      ForcedCase{"TauntPhysical", BT::Taunt, kPhysical, {}, 0, false},
                      ForcedCase{"TormentOneEarlierRecord", BT::Torment, kPhysical, {400100033}, 0, false},
                      ForcedCase{"TormentRepeatAfterTwo", BT::Torment, kPhysical, {1, 400100033}, 0, true},
                      ForcedCase{"TormentOtherSkillAfterTwo", BT::Torment, kPhysical, {400100033, 1}, 0, false},
                      ForcedCase{"EncoreOtherSkill", BT::Encore, kPhysical, {}, 400100099, true},
                      ForcedCase{"EncoreSameSkill", BT::Encore, kPhysical, {}, 400100033, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the record and the current skill differ on purpose: the history keeps the chosen id, marked
// as failed, while the current skill becomes NoPropertySkill. The forced skills above instead
// record the replacement. The chosen skill is not announced either, since the confusion line is
// the single line written.
TEST_F(ActionTest, ConfusionHitsItselfWithTheTypelessSkillAndMarksTheRecordFailed) {
  hero_->Chaos(true);
  Act(Skill(400100001, 0, kPhysical));
  ASSERT_EQ(hero_->UsedSkillList().size(), 1u);
  EXPECT_TRUE(hero_->UsedSkillList().back().IsFaild);
  EXPECT_EQ(hero_->UsedSkillList().back().UseSkillId, 400100001);
  EXPECT_EQ(hero_->GetCurrUseSkillInfo()->m_id, Sk::NoPropertySkill);
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_10021"});
}

// The foe and the hero hold two separate skill objects with the same id, so the match has to be
// made by id and not by pointer. The refused skill still gets a history record, marked as failed.
TEST_F(ActionTest, ImprisonBlocksASkillTheFoeKnows) {
  GiveBuffer(enemy_, BT::Imprison);
  enemy_->m_activeSkillInfoList.push_back(Skill(400100001, 0, kPhysical));
  Act(Skill(400100001, 0, kPhysical));
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(hero_->UsedSkillList().back().IsFaild);
}

// The action changes the element on the skill object itself, from 0 to 12. Ending the action has
// to put 0 back, or the hero's skill would keep the new element for later turns.
TEST_F(ActionTest, IonDelugeTurnsTheNormalSkillElectricForThisActionOnly) {
  store_->m_isUseIonDeluge = true;
  auto skill = Act(Skill(400100001, 0, kPhysical));
  EXPECT_EQ(skill->m_elementType, 12);
  hero_->ChangeToIdleState();
  EXPECT_EQ(skill->m_elementType, 0);
}

TEST_F(ActionTest, AnImmuneBossWithATargetRefusesTheSkill) {
  QVInstanceItemInfo instance;
  instance.m_type = QVInstanceType::E_TYPE_MYTHICAL;
  store_->m_currInstanceInfo = instance;
  QVSkillDataMgr::SharedInstance()->SetGuildWarNotSupportSkillList({400100001});
  // Confirms that the instance type and the skill list really make this skill immune, so the
  // refusal below cannot come from a faulty setup.
  ASSERT_TRUE(store_->IsMythicalPveImmuneSkill(400100001, CampType::E_ENEMY));
  Act(Skill(400100001, 0, kPhysical));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_TIP_0034"});
  EXPECT_TRUE(hero_->UsedSkillList().empty());

  // No target to be immune: the action goes on (and fails for want of a target).
  engine::Engine::RunFor(1.9);
  foe_->RemoveEntity(enemy_);
  Act(Skill(400100001, 0, kPhysical));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_TIP_009"});
  // The refused action left the history empty, so the single record comes from this second action.
  EXPECT_EQ(hero_->UsedSkillList().size(), 1u);
}

// The line written for every action: who, which skill, the verdict and the
// targets (each followed by a space), or none without a target list.
TEST_F(ActionTest, TheActionLineNamesTheSkillTheVerdictAndTheTargets) {
  enum class Setup { Plain, Imprisoned, NoTarget };
  const struct {
    const char* name;
    Setup setup;
    const char* line;
  } cases[] = {
      {"allowed", Setup::Plain, "PreEnterActiveSkillState hero skill=skill400100001 allowed=true targets=enemy "},
      {"refused", Setup::Imprisoned, "PreEnterActiveSkillState hero skill=skill400100001 allowed=false targets=enemy "},
      {"no target", Setup::NoTarget, "PreEnterActiveSkillState hero skill=skill400100001 allowed=true targets=none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the battle for each row, so an Imprison or a removed foe from one row cannot leak
    // into the next. Teardown comes first because the framework has already run SetUp, and its own
    // final TearDown then matches the last SetUp made here.
    TearDown();
    SetUp();
    if (c.setup == Setup::Imprisoned) {
      GiveBuffer(enemy_, BT::Imprison);
      enemy_->m_activeSkillInfoList.push_back(Skill(400100001, 0, kPhysical));
    } else if (c.setup == Setup::NoTarget) {
      foe_->RemoveEntity(enemy_);
    }
    engine::LogCapture logs;
    Act(Skill(400100001, 0, kPhysical));
    std::vector<std::string> actionLines;
    for (const engine::LogRecord& r : logs.Records())
      if (r.level == engine::LogLevel::Trace && r.text.starts_with("PreEnterActiveSkillState ")) actionLines.push_back(r.text);
    // Comparing whole vectors also proves that an action writes this line exactly once. In the row
    // without a target the verdict is still true: the pre-checks pass, and the missing target is
    // shown by "none".
    EXPECT_EQ(actionLines, std::vector<std::string>{c.line});
  }
}

// ---- abilities of the user ----

struct UserAbilityCase {
  // draws lists the scripted random results in the order the action takes them. lines holds what
  // the ability writes; the test adds the skill announcement after it, so the ability must act
  // before the skill is announced.
  const char* name;
  std::int32_t ability;
  std::int32_t element;
  std::vector<std::int32_t> draws;
  std::vector<std::string> lines;  // before the announcement
  BuffSet heroBuffs;
  BuffSet foeBuffs;
};
class UserAbilityTest : public ActionTest, public ::testing::WithParamInterface<UserAbilityCase> {};

TEST_P(UserAbilityTest, ActsOnTheSkillAboutToBeUsed) {
  const UserAbilityCase& c = GetParam();
  // Arguments are set for the three abilities at once, but the hero gets just the one named by the
  // row.
  SetArgs({{Ch::IntensifyMetal, {0.3f}}, {Ch::LavaPower, {0.2f}}, {Ch::LightningPower, {}}});
  hero_->SetCurrCharacteristicId(c.ability);
  ScriptedDraws draws(c.draws);
  Act(Skill(400100001, c.element, kPhysical));
  // Fails if the ability took fewer draws than scripted, for example if it stopped after a first
  // failed draw.
  EXPECT_TRUE(draws.AllUsed());
  std::vector<std::string> expected = c.lines;
  expected.push_back("BATTLE_DLG_003");
  EXPECT_EQ(lines_, expected);
  EXPECT_EQ(Buffs(hero_), c.heroBuffs);
  EXPECT_EQ(Buffs(enemy_), c.foeBuffs);
}

// IntensifyMetal takes two draws: the second still happens when the first fails, and it alone
// raises the special defence level by 1. With element 0 the row scripts no draws and expects no
// effect. LavaPower puts its burn on the target, while the other two abilities strengthen the
// hero.
INSTANTIATE_TEST_SUITE_P(
    Rows, UserAbilityTest,
    ::testing::Values(
        UserAbilityCase{"IntensifyMetalSecondDrawOnly", Ch::IntensifyMetal, 8, {kFail, kPass}, {"BATTLE_DLG_291_NEW"},
                        {{BT::IncreaseSpecialDefLv, 1.0f}}, {}},
        UserAbilityCase{"IntensifyMetalBothFail", Ch::IntensifyMetal, 8, {kFail, kFail}, {}, {}, {}},
        UserAbilityCase{"IntensifyMetalNotSteel", Ch::IntensifyMetal, 0, {}, {}, {}, {}},
        UserAbilityCase{"LavaPowerBurnsTheTarget", Ch::LavaPower, 0, {kPass}, {"BATTLE_DLG_292_NEW"}, {},
                        {{BT::Burn, 0.0f}}},
        UserAbilityCase{"LightningPowerElectric", Ch::LightningPower, 12, {}, {"BATTLE_DLG_1040_NEW"},
                        {{BT::IncreasePhysicalAtkLv, 1.0f}, {BT::IncreaseSpecialAtkLv, 1.0f}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Healing Wish ----

TEST_F(ActionTest, HealingWishWithNobodyToSendInFailsAndKeepsTheUser) {
  // With no reserve the skill fails before the cost is paid: HP stays at 140, no wish is left on
  // the player, and the hero is back to idle within 1.9 s.
  Act(Skill(Sk::HealingWish, 0, kStatus));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_TIP_0030"});
  EXPECT_EQ(hero_->GetCurrHp(), 140);
  EXPECT_FALSE(me_->IsNeedToDoHealingWish());
  engine::Engine::RunFor(1.9);
  EXPECT_EQ(hero_->GetBattleState(), QVEntityBattleState::E_IDLE);
}

TEST_F(ActionTest, LunarDanceWithAReserveFaintsTheUserForTheNextCreature) {
  // The reserve is what lets the skill succeed. The wish is kept on the player and not on the
  // hero, who is at 0 HP by then, and Lunar Dance also asks for PP to be restored.
  AddCreature(me_, "reserve", 10, nullptr, false);
  Act(Skill(Sk::LunarDance, 0, kStatus));
  EXPECT_EQ(hero_->GetCurrHp(), 0);
  EXPECT_TRUE(me_->IsNeedToDoHealingWish());
  EXPECT_TRUE(me_->IsNeedHealingAllPP());
}

// ---- protections of the target's side ----

struct GuardCase {
  const char* name;
  std::int32_t field;
  std::int32_t skillId;
  std::int32_t classType;
  std::int32_t priority;
  bool blocked;
};
class GuardTest : public ActionTest, public ::testing::WithParamInterface<GuardCase> {};

// The guard is placed on the foe's side and the hero attacks into it. Each row must end in exactly
// one of the two outcomes, failed or announced.
TEST_P(GuardTest, BlocksByPriorityOrClass) {
  const GuardCase& c = GetParam();
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(foe_->GetBattleIndex(), c.field, 5, 1, enemy_);
  ASSERT_TRUE(QVFieldBufferMgr::Instance()->GetFieldBuffer(enemy_, c.field));
  auto skill = Skill(c.skillId, 0, c.classType);
  skill->m_skillPriority = c.priority;
  Act(skill);
  EXPECT_EQ(Failed(), c.blocked);
  EXPECT_EQ(Announced(), !c.blocked);
}

// QuickGuard goes by priority and ignores the class: 1 is blocked for physical and status skills,
// 0 passes. CraftyShield goes by class: a status skill is blocked even at priority 0, except
// Perish Song, and a physical one passes.
INSTANTIATE_TEST_SUITE_P(
    Rows, GuardTest,
    ::testing::Values(GuardCase{"QuickGuardPriorityOne", BT::QuickGuard, 400100001, kPhysical, 1, true},
                      GuardCase{"QuickGuardStatusPriorityOne", BT::QuickGuard, 400100002, kStatus, 1, true},
                      GuardCase{"QuickGuardPriorityZero", BT::QuickGuard, 400100001, kPhysical, 0, false},
                      GuardCase{"CraftyShieldStatus", BT::CraftyShield, 400100002, kStatus, 0, true},
                      GuardCase{"CraftyShieldPerishSong", BT::CraftyShield, Sk::PerishSong, kStatus, 0, false},
                      GuardCase{"CraftyShieldPhysical", BT::CraftyShield, 400100001, kPhysical, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- costs before the skill lands ----

TEST_F(ActionTest, PowderExplodesAFireSkillForAQuarterAndSpendsItsPP) {
  // The blast costs a quarter of 140, so 35 HP, and uses up the buffer. The skill fails, yet PP
  // still drops from 10 to 9.
  GiveBuffer(hero_, BT::Powder);
  auto skill = Act(Skill(400100052, kFire, kPhysical));
  EXPECT_EQ(hero_->GetCurrHp(), 140 - 35);
  EXPECT_TRUE(Failed());
  EXPECT_FALSE(hero_->IsExistBuffer(BT::Powder));
  EXPECT_EQ(skill->m_currPPVal, 9);
}

TEST_F(ActionTest, ShieldsOfAProtectingTargetPunishContactSkills) {
  GiveBuffer(enemy_, BT::Protect);
  enemy_->m_isUseSpikyShield = true;
  Act(Skill(400100001, 0, kPhysical, {kContact}));
  EXPECT_EQ(hero_->GetCurrHp(), 140 - 17);  // an eighth, truncated
  EXPECT_TRUE(Announced());                 // the Protect itself stops it later

  // Ends the first action before the next begins. The flags are then swapped, so the King's Shield
  // part cannot cost HP again and the 17 lost stays the total to the end of the test.
  hero_->ChangeToIdleState();
  enemy_->m_isUseSpikyShield = false;
  enemy_->m_isUseKingShield = true;
  Act(Skill(400100003, 0, kPhysical, {kContact}));
  EXPECT_EQ(Buffs(hero_), (BuffSet{{BT::DecreasePhysicalAtkLv, -2.0f}}));

  hero_->ChangeToIdleState();
  Act(Skill(400100004, 0, kPhysical));  // no contact: nothing
  // The King's Shield flag and Protect are still set, so the missing contact mode is what spares
  // the hero. The one buffer counted is the drop left by the previous action.
  EXPECT_EQ(Buffs(hero_).size(), 1u);
  EXPECT_EQ(hero_->GetCurrHp(), 140 - 17);
}

struct BlockedCase {
  const char* name;
  std::int32_t skillId;
  std::int32_t ppLeft;
};
class BlockedPPTest : public ActionTest, public ::testing::WithParamInterface<BlockedCase> {};

// A blocked skill normally keeps its PP at 10, but Rototiller and Flower Shield still pay 1. The
// blocked path must also record the failure, end the hero's Fly and set the hero as the skill's
// owner.
TEST_P(BlockedPPTest, OnlyTheFieldSkillsSpendPPWhenBlocked) {
  GiveBuffer(hero_, BT::Stiff);
  GiveBuffer(hero_, BT::Fly);
  auto skill = Act(Skill(GetParam().skillId, 0, kStatus));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_TIP_009"});
  EXPECT_EQ(skill->m_currPPVal, GetParam().ppLeft);
  EXPECT_TRUE(hero_->UsedSkillList().back().IsFaild);
  EXPECT_FALSE(hero_->IsExistBuffer(BT::Fly));
  EXPECT_EQ(skill->Owner(), hero_);
}

INSTANTIATE_TEST_SUITE_P(Rows, BlockedPPTest,
                         ::testing::Values(BlockedCase{"Rototiller", Sk::Rototiller, 9},
                                           BlockedCase{"FlowerShield", Sk::FlowerShield, 9},
                                           BlockedCase{"Other", 400100002, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- end of the action ----

struct ExitCase {
  const char* name;
  QVInstanceType kind;
  bool otherSideQueued;
  bool turnEnds;
};
class ActionExitTest : public ActionTest, public ::testing::WithParamInterface<ExitCase> {};

// Ending the action takes the hero's side out of the queue at once, but the turn-end check waits
// on a timer. Nothing may be announced before the clock moves, and 0.02 s is enough for the check
// to run. The waiting flag clears in every row, even where no turn end is sent.
TEST_P(ActionExitTest, AnnouncesTheTurnEndAHundredthLaterWhenNobodyIsLeftToAct) {
  const ExitCase& c = GetParam();
  QVInstanceItemInfo instance;
  instance.m_type = c.kind;
  store_->m_currInstanceInfo = instance;
  ASSERT_EQ(QVTimerMgr::m_self, nullptr);  // the battle made none: the action makes its own
  store_->F_AddAttackQueueByPlayer(me_);
  if (c.otherSideQueued) store_->F_AddAttackQueueByPlayer(foe_);
  Act(Skill(400100001, 0, kPhysical));
  hero_->ChangeToIdleState();
  EXPECT_EQ(store_->GetCharacterQList(), c.otherSideQueued ? std::vector<QVBattlePlayerEntity*>{foe_}
                                                           : std::vector<QVBattlePlayerEntity*>{});
  EXPECT_TRUE(store_->IsWaitingForTurnEnd());
  EXPECT_TRUE(turnEnds_.empty());
  engine::Engine::RunFor(0.02);
  EXPECT_FALSE(store_->IsWaitingForTurnEnd());
  EXPECT_EQ(turnEnds_, c.turnEnds ? std::vector<int32_t>{QVBattleDataMgr::m_staTurnCount} : std::vector<int32_t>{});
}

// A normal battle ends the turn only when the queue is empty, and real PvP does so here too.
// Royal, Multy and PveDouble have an empty queue as well but send no turn end from this check.
INSTANTIATE_TEST_SUITE_P(
    Rows, ActionExitTest,
    ::testing::Values(ExitCase{"NormalQueueEmpty", QVInstanceType::E_TYPE_NORMAL, false, true},
                      ExitCase{"NormalOtherSideLeft", QVInstanceType::E_TYPE_NORMAL, true, false},
                      ExitCase{"RealPvp", QVInstanceType::E_REAL_PVP, false, true},
                      ExitCase{"Royal", QVInstanceType::E_PVP_ROYAL, false, false},
                      ExitCase{"Multy", QVInstanceType::E_PVP_MULTY, false, false},
                      ExitCase{"PveDouble", QVInstanceType::E_PVE_DOUBLE, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A medicine's turn skip (2 s) and an action's turn-end check (0.01 s) are
// pending together when a creature acts while the other side's item is
// being used: neither may swallow the other.
TEST_F(ActionTest, TheItemsTurnSkipAndTheActionsTurnEndCheckAreSeparateTimers) {
  // Made up front, so the item and the action find the same timer manager.
  engine::GameObject::Create("QVTimerMgr")->AddComponent<QVTimerMgr>();
  int skips = 0;
  events::Messenger::AddListener(QVMacro::BATTLE_PLAYER_SKIP_THIS_TURN, this, [&skips] { ++skips; });
  auto info = std::make_shared<LocalDataProto::QVLocalItemInfo>();
  info->m_id = 100300002;
  info->m_name = "Potion";
  info->m_medicineEffectInfo.emplace().m_hpCoverType = 1;
  QVUIItemBaseItem potion;
  potion.m_localItem = info;
  potion.m_pbItem = std::make_shared<protocol::ItemMsg>();
  potion.m_pbItem->itemCount = 2;

  // Both orders are tried because a timer started second could replace the first. The battle is
  // not rebuilt between passes, so the counters are reset by hand.
  for (const bool itemFirst : {true, false}) {
    SCOPED_TRACE(itemFirst ? "item, then the action" : "the action, then the item");
    skips = 0;
    turnEnds_.clear();
    if (itemFirst) enemy_->UseItem(potion, QVItem::E_HP_PP, true);
    Act(Skill(400100001, 0, kPhysical));
    hero_->ChangeToIdleState();
    if (!itemFirst) enemy_->UseItem(potion, QVItem::E_HP_PP, true);
    // First step: 0.02 s passes the action's check but not the item's skip. The next 2.0 s bring
    // the total to 2.02 s, past the skip, which must fire exactly once.
    engine::Engine::RunFor(0.02);
    EXPECT_EQ(turnEnds_.size(), 1u);
    EXPECT_FALSE(store_->IsWaitingForTurnEnd());
    engine::Engine::RunFor(2.0);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(foe_->m_battleActionType, QVBattleActionType::USE_ITEM);
  }
  // The listener holds a reference to the local skips, so it must be gone before the test body
  // returns.
  events::Messenger::RemoveListener(QVMacro::BATTLE_PLAYER_SKIP_THIS_TURN, this);
}

// The queue starts as me, foe, third. Quash moves foe to the back and the end of the action
// removes me, leaving third, foe. Me is then added again, After You brings foe to the front, and
// once me is removed the queue is foe, third.
TEST_F(ActionTest, QuashSendsTheTargetsSideToTheBackAndAfterYouToTheFront) {
  AddSide(CampType::E_ENEMY, 2);
  QVBattlePlayerEntity* third = store_->GetPlayerEntityByBattleIndex(2);
  store_->F_AddAttackQueueByPlayer(me_);
  store_->F_AddAttackQueueByPlayer(foe_);
  store_->F_AddAttackQueueByPlayer(third);
  Act(Skill(Sk::Quash, 0, kStatus));
  hero_->ChangeToIdleState();
  EXPECT_EQ(store_->GetCharacterQList(), (std::vector<QVBattlePlayerEntity*>{third, foe_}));

  store_->F_AddAttackQueueByPlayer(me_);
  store_->m_isUseAfterYouCount = 1;
  enemy_->SetCurrUseSkillInfo(Skill(400100001, 0, kPhysical));
  Act(Skill(Sk::AfterYou, 0, kStatus));
  hero_->ChangeToIdleState();
  EXPECT_EQ(store_->GetCharacterQList(), (std::vector<QVBattlePlayerEntity*>{foe_, third}));
}

TEST_F(ActionTest, AfterYouFailsWithoutTheOnceAThisTurnCount) {
  store_->m_isUseAfterYouCount = 0;
  Act(Skill(Sk::AfterYou, 0, kStatus));
  // The lines of the action's start are dropped, so the failure line has to come from ending the
  // action, which is where After You is settled.
  lines_.clear();
  hero_->ChangeToIdleState();
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_041"});
}

TEST_F(ActionTest, FoulPlayGivesTheBorrowedAttackBack) {
  Act(Skill(Sk::FoulPlay, 0, kPhysical));
  // 999 stands in for a borrowed attack value. Ending the action must reset it to the hero's own
  // default, or later skills would still use the foe's strength.
  hero_->SetCurrPhysicalDamage(999);
  hero_->ChangeToIdleState();
  EXPECT_EQ(hero_->m_currPhysicalDamage, hero_->GetDefaultPhysicalDamage());
}

// Ending an action removes the substitute only once its HP is gone: with 5 left, both buffer and
// avatar stay; with 0, both go together.
TEST_F(ActionTest, ASpentDollGoesAtTheEndOfTheAction) {
  GiveBuffer(hero_, BT::Substitute);
  hero_->m_SubstituteAvatar = engine::GameObject::Create("VX_Pet", hero_->gameObject());
  hero_->SubstituteHp(5);
  Act(Skill(400100001, 0, kPhysical));
  hero_->ChangeToIdleState();
  EXPECT_TRUE(hero_->IsHaveSubstitute());
  EXPECT_TRUE(hero_->m_SubstituteAvatar);

  hero_->SubstituteHp(0);
  Act(Skill(400100001, 0, kPhysical));
  hero_->ChangeToIdleState();
  EXPECT_FALSE(hero_->IsHaveSubstitute());
  EXPECT_FALSE(hero_->m_SubstituteAvatar);
}


// ---- the status settled before a turn's choice ----

struct SettleCase {
  // The rows separate a spent doll (0 HP) from no doll at all (-1), since only the first has
  // something to remove.
  const char* name;
  int dollHp;  // below 0: no substitute
  bool skippedLastTurn;
  bool recharging;
  bool dollAfter;
  bool skipsThisTurn;
  std::vector<std::string> tips;
};
class SettleTest : public ActionTest, public ::testing::WithParamInterface<SettleCase> {};

// Calls SettleChoiceStatus directly, without an action. The buffer and the avatar must agree
// afterwards, and the recharge buffer must be gone in every row, so one recharge costs one turn.
TEST_P(SettleTest, SubstituteSkipAndRecharge) {
  const SettleCase& c = GetParam();
  if (c.dollHp >= 0) {
    GiveBuffer(hero_, BT::Substitute);
    hero_->m_SubstituteAvatar = engine::GameObject::Create("VX_Pet", hero_->gameObject());
    hero_->SubstituteHp(c.dollHp);
  }
  if (c.recharging) GiveBuffer(hero_, BT::Stiff);
  hero_->SetSkipThisTurn(c.skippedLastTurn);
  lines_.clear();
  SettleChoiceStatus(*hero_);
  EXPECT_EQ(hero_->IsHaveSubstitute(), c.dollAfter);
  EXPECT_EQ(static_cast<bool>(hero_->m_SubstituteAvatar), c.dollAfter);
  EXPECT_EQ(hero_->IsSkipThisTurn(), c.skipsThisTurn);
  EXPECT_FALSE(hero_->IsExistBuffer(BT::Stiff));
  EXPECT_EQ(lines_, c.tips);
}

// The last row fixes the order of the steps: the old skip is cleared first, then the recharge sets
// a new one. The other way round, the clearing would wipe out the recharge and the creature could
// act.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettleTest,
    ::testing::Values(SettleCase{"SpentDollGoes", 0, false, false, false, false, {}},
                      SettleCase{"DollWithHpStays", 5, false, false, true, false, {}},
                      SettleCase{"LastSkipIsCleared", -1, true, false, false, false, {}},
                      SettleCase{"RechargeSkips", -1, false, true, false, true, {"BATTLE_TIP_016"}},
                      SettleCase{"RechargeAfterASkipSkipsAgain", 5, true, true, true, true, {"BATTLE_TIP_016"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
