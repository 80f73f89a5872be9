// The royal controller's set-up: one side per player on the four corners,
// ready sent at creation, and the ready reply starting every client alike.

#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"

#include <gtest/gtest.h>

#include "client/battle/battle_test_support.h"
#include "client/battle/qv_instance_info.h"
#include "client/battle/qv_relayed_action_check.h"
#include "client/battle/qv_skill_info.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/core/qv_macro.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_placement.h"
#include "platform/engine/layout.h"
#include "platform/engine/random.h"

namespace {

using events::Messenger;
using PoolList = std::vector<std::unique_ptr<QVBattleWavesPool>>;

class OneSpecies : public QVBattleCreatureSource {
 public:
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t id) const override {
    return id == species.m_id ? &species : nullptr;
  }
  std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo*) const override {
    QVBattleAbilityStats stats;
    stats.m_hp = card.hp;
    stats.m_speed = 10;
    return stats;
  }
  LocalDataProto::QVLocalCharacterInfo species;
};

protocol::PVPTeam Team(const char* name, std::int32_t battleIndex, std::vector<std::int64_t> cardIds) {
  protocol::PVPTeam team;
  protocol::PVPPlayer& player = team.players.emplace_back();
  player.name = name;
  player.battleIndex = battleIndex;
  for (std::int64_t id : cardIds) {
    protocol::Card& card = player.defCards.emplace_back();
    card.id = id;
    card.cardId = 1001;
    card.hp = 50;
  }
  return team;
}

class RoyalSetUpTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    auto templ = std::make_shared<LocalDataProto::QVCharacterProfile>();
    templ->m_scriptName = QVBattleDataMgr::kRangeEntityScript;
    QVSkillDataMgr::SharedInstance()->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), templ);
    auto source = std::make_shared<OneSpecies>();
    source->species.m_id = 1001;
    source->species.m_modelName = "JW_Pet_Pebblet";
    QVBattleCreatureSource::Install(source);

    QVInstanceItemInfo info;
    info.m_type = QVInstanceType::E_PVP_ROYAL;
    // Own team first, the server's seats in any order.
    info.m_allPlayerList = {Team("Ferrow", 2, {21, 22}), Team("Mossly", 1, {11}), Team("Quarn", 4, {41}),
                            Team("Tidel", 3, {31, 32, 33})};
    info.m_allPlayerList[3].players[0].defCards[2].hp = 0;  // fainted before the battle
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo = info;

    QVRoyalNetMgr::ChannelLinks().sendTcp = [this](std::int32_t id, std::string body) {
      sent.emplace_back(id, std::move(body));
    };
    Messenger::AddListener<PoolList*, std::int32_t>(QVMacro::CST_BATTLE_INIT_VX_LIST, this,
                                                    [this](PoolList* const&, const std::int32_t& pos) {
                                                      slotPositions.push_back(pos);
                                                    });
    lobby = engine::GameObject::Create("RoyalLobby")->AddComponent<QVRoyalNetMgr>();
    ctrl = engine::GameObject::Create("RoyalPvpRoot")->AddComponent<QVRoyalPvpEntityMgr>();
  }
  void TearDown() override {
    QVBattleDataMgr::SharedInstance()->ReleaseAllEntities();
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.reset();
    QVRoyalNetMgr::ChannelLinks() = savedLinks;
    engine::Time::set_timeScale(1.0f);
    BattleTest::TearDown();
  }

  QVRoyalNetMgr::Links savedLinks = QVRoyalNetMgr::ChannelLinks();
  QVRoyalNetMgr* lobby = nullptr;
  QVRoyalPvpEntityMgr* ctrl = nullptr;
  std::vector<std::pair<std::int32_t, std::string>> sent;
  std::vector<std::int32_t> slotPositions;
};

TEST_F(RoyalSetUpTest, EverySideStandsOnItsCornerWithTheOwnTeamFirst) {
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 10012);
  EXPECT_EQ(sent[0].second, QVNetworkProtocol::QVProtocol::PBSerialize(1));

  ctrl->F_BattleInit();  // built at creation already: nothing more
  const std::vector<QVBattlePlayerEntity*> sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  ASSERT_EQ(sides.size(), 4u);
  EXPECT_EQ(slotPositions, (std::vector<std::int32_t>{1, 2, 3, 4}));

  struct Want {
    std::int32_t battleIndex, posIndex;
    CampType camp;
    float x, z, yaw;
    size_t pools;
  } wants[] = {{1, 2, CampType::E_ENEMY, 4, -4, 135, 1},
               {2, 1, CampType::E_PLAYER, -4, -4, 225, 2},
               {3, 4, CampType::E_ENEMY, -4, 4, 315, 3},
               {4, 3, CampType::E_ENEMY, 4, 4, 45, 1}};
  for (size_t i = 0; i < sides.size(); ++i) {
    const QVBattlePlayerEntity* side = sides[i];
    const Want& w = wants[i];
    EXPECT_EQ(side->GetBattleIndex(), w.battleIndex);
    EXPECT_EQ(side->m_posIndex, w.posIndex);
    EXPECT_EQ(side->GetCampType(), w.camp);
    EXPECT_EQ(side->m_battleActionType, QVBattleActionType::ENTER_SCENE);
    ASSERT_EQ(side->m_wavePoolList.size(), w.pools) << i;
    const QVCharacterEntity* first = side->m_wavePoolList.front()->m_characterList.front();
    EXPECT_EQ(side->m_changeCharacterEntity, first);
    EXPECT_FLOAT_EQ(first->transform().localPosition.x, w.x) << i;
    EXPECT_FLOAT_EQ(first->transform().localPosition.z, w.z) << i;
    EXPECT_FLOAT_EQ(first->GetDefaultAvatarRotationY(), w.yaw) << i;
  }
  using State = QVBattleWavesPool::State;
  EXPECT_EQ(sides[2]->m_wavePoolList[0]->m_state, State::E_IDLE);
  EXPECT_EQ(sides[2]->m_wavePoolList[2]->m_state, State::E_ALL_DEAD);
  EXPECT_EQ(ctrl->SelfPlayer(), sides[1]);
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_SelfPos, 1);
  EXPECT_FALSE(ctrl->GetPlayer(9).has_value());
  EXPECT_EQ(ctrl->GetPlayer(4)->name.value_or(""), "Quarn");
}

TEST_F(RoyalSetUpTest, ReadySeedsTheEngineAndEveryoneEntersInTurn) {
  EXPECT_EQ(QVRoyalPvpEntityMgr::EngineSeedOf(65535), 0);
  EXPECT_EQ(QVRoyalPvpEntityMgr::EngineSeedOf(65536), 1);

  ctrl->F_BattleInit();
  QVGameUtils::CreateGameRandom(20261219);
  engine::Random::InitState(QVRoyalPvpEntityMgr::EngineSeedOf(QVGameUtils::F_GetRandomSeed()));
  const std::uint32_t firstDraw = engine::Random::NextUInt();
  engine::Random::InitState(12345);

  Messenger::Broadcast<protocol::PVPReadySC>(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, protocol::PVPReadySC());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
  EXPECT_EQ(engine::Random::NextUInt(), firstDraw);

  // Four entrances of 2.5 s of game time, one side after another.
  const float start = engine::Time::time();
  std::vector<float> entered;
  const auto sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        size_t on = 0;
        for (auto* s : sides) on += !s->GetCurrEntityList().empty();
        if (on > entered.size()) entered.push_back(engine::Time::time() - start);
        return !ctrl->IsEntering();
      },
      30.0));
  ASSERT_EQ(entered.size(), 4u);
  for (size_t i = 0; i < entered.size(); ++i) EXPECT_NEAR(entered[i], 2.5f * i, 0.1f) << i;
  EXPECT_NEAR(engine::Time::time() - start, 10.0f, 0.1f);
  for (auto* s : sides) EXPECT_EQ(s->m_battleActionType, QVBattleActionType::DO_NOTHING);
}

TEST_F(RoyalSetUpTest, WithoutALobbyTheControllerMakesItsOwnDispatcher) {
  engine::DestroyImmediate(ctrl->gameObject());
  engine::DestroyImmediate(lobby->gameObject());
  sent.clear();
  ctrl = engine::GameObject::Create("RoyalPvpRoot")->AddComponent<QVRoyalPvpEntityMgr>();
  ASSERT_NE(QVRoyalNetMgr::Instance(), nullptr);
  EXPECT_EQ(QVRoyalNetMgr::Instance()->gameObject(), ctrl->gameObject());
  EXPECT_EQ(sent.size(), 1u);  // still ready
}

TEST_F(RoyalSetUpTest, TheBattleSceneLayoutCarriesTheController) {
  engine::DestroyImmediate(ctrl->gameObject());
  slotPositions.clear();
  qvui::RegisterLayoutKinds();
  QVRoyalPvpEntityMgr::RegisterKind();
  engine::GameObject* root = engine::Layout::BuildFile(std::string(QV_UI_DATA_DIR) + "/Resources/Battle/RoyalPvpRoot.json");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->FindChild("MainCamera"), nullptr);
  auto* built = root->GetComponent<QVRoyalPvpEntityMgr>();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(slotPositions.size(), 4u);
  ASSERT_NE(built->SelfPlayer(), nullptr);
  EXPECT_EQ(built->SelfPlayer()->gameObject()->parent(), root->FindChild("CharacterLayer"));
}

// Rounds: the relayed script onto the attack queue and the action message.
class RoyalRoundTest : public RoyalSetUpTest {
 protected:
  void SetUp() override {
    RoyalSetUpTest::SetUp();
    for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList()) {
      side->SetCurrWavePool(side->m_changeCharacterEntity);
      ctrl->ShowWaveEntity(side->GetCurrWavePool());
      side->m_battleActionType = QVBattleActionType::DO_NOTHING;
      for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(side)) {
        auto skill = std::make_shared<QVSkillInfo>();
        skill->m_id = kSkill;
        c->m_activeSkillInfoList = {skill};
      }
    }
    sent.clear();
  }
  static QVBattlePlayerEntity* Seat(std::int32_t index) {
    return QVBattleDataMgr::SharedInstance()->F_GetPlayerByBattleIndex(index);
  }
  static QVCharacterEntity* Active(std::int32_t index) { return Seat(index)->GetCurrEntityList().front(); }
  static protocol::PVPAction Act(std::int32_t seat, QVBattleActionType type, std::int32_t skillId = 0,
                                 std::int64_t cardId = 0, std::vector<std::int32_t> targets = {}) {
    protocol::PVPAction a;
    a.actionBattleIndex = seat;
    a.type = static_cast<std::int32_t>(type);
    a.skillId = skillId;
    a.cardId = cardId;
    a.targetBattleIndexes = std::move(targets);
    return a;
  }
  static std::vector<std::int32_t> QueuedSeats() {
    std::vector<std::int32_t> seats;
    for (const auto& side : QVBattleDataMgr::SharedInstance()->m_characterPriorityQ)
      seats.push_back(side->GetBattleIndex());
    std::sort(seats.begin(), seats.end());
    return seats;
  }
  static constexpr std::int32_t kSkill = 400100321;
};

TEST_F(RoyalRoundTest, AScriptFillsTheQueueAndWhatDoesNotFitIsSkippedOrASkip) {
  using T = QVBattleActionType;
  std::vector<bool> selfCountDown;
  Messenger::AddListener<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, this,
                               [&](const bool& show) { selfCountDown.push_back(show); });
  protocol::PVPRoundActionsSC script;
  script.actions = {Act(2, T::USE_SKILL, kSkill, 0, {1, 3, 9}),  // seat 9 does not exist
                    Act(1, T::USE_SKILL, 777),                   // not a skill of its creature
                    Act(3, T::CHANGE_VX, 0, 32),
                    Act(4, T::CHANGE_VX, 0, 999),  // not its card
                    Act(7, T::USE_SKILL, kSkill),  // no such seat
                    Act(4, static_cast<T>(42))};
  Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, script);

  EXPECT_EQ(QueuedSeats(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(ctrl->IsRoundTimeOut());
  EXPECT_EQ(selfCountDown, std::vector<bool>{false});
  EXPECT_EQ(Seat(2)->m_currUseSkillId, kSkill);
  EXPECT_EQ(Seat(2)->m_targetList, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(Seat(1)->m_currUseSkillId, QVRelayedActionCheck::kSkipTurn);
  EXPECT_EQ(Seat(3)->m_battleActionType, T::CHANGE_VX);
  EXPECT_EQ(Seat(3)->m_changeCharacterEntity->m_cardInfo->id, 32);
  EXPECT_EQ(Seat(4)->m_battleActionType, T::DO_NOTHING);
}

TEST_F(RoyalRoundTest, TurnEndsBringTheReplacementsAndDeparturesOnce) {
  using T = QVBattleActionType;
  protocol::PVPRoundActionsSC script;
  script.actions = {Act(2, T::TURN_END, 0, 22), Act(3, T::TURN_END), Act(1, T::TURN_END)};
  script.indexes = {4};
  Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, script);
  EXPECT_TRUE(ctrl->IsRoundOverChangeEntity());
  EXPECT_EQ(QueuedSeats(), std::vector<std::int32_t>{2});
  EXPECT_EQ(Seat(2)->m_changeCharacterEntity->m_cardInfo->id, 22);
  EXPECT_EQ(ctrl->DepartedSeats(), std::vector<std::int32_t>{4});

  // A script of skips only leaves the queue empty and opens the next choice.
  int panels = 0;
  Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [&] { ++panels; });
  script.actions = {Act(1, T::DO_NOTHING), Act(2, T::USE_NULL)};
  script.indexes = {};
  Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, script);
  EXPECT_TRUE(QueuedSeats().empty());
  EXPECT_FALSE(ctrl->IsRoundOverChangeEntity());
  EXPECT_EQ(panels, 1);
  EXPECT_FALSE(ctrl->IsRoundTimeOut());
}

TEST_F(RoyalRoundTest, TheActionMessageCarriesTheDecisionAndEveryState) {
  QVBattlePlayerEntity* own = ctrl->SelfPlayer();
  Active(2)->SetTargetList(QVCharacterEntity::EntityList{Active(1), Active(3)});
  own->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, kSkill, Active(2), nullptr);
  QVRoyalNetMgr::Instance()->F_SendActionReq(own, QVBattleActionType::NONE, {});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 10013);
  protocol::PVPActionCS cmd;
  ASSERT_TRUE(protocol::Decode(sent[0].second, cmd));
  EXPECT_EQ(cmd.type, 1);
  EXPECT_EQ(cmd.skillId, kSkill);
  EXPECT_EQ(cmd.targetBattleIndexes, (std::vector<std::int32_t>{1, 3}));
  ASSERT_EQ(cmd.selfState.size(), 2u);
  EXPECT_EQ(cmd.selfState[0].cardId, 21);
  EXPECT_EQ(cmd.selfState[0].hp, 50);
  EXPECT_EQ(cmd.targetState.size(), 5u);  // 1 + 3 + 1 cards, seat order
  EXPECT_EQ(cmd.targetState[0].cardId, 11);
  EXPECT_EQ(own->m_preBattleActionType, QVBattleActionType::NONE);

  // The round's end carries the chosen replacement and the faintings.
  QVCharacterEntity* bench = own->GetWavesPoolList()[1]->m_characterList.front();
  own->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, 0, Active(2), bench);
  protocol::PVPRoundKilled killed;
  killed.targetBattleIndex = 3;
  killed.targetCardId = 31;
  QVRoyalNetMgr::Instance()->F_SendActionReq(own, QVBattleActionType::TURN_END, {killed});
  ASSERT_EQ(sent.size(), 2u);
  cmd = protocol::PVPActionCS();
  ASSERT_TRUE(protocol::Decode(sent[1].second, cmd));
  EXPECT_EQ(cmd.type, 3);
  EXPECT_EQ(cmd.cardId, 22);
  EXPECT_EQ(cmd.skillId, 0);
  ASSERT_EQ(cmd.killed.size(), 1u);
  EXPECT_EQ(own->m_battleActionType, QVBattleActionType::TURN_END);
  EXPECT_EQ(own->m_preBattleActionType, QVBattleActionType::TURN_END);
}

TEST_F(RoyalRoundTest, GroupTargetsFollowTheSkillsTargetType) {
  QVBattlePlayerEntity* own = ctrl->SelfPlayer();
  struct Case {
    std::int32_t type;
    std::vector<std::int32_t> seats;
  } cases[] = {{2, {2}}, {3, {1, 3, 4}}, {4, {2}}, {5, {1, 2, 3, 4}}, {9, {}}};
  for (const Case& c : cases) {
    ctrl->SetGroupSkillTarget(own, c.type);
    EXPECT_EQ(own->m_targetList, c.seats) << "type " << c.type;
  }
  // A single random target is always another seat, and for type 1 one of
  // another camp.
  for (int i = 0; i < 20; ++i) {
    ctrl->SetGroupSkillTarget(own, 1);
    ASSERT_EQ(own->m_targetList.size(), 1u);
    EXPECT_NE(own->m_targetList[0], 2);
    ctrl->SetGroupSkillTarget(Seat(3), 6);
    ASSERT_EQ(Seat(3)->m_targetList.size(), 1u);
    EXPECT_NE(Seat(3)->m_targetList[0], 3);
  }
}

TEST_F(RoyalRoundTest, ATimeOutSendsASupportedSkillWithTheTargetsOfItsType) {
  constexpr std::int32_t kBanned = 400100322;
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  for (auto [id, type] : {std::pair{kSkill, 3}, {kBanned, 1}}) {
    auto& row = table->m_activeSkillList.emplace_back();
    row.m_id = id;
    row.m_skillTargetType = type;
  }
  QVSkillDataMgr::SharedInstance()->UseTables(table, QVSkillDataMgr::SharedInstance()->GetSkillProperty());
  QVSkillDataMgr::SharedInstance()->SetRealPvpNotSupportSkillList({kBanned});
  auto banned = std::make_shared<QVSkillInfo>();
  banned->m_id = kBanned;
  Active(2)->m_activeSkillInfoList.insert(Active(2)->m_activeSkillInfoList.begin(), banned);

  for (int round = 0; round < 5; ++round) {
    sent.clear();
    Active(2)->ClearTargetList();
    ctrl->SelfPlayer()->SetBattleCmdInfo(QVBattleActionType::NONE, 0, nullptr, nullptr);
    Active(2)->SelectSkillById(-1);
    Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, {});
    ASSERT_FALSE(ctrl->IsHaveOperation());
    Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
    Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);  // once sent, a second time-out changes nothing
    ASSERT_EQ(sent.size(), 1u) << round;
    protocol::PVPActionCS cmd;
    ASSERT_TRUE(protocol::Decode(sent[0].second, cmd));
    EXPECT_EQ(cmd.type, 1);
    EXPECT_EQ(cmd.skillId, kSkill);
    EXPECT_EQ(cmd.targetBattleIndexes, (std::vector<std::int32_t>{1, 3, 4}));
  }

  // Nothing allowed: the creature skips instead of drawing for ever.
  QVSkillDataMgr::SharedInstance()->SetRealPvpNotSupportSkillList({kBanned, kSkill});
  ctrl->SelfPlayer()->SetBattleCmdInfo(QVBattleActionType::NONE, 0, nullptr, nullptr);
  Active(2)->SelectSkillById(-1);
  ctrl->AutoUseSkill(ctrl->SelfPlayer());
  EXPECT_EQ(ctrl->SelfPlayer()->m_currUseSkillId, -1);
}

TEST_F(RoyalRoundTest, ASideIsOutOnlyWhenEveryCreatureFainted) {
  QVBattlePlayerEntity* tidel = Seat(3);  // its third card fainted before the battle
  EXPECT_FALSE(QVRoyalPlacement::IsOut(*tidel));
  for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(tidel)) c->SetCurrHp(0);
  EXPECT_TRUE(QVRoyalPlacement::IsOut(*tidel));
}

}  // namespace
