// Switching creatures through the battle controller, on the virtual clock:
// the player's switch through the attack queue, switches forced by an
// opponent's skill, Pursuit on a creature that leaves, Baton Pass, the
// choice after a faint, and the forced switch window's answers.

#include "client/battle/battle_screen_test_support.h"
#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/rules/qv_skill_ids.h"

namespace {

using Sk = QVSkillIds;

// A foe whose action is scripted: it notes what it saw, hits for 10 and is
// done a moment later.
class ScriptedFoe : public TestCombatant {
 public:
  // While this is null the foe only counts its actions and hits nobody, as in the Baton Pass test.
  QVCharacterEntity* m_target = nullptr;
  int m_actions = 0;
  bool m_targetWasPursued = false;
  bool m_targetWasOnField = false;

  void ActiveSkillStateEnter() override {
    ++m_actions;
    if (m_target) {
      // The target's state is noted during the action, because the pursued mark and the place on
      // the field are gone once the switch completes.
      m_targetWasPursued = m_target->GetIsPursuited();
      const auto& onField = m_target->GetPlayerEntity()->GetCurrEntityList();
      m_targetWasOnField = std::find(onField.begin(), onField.end(), m_target) != onField.end();
      m_target->SetCurrHp(m_target->GetCurrHp() - 10);
    }
    ChangeToIdleStateAfter(0.1f);  // the action's end, as a real one has
  }
};

using Confirm = std::function<void(QVCharacterEntity*, QVCharacterEntity*, QVCharacterEntity*)>;
using Cancel = std::function<void(QVCharacterEntity*)>;

// Adds a benched creature, a battle manager and a fake screen to the ability fixture. Tests give a
// command, let the virtual clock run and then look at the field, so the times passed to RunFor
// decide which stage of a switch they see.
class SwitchTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    bench_ = AddCreature(me_, "bench", 10, nullptr, false);
    QVFieldBufferMgr::Instance()->Init();
    manager_ = AddBattleManager();
    QVBattleDataMgr::SetBattleStarted(true);
    QVBattleDataMgr::SetBattleFinished(false);
    QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_NONE);
    events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, this,
                                                 [this](std::int32_t turn) { turnEnds_.push_back(turn); });
  }
  void TearDown() override {
    // These flags are static and outlive the fixture, so they are put back for the next test.
    QVBattleDataMgr::SetBattleStarted(false);
    QVBattleDataMgr::SetBattleFinished(false);
    QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_NONE);
    AbilityHookTest::TearDown();
  }

  // A scripted foe in place of the plain one.
  ScriptedFoe* UseScriptedFoe() {
    // The plain foe has to leave both the field list and the wave pools, or the side would still
    // count it. The manager's current enemy is then pointed at the new one.
    foe_->ClearCurrEntityList();
    foe_->GetWavesPoolList().clear();
    auto* foe = AddCreature<ScriptedFoe>(foe_, "chaser", 10);
    QVBattleEntityManager::SetCurrEntityOfCamp(CampType::E_ENEMY, foe);
    return foe;
  }

  // The window the controller opens, answered by the test.
  void CaptureWindow() {
    // The callbacks are stored instead of called, so the test decides when the window is answered
    // and can check the battle while the question is open.
    screen_.switchWindow = [this](QVCharacterEntity* source, const std::vector<QVCharacterEntity*>& creatures,
                                  Confirm confirm, Cancel cancel, QVCharacterEntity*, QVCharacterEntity*) {
      ++windows_;
      windowSource_ = source;
      candidates_ = creatures.size();
      confirm_ = std::move(confirm);
      cancel_ = std::move(cancel);
    };
  }

  static std::shared_ptr<QVSkillInfo> Pursuit() {
    auto skill = MakeSkill(Sk::Pursuit, 17, 40);
    skill->m_attackPriority = QVBattlePriority::E_FRONT;
    skill->m_currPPVal = 10;
    return skill;
  }
  const QVCombatantList& OnField() const { return me_->GetCurrEntityList(); }
  bool Said(const std::string& key) const { return std::find(lines_.begin(), lines_.end(), key) != lines_.end(); }

  QVBattleEntityManager* manager_ = nullptr;
  TestCombatant* bench_ = nullptr;
  std::vector<std::int32_t> turnEnds_;
  int windows_ = 0;
  QVCharacterEntity* windowSource_ = nullptr;
  std::size_t candidates_ = 0;
  Confirm confirm_;
  Cancel cancel_;
  FakeBattleScreen screen_;
};

// The state every finished switch must reach: the incoming creature alone on the field, the
// other's object inactive, the switch type cleared and the battle marked as started again. It
// holds only after the clock has run past the whole switch.
void ExpectSwitched(const QVCombatantList& onField, QVCharacterEntity* in, QVCharacterEntity* out) {
  EXPECT_EQ(onField, QVCombatantList{in});
  EXPECT_FALSE(out->gameObject()->activeSelf());
  EXPECT_EQ(QVBattleEntityManager::GetCurrPlayerEntity(), in);
  EXPECT_EQ(QVBattleDataMgr::GetChangeVXType(), ChangeVxType::E_NONE);
  EXPECT_TRUE(QVBattleDataMgr::GetBattleStarted());
}

TEST_F(SwitchTest, ThePlayersSwitchRunsThroughTheAttackQueue) {
  // With auto play off the side waits for the command that the test sends.
  QVBattleDataMgr::SetIsAutoPlay(false);
  manager_->StartTurnManager();
  manager_->StartCheckWaveEndRoutine();
  engine::Engine::RunFor(0.3);
  ASSERT_EQ(QVBattleEntityManager::GetCurrPlayerEntity(), hero_);

  // The message only records the command on the side, as the next two checks show; the switch
  // itself runs when the queue takes it up.
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_CHANGE_VX, bench_);
  EXPECT_EQ(me_->m_battleActionType, QVBattleActionType::CHANGE_VX);
  EXPECT_EQ(me_->m_changeCharacterEntity, bench_);
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(Said("BATTLE_DLG_006"));
  // Half a second in, the switch is under way: its type is set and the battle counts as not
  // started until the new creature stands.
  EXPECT_EQ(QVBattleDataMgr::GetChangeVXType(), ChangeVxType::E_BATTLE_ING);
  EXPECT_FALSE(QVBattleDataMgr::GetBattleStarted());

  engine::Engine::RunFor(6);
  ExpectSwitched(OnField(), bench_, hero_);
  const auto queue = store_->GetCharacterQList();
  // The switch was the side's action for this turn, so the side must be gone from the queue.
  EXPECT_EQ(std::count(queue.begin(), queue.end(), me_), 0);
  EXPECT_EQ(hero_->GetPlayerEntity()->GetWavePoolByEntity(hero_)->m_state, QVBattleWavesPool::State::E_IDLE);
  EXPECT_EQ(me_->GetWavePoolByEntity(bench_)->m_state, QVBattleWavesPool::State::E_IN_BATTLE);
  EXPECT_TRUE(me_->m_isChangeFinished);
  EXPECT_FALSE(turnEnds_.empty());  // the foe acted after the switch and ended the turn
}

TEST_F(SwitchTest, RoarDrivesThePlayersCreatureOut) {
  // True comes back at once, while the creatures change later on the clock.
  EXPECT_TRUE(manager_->ForceToChangeVX(CampType::E_PLAYER, Sk::Roar));
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(Said("BATTLE_DLG_032"));  // the forced switch waits first
  engine::Engine::RunFor(6);
  EXPECT_TRUE(Said("BATTLE_DLG_032"));
  ExpectSwitched(OnField(), bench_, hero_);
}

struct ForceCase {
  const char* name;
  std::int32_t skillId;
  bool magicCoat;
  bool expected;
};
class ForceFailsTest : public SwitchTest, public ::testing::WithParamInterface<ForceCase> {};

// In these rows the returned value and the field are separate matters. A skill that forces no
// switch, here Pursuit, returns true although nobody moves, so true alone does not prove that a
// creature left.
TEST_P(ForceFailsTest, NothingLeavesTheField) {
  if (GetParam().magicCoat) GiveBuffer(hero_, QVCharacterBuffer::MagicCoat);
  EXPECT_EQ(manager_->ForceToChangeVX(CampType::E_PLAYER, GetParam().skillId), GetParam().expected);
  engine::Engine::RunFor(6);
  EXPECT_EQ(OnField(), QVCombatantList{hero_});
  EXPECT_TRUE(hero_->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Rows, ForceFailsTest,
                         ::testing::Values(ForceCase{"MagicCoat", Sk::Whirlwind, true, false},
                                           ForceCase{"TeleportWithAReserve", Sk::Teleport, false, false},
                                           ForceCase{"OtherSkill", Sk::Pursuit, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchTest, RoarOnTheLastWildCreatureEndsTheBattleOnATrainerItFails) {
  // The NPC instance type makes this a trainer's battle, where Roar on the last creature fails.
  // Once the info is reset below, the same call succeeds.
  QVInstanceItemInfo info;
  info.m_type = QVInstanceType::E_TYPE_NPC;
  store_->m_currInstanceInfo = info;
  EXPECT_FALSE(manager_->ForceToChangeVX(CampType::E_ENEMY, Sk::Roar));
  engine::Engine::RunFor(2);
  EXPECT_FALSE(manager_->m_isBattleEnded);

  store_->m_currInstanceInfo.reset();
  EXPECT_TRUE(manager_->ForceToChangeVX(CampType::E_ENEMY, Sk::Roar));
  // The wild creature vanishes at once, but the battle ends later: still running at 0.9 seconds
  // and over at 1.1, with the line shown in between.
  EXPECT_FALSE(enemy_->gameObject()->activeSelf());
  engine::Engine::RunFor(0.9);
  EXPECT_FALSE(manager_->m_isBattleEnded);
  EXPECT_TRUE(Said("BATTLE_DLG_031"));
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(manager_->m_isBattleEnded);
  // Driving the wild creature off ends the battle without counting as a win.
  EXPECT_FALSE(store_->m_battleIsWin);
}

TEST_F(SwitchTest, PursuitHitsTheLeavingCreatureFirstAndEndsTheTurn) {
  ScriptedFoe* foe = UseScriptedFoe();
  foe->m_target = hero_;
  foe->SetCurrUseSkillInfo(Pursuit());
  // Both sides are queued, so the foe's action is still pending when the hero starts to leave.
  store_->F_AddAttackQueueByPlayer(me_);
  store_->F_AddAttackQueueByPlayer(foe_);
  const std::int64_t hp = hero_->GetCurrHp();

  manager_->PreChangeCharacter(hero_, bench_, false);
  // The foe acts inside the call, before the clock moves, and so hits while the hero is still on
  // the field.
  EXPECT_EQ(foe->m_actions, 1);
  EXPECT_TRUE(foe->m_targetWasPursued);
  EXPECT_TRUE(foe->m_targetWasOnField);
  engine::Engine::RunFor(6);
  EXPECT_EQ(hero_->GetCurrHp(), hp - 10);
  EXPECT_FALSE(hero_->GetIsPursuited());
  ExpectSwitched(OnField(), bench_, hero_);
  // The early hit takes the place of the foe's action in this turn, so only one turn end is heard.
  EXPECT_EQ(turnEnds_.size(), 1u);
}

TEST_F(SwitchTest, BatonPassIsNeverPursuedAndHandsItsStagesOver) {
  ScriptedFoe* foe = UseScriptedFoe();
  foe->SetCurrUseSkillInfo(Pursuit());
  // Two stages are raised so the hand-over can be seen: the bench creature must end at 2 and the
  // hero at 0.
  hero_->AttackLevel(2);
  store_->m_isBatonPass = true;

  events::Messenger::Broadcast<QVCharacterEntity*, QVCharacterEntity*, bool, bool>(
      QVMacro::BATTLE_PRE_CHANGE_CHARACTER, hero_, bench_, false, true);
  engine::Engine::RunFor(6);
  // The foe holds Pursuit just as in the previous test, so zero actions can be put down to the
  // Baton Pass.
  EXPECT_EQ(foe->m_actions, 0);
  ExpectSwitched(OnField(), bench_, hero_);
  EXPECT_EQ(bench_->AttackLevel(), 2);
  EXPECT_EQ(hero_->AttackLevel(), 0);
  EXPECT_FALSE(store_->m_isBatonPass);
  EXPECT_TRUE(turnEnds_.empty());
}

TEST_F(SwitchTest, APlainSwitchHealsTheIncomingCreatureByThePendingWish) {
  hero_->AddBufferDynamic(QVCharacterBuffer::Wish, 2, hero_, 1, 0, false, false, 0);
  bench_->SetCurrHp(20);
  manager_->PreChangeCharacter(hero_, bench_, false);
  engine::Engine::RunFor(6);
  ExpectSwitched(OnField(), bench_, hero_);
  // The heal is half the default HP of the hero, who made the wish, and not of the creature that
  // receives it.
  EXPECT_EQ(bench_->GetCurrHp(), 20 + hero_->GetDefaultHp() / 2);
}

// The player's creature faints and leaves the field; the wave-end watcher
// offers the choice.
class FaintSwitchTest : public SwitchTest {
 protected:
  // The hero is taken off the list as well as set to 0 HP, so the watcher finds the field empty
  // and has to fill it.
  void Faint() {
    QVBattleDataMgr::SetIsAutoPlay(false);
    manager_->StartCheckWaveEndRoutine();
    hero_->SetCurrHp(0);
    hero_->RemoveFromEntityList();
  }
};

TEST_F(FaintSwitchTest, WithTwoLeftTheWindowChoosesTheCreature) {
  TestCombatant* third = AddCreature(me_, "third", 10, nullptr, false);
  CaptureWindow();
  Faint();
  engine::Engine::RunFor(3);
  ASSERT_EQ(windows_, 1);
  // The source is null because the fainted creature has already left, so there is nobody to
  // replace.
  EXPECT_EQ(windowSource_, nullptr);
  // The window lists the whole team, fainted hero included: hero, bench and third make three.
  EXPECT_EQ(candidates_, 3u);
  EXPECT_TRUE(manager_->m_changeVXQueryFlag);
  EXPECT_TRUE(OnField().empty());

  confirm_(nullptr, third, nullptr);
  EXPECT_FALSE(manager_->m_changeVXQueryFlag);
  // No time passes between the confirm and this check, so the chosen creature must enter within
  // the call.
  EXPECT_EQ(OnField(), QVCombatantList{third});
}

TEST_F(FaintSwitchTest, WithOneLeftItComesInWithoutAWindow) {
  // The window is captured only to prove that it stays closed; with a single usable creature there
  // is nothing to ask.
  CaptureWindow();
  Faint();
  engine::Engine::RunFor(3);
  EXPECT_EQ(windows_, 0);
  EXPECT_EQ(OnField(), QVCombatantList{bench_});
}

TEST_F(FaintSwitchTest, WithoutAScreenTheFirstUsableCreatureComesIn) {
  // Two creatures could come in and no window handler is set, so the pick falls to the first in
  // team order, bench_ before third.
  AddCreature(me_, "third", 10, nullptr, false);
  Faint();
  engine::Engine::RunFor(3);
  EXPECT_FALSE(manager_->m_changeVXQueryFlag);
  EXPECT_EQ(OnField(), QVCombatantList{bench_});
}

TEST_F(SwitchTest, TheForcedWindowsConfirmDoesNotRestartABattleThatEnded) {
  CaptureWindow();
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_FORCE_OPEN_CHARACTER_CHANGE_WINDOW, hero_);
  ASSERT_EQ(windows_, 1);
  EXPECT_EQ(windowSource_, hero_);
  EXPECT_TRUE(manager_->m_changeVXQueryFlag);
  // The battle is held while the question is open and is marked as started again after the switch.
  EXPECT_FALSE(QVBattleDataMgr::GetBattleStarted());

  confirm_(hero_, bench_, nullptr);
  EXPECT_FALSE(manager_->m_changeVXQueryFlag);
  engine::Engine::RunFor(3.8);
  ExpectSwitched(OnField(), bench_, hero_);

  // The battle ends; nothing of the window may mark it running again.
  QVBattleDataMgr::SetBattleStarted(false);
  QVBattleDataMgr::SetBattleFinished(true);
  // Raising and lowering the flag imitates another answered question. If a routine from the first
  // window were still watching it, the battle would be marked as started within the five seconds
  // that follow.
  manager_->m_changeVXQueryFlag = true;  // a later question, answered
  engine::Engine::RunFor(0.5);
  manager_->m_changeVXQueryFlag = false;
  engine::Engine::RunFor(5);
  EXPECT_FALSE(QVBattleDataMgr::GetBattleStarted());
}

TEST_F(SwitchTest, TheForcedWindowsCancelSendsTheFirstUsableCreature) {
  AddCreature(me_, "third", 10, nullptr, false);
  CaptureWindow();
  manager_->ForceToOpenCharacterChangeWindow(hero_);
  ASSERT_EQ(windows_, 1);
  // Cancelling a forced switch does not keep the hero in: bench_, the first usable creature,
  // replaces it.
  cancel_(hero_);
  engine::Engine::RunFor(6);
  ExpectSwitched(OnField(), bench_, hero_);
}

}  // namespace
