// Real-time PvP rounds as the battle server relays them: every relayed
// command is checked against the battle before it is recorded (a bad one is
// a skip, the same on both clients since both hold the same state), and a
// relay is taken only when it answers what this client has sent.

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

using Type = QVBattleActionType;
using BT = QVCharacterBuffer;

constexpr std::int32_t kHeroSkill = 400100001;
constexpr std::int32_t kEnemySkill = 400100002;
constexpr std::int32_t kSkip = -999;

class RealPvpRoundTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    QVInstanceItemInfo instance;
    instance.m_type = QVInstanceType::E_REAL_PVP;
    instance.m_playerStandPos = 0;
    instance.m_opponentStandPos = 1;
    store_->m_currInstanceInfo = instance;
    QVGameUtils::CreateGameRandom(7);
    QVFieldBufferMgr::Instance()->Init();

    Place(hero_, 0, 11, kHeroSkill);
    bench_ = AddCreature(me_, "bench", 10, nullptr, false);
    Place(bench_, 0, 12, kHeroSkill);
    Place(enemy_, 1, 21, kEnemySkill);
    foeBench_ = AddCreature(foe_, "foeBench", 10, nullptr, false);
    Place(foeBench_, 1, 22, kEnemySkill);
    foeFainted_ = AddCreature(foe_, "foeFainted", 10, nullptr, false);
    Place(foeFainted_, 1, 23, kEnemySkill);
    foeFainted_->SetCurrHp(0);

    manager_ = AddBattleManager();
    // The choice of the first round is out.
    manager_->m_isRealPvpCmdSent = true;
  }

  void Place(QVCharacterEntity* c, std::int32_t seat, std::int64_t cardId, std::int32_t skillId) {
    c->m_standPos = seat;
    c->m_cardInfo->id = cardId;
    c->m_activeSkillInfoList = {MakeSkill(skillId, 0, 40)};
    c->m_activeSkillInfoList.front()->m_currPPVal = 10;
  }

  static protocol::PVPAction Action(std::int32_t seat, std::int32_t type, std::int32_t skillId,
                                    std::int64_t cardId = 0) {
    protocol::PVPAction a;
    a.actionBattleIndex = seat;
    a.type = type;
    a.skillId = skillId;
    a.cardId = cardId;
    return a;
  }
  static protocol::PVPAction Skill(std::int32_t seat, std::int32_t skillId) {
    return Action(seat, static_cast<std::int32_t>(Type::USE_SKILL), skillId);
  }
  static protocol::PVPAction TurnEnd(std::int32_t seat) { return Action(seat, static_cast<std::int32_t>(Type::TURN_END), 0); }
  void Relay(std::vector<protocol::PVPAction> actions) {
    protocol::PVPRoundActionsSC reply;
    reply.actions = std::move(actions);
    manager_->RealPvpUpdateAttackersAction(reply);
  }

  // What a side has recorded, to compare in one go.
  struct Cmd {
    Type type;
    std::int32_t skillId;
    const QVCharacterEntity* actor;
    const QVCharacterEntity* in;
    bool operator==(const Cmd&) const = default;
  };
  static Cmd Recorded(const QVBattlePlayerEntity* side) {
    return {side->m_battleActionType, side->m_currUseSkillId, side->m_currCharacterEntity,
            side->m_changeCharacterEntity};
  }

  QVBattleEntityManager* manager_ = nullptr;
  TestCombatant* bench_ = nullptr;
  TestCombatant* foeBench_ = nullptr;
  TestCombatant* foeFainted_ = nullptr;
  engine::LogCapture log_;
};

TEST_F(RealPvpRoundTest, RelayedActionsAreCheckedAndABadOneIsPlayedAsASkip) {
  const auto kSwitch = static_cast<std::int32_t>(Type::CHANGE_VX);
  struct Case {
    const char* name;
    protocol::PVPAction action;  // of the opponent's seat
    bool forcedSkill;            // the opponent's creature is in a continuous skill
    Type type;
    std::int32_t skillId;
    bool actorOnField;
    QVCharacterEntity* in;
    bool logged;
  } cases[] = {
      {"its own skill", Skill(1, kEnemySkill), false, Type::USE_SKILL, kEnemySkill, true, nullptr, false},
      {"no choice made", Skill(1, -1), false, Type::USE_SKILL, -1, true, nullptr, false},
      {"a skip", Skill(1, kSkip), false, Type::USE_SKILL, kSkip, true, nullptr, false},
      {"unknown type", Action(1, 77, kEnemySkill), false, Type::USE_SKILL, kSkip, true, nullptr, true},
      {"another creature's skill", Skill(1, kHeroSkill), false, Type::USE_SKILL, kSkip, true, nullptr, true},
      {"skill id 0", Skill(1, 0), false, Type::USE_SKILL, kSkip, true, nullptr, true},
      {"any id while a skill is forced", Skill(1, 12345), true, Type::USE_SKILL, 12345, true, nullptr, false},
      {"switch to the bench", Action(1, kSwitch, -1, 22), false, Type::CHANGE_VX, -1, true, foeBench_, false},
      {"switch to a fainted one", Action(1, kSwitch, -1, 23), false, Type::CHANGE_VX, -1, true, nullptr, true},
      {"switch to itself", Action(1, kSwitch, -1, 21), false, Type::CHANGE_VX, -1, true, nullptr, true},
      {"switch to the other side's", Action(1, kSwitch, -1, 12), false, Type::CHANGE_VX, -1, true, nullptr, true},
      {"switch to an unknown card", Action(1, kSwitch, -1, 999), false, Type::CHANGE_VX, -1, true, nullptr, true},
      {"a negative seat", Skill(-1, kEnemySkill), false, Type::USE_SKILL, kSkip, true, nullptr, true},
      {"a seat nobody has", Skill(7, kEnemySkill), false, Type::USE_SKILL, kSkip, true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    enemy_->BufferList().clear();
    enemy_->SetSkipThisTurn(false);
    if (c.forcedSkill) GiveBuffer(enemy_, BT::ContinuousSkill, kEnemySkill);
    manager_->m_isRealPvpRoundRelayed = false;
    const std::int32_t turn = QVBattleDataMgr::m_staTurnCount;
    Relay({Skill(0, kHeroSkill), c.action});

    EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, turn + 1);
    EXPECT_TRUE(Recorded(me_) == (Cmd{Type::USE_SKILL, kHeroSkill, hero_, nullptr}));
    const Cmd got = Recorded(foe_);
    EXPECT_EQ(got.type, c.type);
    EXPECT_EQ(got.skillId, c.skillId);
    EXPECT_EQ(got.actor, c.actorOnField ? enemy_ : nullptr);
    EXPECT_EQ(got.in, c.in);
    EXPECT_EQ(enemy_->IsSkipThisTurn(), c.skillId == kSkip);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error) > 0, c.logged) << log_.Dump();
  }
}

TEST_F(RealPvpRoundTest, TheOrderOfTheRelayedCommandsDoesNotMatter) {
  Relay({Skill(0, kHeroSkill), Skill(1, kEnemySkill)});
  const Cmd mine = Recorded(me_), theirs = Recorded(foe_);
  manager_->m_isRealPvpRoundRelayed = false;
  me_->SetBattleCmdInfo(Type::DO_NOTHING, 0, nullptr, nullptr);
  foe_->SetBattleCmdInfo(Type::DO_NOTHING, 0, nullptr, nullptr);
  Relay({Skill(1, kEnemySkill), Skill(0, kHeroSkill)});
  EXPECT_TRUE(Recorded(me_) == mine);
  EXPECT_TRUE(Recorded(foe_) == theirs);
  EXPECT_EQ(hero_->GetSelectedSkillInfo()->m_id, kHeroSkill);
  EXPECT_EQ(enemy_->GetSelectedSkillInfo()->m_id, kEnemySkill);
}

TEST_F(RealPvpRoundTest, ARepeatedOrStaleRelayIsIgnored) {
  const std::int32_t turn = QVBattleDataMgr::m_staTurnCount;
  Relay({Skill(0, kHeroSkill), Skill(1, kEnemySkill)});
  const Cmd theirs = Recorded(foe_);

  // The same round again, or another before the turn end: not played.
  Relay({Skill(0, kHeroSkill), Skill(1, kEnemySkill)});
  Relay({Skill(0, -1), Skill(1, -1)});
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, turn + 1);
  EXPECT_TRUE(Recorded(foe_) == theirs);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "still being played"));

  // A turn end before the own one went out is stale too.
  manager_->m_isRealPvpTurnEndMsgBack = false;
  Relay({TurnEnd(0), TurnEnd(1)});
  EXPECT_FALSE(manager_->m_isRealPvpTurnEndMsgBack);

  // The own turn end goes out; its relay ends the round, and what stands
  // behind the turn end in the relay is not recorded.
  manager_->RealPvpDoTurnEndReq();
  EXPECT_TRUE(manager_->m_isRealPvpTurnEndSent);
  Relay({TurnEnd(0), Skill(1, -1)});
  EXPECT_TRUE(manager_->m_isRealPvpTurnEndMsgBack);
  EXPECT_TRUE(Recorded(foe_) == theirs);
  Relay({TurnEnd(0), TurnEnd(1)});  // a second relay of that turn end
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "turn end without an own turn end"));

  // The next round is played again.
  Relay({Skill(0, kHeroSkill), Skill(1, -1)});
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, turn + 2);
  EXPECT_EQ(foe_->m_currUseSkillId, -1);
}

// A dropped command of a seat still makes the round one of skills: beside a
// switch, an unknown action is a skip in a new turn, not a switch round.
TEST_F(RealPvpRoundTest, ADroppedCommandBesideASwitchIsASkipInANewTurn) {
  const std::int32_t turn = QVBattleDataMgr::m_staTurnCount;
  Relay({Action(0, static_cast<std::int32_t>(Type::CHANGE_VX), -1, 12), Action(1, 77, kEnemySkill)});
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, turn + 1);
  EXPECT_TRUE(Recorded(me_) == (Cmd{Type::CHANGE_VX, -1, hero_, bench_}));
  EXPECT_TRUE(Recorded(foe_) == (Cmd{Type::USE_SKILL, kSkip, enemy_, nullptr}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "unknown action type 77")) << log_.Dump();
}

// A turn end the relay gives no seat of the battle ends nothing: the own turn
// end stays outstanding until a relay of the battle's seats answers it.
TEST_F(RealPvpRoundTest, ATurnEndOfNoSideOfTheBattleIsIgnored) {
  manager_->RealPvpDoTurnEndReq();
  const Cmd theirs = Recorded(foe_);
  Relay({TurnEnd(-1), Skill(1, kEnemySkill), TurnEnd(5)});
  EXPECT_FALSE(manager_->m_isRealPvpTurnEndMsgBack);
  EXPECT_TRUE(Recorded(foe_) == theirs);
  EXPECT_TRUE(manager_->m_isRealPvpTurnEndSent);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "negative seat -1")) << log_.Dump();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "names no side of the battle")) << log_.Dump();

  Relay({TurnEnd(5), TurnEnd(1)});
  EXPECT_TRUE(manager_->m_isRealPvpTurnEndMsgBack);
  EXPECT_FALSE(manager_->m_isRealPvpTurnEndSent);
}

// The turn end is answered with the own turn end once its pause has passed.
TEST_F(RealPvpRoundTest, TheTurnEndIsAnsweredWithTheOwnTurnEndAfterAPause) {
  manager_->m_isRealPvpTurnEndSent = false;
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, QVBattleDataMgr::m_staTurnCount);
  engine::Engine::RunFor(0.3);
  EXPECT_FALSE(manager_->m_isRealPvpTurnEndSent);
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(manager_->m_isRealPvpTurnEndSent);
  EXPECT_EQ(me_->m_battleActionType, Type::TURN_END);
}

// Each client settles its own creature's status before the choice; the
// opponent's must be settled alike here, or a spent recharge would stay on
// this client only and the two battles part.
TEST_F(RealPvpRoundTest, BothCreaturesRechargesEndBeforeTheChoice) {
  for (QVCharacterEntity* c : {static_cast<QVCharacterEntity*>(hero_), static_cast<QVCharacterEntity*>(enemy_)})
    ASSERT_NE(c->AddBufferDynamic(QVCharacterBuffer::Stiff, 1, nullptr, 1.0f, 0, true, false, 0), nullptr);
  QVBattleDataMgr::SetIsAutoPlay(false);
  QVBattleDataMgr::SetBattleStarted(true);
  manager_->m_isRealPvpTurnEndMsgBack = true;
  manager_->StartTurnManager();
  engine::Engine::RunFor(0.3);
  for (QVCharacterEntity* c : {static_cast<QVCharacterEntity*>(hero_), static_cast<QVCharacterEntity*>(enemy_)}) {
    EXPECT_FALSE(c->IsExistBuffer(QVCharacterBuffer::Stiff)) << c->gameObject()->name();
    EXPECT_TRUE(c->IsSkipThisTurn()) << c->gameObject()->name();
  }
}

TEST_F(RealPvpRoundTest, ATimeOutSendsTheAutomaticChoiceOnceAndTheRoundIsPlayed) {
  manager_->m_isRealPvpCmdSent = false;  // the player has not chosen
  const auto sends = [this] {
    std::size_t n = 0;
    for (const auto& r : log_.Records()) n += r.text.find("Real-time command sent") != std::string::npos;
    return n;
  };
  manager_->RealPvpOpTimeOutProc();
  EXPECT_EQ(sends(), 1u);
  EXPECT_EQ(me_->m_battleActionType, Type::USE_SKILL);
  EXPECT_EQ(me_->m_currUseSkillId, kHeroSkill);
  // The opponent's time runs out afterwards: the own choice stands.
  manager_->RealPvpOpTimeOutProc();
  EXPECT_EQ(sends(), 1u);

  const std::int32_t turn = QVBattleDataMgr::m_staTurnCount;
  Relay({Skill(0, kHeroSkill), Skill(1, kEnemySkill)});
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, turn + 1);
  EXPECT_FALSE(manager_->m_isRealPvpCmdSent);
}

}  // namespace

namespace {

// Both players switch in one round; the second switch ends the round. The
// next turn's move bar is asked for by the turn end's relay, and comes up
// once; the move the player picks on it goes out once. `pickAtOnce` picks
// before the battle's next frame.
class RealPvpSwitchRoundTest : public RealPvpRoundTest {
 protected:
  void NextTurnAfterBothSwitch(bool pickAtOnce) {
    QVBattleDataMgr::SetIsAutoPlay(false);
    QVBattleDataMgr::SetBattleStarted(true);
    const auto sends = [this] {
      std::size_t n = 0;
      for (const auto& r : log_.Records()) n += r.text.find("Real-time command sent") != std::string::npos;
      return n;
    };
    const auto change = static_cast<std::int32_t>(Type::CHANGE_VX);
    Relay({Action(0, change, -1, 12), Action(1, change, -1, 22)});
    ASSERT_TRUE(engine::Engine::RunUntil([this] { return manager_->m_isRealPvpTurnEndSent; }, 10)) << log_.Dump();
    ASSERT_EQ(QVBattleEntityManager::GetCurrPlayerEntity(), bench_);
    int shown = 0;
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &shown, [&shown] { ++shown; });
    const std::size_t sent = sends();
    Relay({TurnEnd(0), TurnEnd(1)});
    const auto pick = [this] {
      EXPECT_EQ(bench_->ChooseSkillByManual(bench_->m_activeSkillInfoList.front()).outcome,
                QVCombatantSkillChoice::ManualSkillChoice::Outcome::Used);
      manager_->DoManualSkill(bench_);
    };
    if (pickAtOnce) pick();
    engine::Engine::RunFor(1.0);
    if (!pickAtOnce) pick();
    engine::Engine::RunFor(1.0);
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &shown);
    EXPECT_EQ(shown, 1) << "the move bar came up again in the same turn";
    EXPECT_EQ(sends(), sent + 1) << log_.Dump();
    EXPECT_EQ(bench_->GetPlayerEntity()->m_currUseSkillId, kHeroSkill);
  }
};

TEST_F(RealPvpSwitchRoundTest, TheMoveBarComesOnceAndAMovePickedOnItGoesOnce) { NextTurnAfterBothSwitch(false); }

TEST_F(RealPvpSwitchRoundTest, AMovePickedAtOnceGoesOnceAndStands) { NextTurnAfterBothSwitch(true); }

}  // namespace
