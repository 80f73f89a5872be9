// The royal controller's set-up: one side per player on the four corners,
// ready sent at creation, and the ready reply starting every client alike.

#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/royal_battle_test_support.h"
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"

#include <gtest/gtest.h>

#include "client/battle/battle_screen_test_support.h"
#include "client/battle/battle_test_support.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/flow/qv_relayed_action_check.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_placement.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/application.h"
#include "platform/engine/layout.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"

namespace {

using namespace royal_test;

// Checks the set-up without running a frame. The sides come back in battle-index order, so
// sides[i] is seat i + 1, while the position index is a separate number that puts the own team on
// position 1.
TEST_F(RoyalSetUpTest, EverySideStandsOnItsCornerWithTheOwnTeamFirst) {
  // Counted before F_BattleInit is called, so the one message can only come from the fixture
  // creating the controller. It is an ASSERT because sent[0] is read next.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 10012);
  EXPECT_EQ(sent[0].second, QVNetworkProtocol::QVProtocol::PBSerialize(1));

  ctrl->F_BattleInit();  // built at creation already: nothing more
  const std::vector<QVBattlePlayerEntity*> sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  ASSERT_EQ(sides.size(), 4u);
  // Still one entry per side after the second call. A set-up that built the sides again would have
  // added to this list.
  EXPECT_EQ(slotPositions, (std::vector<std::int32_t>{1, 2, 3, 4}));

  // The rows follow the list order of the sides. The yaw is the angle of (x, z) turned from +z
  // towards +x, so a creature faces outward along its own diagonal: (4, -4) gives 135 and (-4, -4)
  // gives 225. Seats 3 and 4 take positions 4 and 3, so battle index and position must not be
  // swapped for each other.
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
    // One pool per card of the player, counted first because the front of the list is dereferenced
    // below.
    ASSERT_EQ(side->m_wavePoolList.size(), w.pools) << i;
    const QVCharacterEntity* first = side->m_wavePoolList.front()->m_characterList.front();
    EXPECT_EQ(side->m_changeCharacterEntity, first);
    EXPECT_FLOAT_EQ(first->transform().localPosition.x, w.x) << i;
    EXPECT_FLOAT_EQ(first->transform().localPosition.z, w.z) << i;
    EXPECT_FLOAT_EQ(first->GetDefaultAvatarRotationY(), w.yaw) << i;
  }
  using State = QVBattleWavesPool::State;
  // Seat 3 brings three cards and the last has already fainted, so set-up has to mark that pool
  // dead while the first starts idle.
  EXPECT_EQ(sides[2]->m_wavePoolList[0]->m_state, State::E_IDLE);
  EXPECT_EQ(sides[2]->m_wavePoolList[2]->m_state, State::E_ALL_DEAD);
  EXPECT_EQ(ctrl->SelfPlayer(), sides[1]);
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_SelfPos, 1);
  // An index that belongs to nobody gives an empty optional, so callers have to test the result
  // before reading it. Seat 4 exists and can be read directly.
  EXPECT_FALSE(ctrl->GetPlayer(9).has_value());
  EXPECT_EQ(ctrl->GetPlayer(4)->name.value_or(""), "Quarn");
}

// The expected first draw is worked out here from the game seed. The same draw after the ready
// reply then proves that the handler seeded the engine's generator the same way.
TEST_F(RoyalSetUpTest, ReadySeedsTheEngineAndEveryoneEntersInTurn) {
  // The two values on either side of the step show that the low 16 bits are dropped: 65535 / 65536
  // gives 0 and 65536 / 65536 gives 1.
  EXPECT_EQ(QVRoyalPvpEntityMgr::EngineSeedOf(65535), 0);
  EXPECT_EQ(QVRoyalPvpEntityMgr::EngineSeedOf(65536), 1);

  ctrl->F_BattleInit();
  QVGameUtils::CreateGameRandom(20261219);
  engine::Random::InitState(QVRoyalPvpEntityMgr::EngineSeedOf(QVGameUtils::F_GetRandomSeed()));
  const std::uint32_t firstDraw = engine::Random::NextUInt();
  // Moves the generator to an unrelated seed. Without this, a handler that never seeded it could
  // still pass, as the state left above would be close to the expected one.
  engine::Random::InitState(12345);

  Messenger::Broadcast<protocol::PVPReadySC>(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, protocol::PVPReadySC());
  // From the ready reply on, game time runs at 1.5 times real time, which is why the durations
  // below are taken from Time::time() and not from a wall clock.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
  EXPECT_EQ(engine::Random::NextUInt(), firstDraw);

  // Four entrances of 2.5 s of game time, one side after another.
  const float start = engine::Time::time();
  // Holds the game time of each entrance, counted from the ready reply. Its size doubles as the
  // number of entrances noted so far.
  std::vector<float> entered;
  const auto sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        // Counts the sides with a creature on the field and notes one time whenever that count
        // passes the number already noted. Two sides coming in together would be noted a frame
        // apart and fail the spacing check below.
        size_t on = 0;
        for (auto* s : sides) on += !s->GetCurrEntityList().empty();
        if (on > entered.size()) entered.push_back(engine::Time::time() - start);
        return !ctrl->IsEntering();
      },
      30.0));
  ASSERT_EQ(entered.size(), 4u);
  // Expects entrances at 0, 2.5, 5 and 7.5 s. The phase ends at 10 s, because the last side's
  // entrance also has to play out before IsEntering turns false.
  for (size_t i = 0; i < entered.size(); ++i) EXPECT_NEAR(entered[i], 2.5f * i, 0.1f) << i;
  EXPECT_NEAR(engine::Time::time() - start, 10.0f, 0.1f);
  for (auto* s : sides) EXPECT_EQ(s->m_battleActionType, QVBattleActionType::DO_NOTHING);
}

// A seat that leaves before its entrance (its notice, or a round's end
// naming it) is passed over; the others enter in their turn.
class RoyalEntranceLeaveTest : public RoyalSetUpTest, public ::testing::WithParamInterface<bool> {};

// Runs the same departure through both messages that can carry it. Seat 3 is chosen because its
// turn is still two entrances away when the message arrives.
TEST_P(RoyalEntranceLeaveTest, ASeatThatLeavesBeforeItsEntranceIsPassedOver) {
  const bool byNotice = GetParam();  // 10022; otherwise the indexes of a 10014
  ctrl->F_BattleInit();
  Messenger::Broadcast<protocol::PVPReadySC>(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, protocol::PVPReadySC());
  const auto sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  ASSERT_EQ(sides.size(), 4u);
  // Handles instead of raw pointers, since one side is destroyed during the test. A handle tests
  // false once its object is gone, while sides[2] must not be touched after that.
  const std::vector<engine::Handle<QVBattlePlayerEntity>> held(sides.begin(), sides.end());
  const float start = engine::Time::time();
  // Long enough for seat 1 to stand on the field and well short of 5 s, when seat 3 would be due.
  // The two checks that follow hold the test to that moment.
  engine::Engine::RunFor(1.0);
  ASSERT_FALSE(sides[0]->GetCurrEntityList().empty());
  ASSERT_TRUE(sides[2]->GetCurrEntityList().empty()) << "seat 3 has not entered yet";
  if (byNotice) {
    protocol::PVPOfflineSC notice;
    notice.battleIndexes = {3};
    Messenger::Broadcast<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, notice);
  } else {
    protocol::PVPRoundActionsSC script;
    // Seat 3 gets an action as well, although the indexes name it as departed. The departure has
    // to win over the action in the same script.
    for (std::int32_t seat : {1, 2, 3, 4}) {
      protocol::PVPAction& a = script.actions.emplace_back();
      a.actionBattleIndex = seat;
      a.type = static_cast<std::int32_t>(QVBattleActionType::TURN_END);
    }
    script.indexes = {3};
    Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, script);
  }
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !ctrl->IsEntering(); }, 30.0));
  engine::Engine::RunFrame();  // what was destroyed goes at the frame's end
  EXPECT_FALSE(held[2]) << "the side that left is gone";
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->GetPlayerEntityList().size(), 3u);
  for (size_t i : {size_t{0}, size_t{1}, size_t{3}}) ASSERT_TRUE(held[i]) << i;
  // A round's script starts the phase anew; after the notice the entrance
  // goes on: three entrances of 2.5 s in all, seat 3's passed over.
  if (!byNotice) return;
  for (size_t i : {size_t{0}, size_t{1}, size_t{3}}) {
    EXPECT_EQ(held[i]->GetCurrEntityList().size(), 1u) << i;
    EXPECT_EQ(held[i]->m_battleActionType, QVBattleActionType::DO_NOTHING) << i;
  }
  // The tolerance is a little wider than in the test above, as the extra frame run after the
  // entrances is part of the measured time.
  EXPECT_NEAR(engine::Time::time() - start, 3 * QVRoyalPvpEntityMgr::kEntranceSeconds, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(ByNoticeOrRoundEnd, RoyalEntranceLeaveTest, ::testing::Bool());

// The old controller and the lobby are both destroyed at once, before the new controller is
// created, so that no dispatcher is left for it to find. It then has to put one on its own object,
// and its ready message must still go out.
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
  // The fixture's own controller has already recorded its four slots here. Cleared, the count of
  // four at the end belongs to the copy of the scene alone.
  slotPositions.clear();
  // The kinds are registered before the load, because the scene's layout has to come out with the
  // royal components on it.
  qvui::RegisterLayoutKinds();
  QVRoyalPvpEntityMgr::RegisterKind();
  // As the battle manager opens it: a copy of the loaded scene.
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  const engine::GameObject* scene = engine::Resources::Load(QVBattleManager::kRoyalRootPath);
  ASSERT_NE(scene, nullptr);
  engine::GameObject* root = engine::Instantiate(scene);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetComponentInChildren<QVUIRoyalRank>(true), nullptr);
  EXPECT_NE(root->GetComponentInChildren<QVUIRoyalSettlement>(true), nullptr);
  ASSERT_NE(root->FindChild("MainCamera"), nullptr);
  auto* built = root->GetComponent<QVRoyalPvpEntityMgr>();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(slotPositions.size(), 4u);
  ASSERT_NE(built->SelfPlayer(), nullptr);
  // The sides hang under the scene's character layer and not under the root. The set-up has run by
  // the time Instantiate returns, as nothing else is called on the copy before this check.
  EXPECT_EQ(built->SelfPlayer()->gameObject()->parent(), root->FindChild("CharacterLayer"));
}

// Rounds: the relayed script onto the attack queue and the action message.
class RoyalRoundTest : public RoyalSetUpTest {
 protected:
  // Puts the battle straight into the state after the entrances: each side's chosen creature is on
  // the field and its action is DO_NOTHING. Each creature knows exactly one skill, so any other
  // skill id in a script is unknown to it. The messages sent so far are dropped, so tests count
  // from zero.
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
  // Takes the battle index, which starts at 1, and gives null for a side that has left. Seat(3) is
  // the side at position 2 of the entity list while nobody has gone.
  static QVBattlePlayerEntity* Seat(std::int32_t index) {
    return QVBattleDataMgr::SharedInstance()->F_GetPlayerByBattleIndex(index);
  }
  // Precondition: the seat is still in the battle and has a creature on the field, since neither
  // the null side nor the empty list is checked here.
  static QVCharacterEntity* Active(std::int32_t index) { return Seat(index)->GetCurrEntityList().front(); }
  // Builds one entry of a round's script. The card id names the creature that comes in, for a
  // change as well as for a turn end: Act(2, TURN_END, 0, 22) ends the round with card 22
  // replacing seat 2's creature. A card id of 0 means no replacement.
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
  // Tells who is queued and not in which order, as the seats are sorted. A seat queued twice would
  // show up twice. Tests that care about the order read GetCharacterQList instead.
  static std::vector<std::int32_t> QueuedSeats() {
    std::vector<std::int32_t> seats;
    for (const auto& side : QVBattleDataMgr::SharedInstance()->m_characterPriorityQ)
      seats.push_back(side->GetBattleIndex());
    std::sort(seats.begin(), seats.end());
    return seats;
  }
  static constexpr std::int32_t kSkill = 400100321;
};

// Of six actions three reach the queue. The unknown skill keeps its seat in the queue as a skip,
// while the change to a foreign card, the unknown seat and the unknown type are dropped without
// stopping the rest of the script.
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
  // Receiving a script ends the time for choosing, and the own count-down is told to hide exactly
  // once, however many actions the script holds.
  EXPECT_TRUE(ctrl->IsRoundTimeOut());
  EXPECT_EQ(selfCountDown, std::vector<bool>{false});
  EXPECT_EQ(Seat(2)->m_currUseSkillId, kSkill);
  // Seat 9 is taken out of the target list and the other two targets stay, so one bad target does
  // not cost the side its skill.
  EXPECT_EQ(Seat(2)->m_targetList, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(Seat(1)->m_currUseSkillId, QVRelayedActionCheck::kSkipTurn);
  EXPECT_EQ(Seat(3)->m_battleActionType, T::CHANGE_VX);
  EXPECT_EQ(Seat(3)->m_changeCharacterEntity->m_cardInfo->id, 32);
  EXPECT_EQ(Seat(4)->m_battleActionType, T::DO_NOTHING);
}

// Every creature of seat 4 has fainted: its skill in a script is no decision
// of the battle and is not queued (a fainted creature would act in it).
TEST_F(RoyalRoundTest, ASkillOfASideThatIsOutIsNotPlayed) {
  using T = QVBattleActionType;
  // Has to exist before the broadcast, as it can only show what is logged while it lives.
  engine::LogCapture log;
  // Only the hit points go to zero; the battle state is not set to E_DEAD. The refusal therefore
  // has to go by the hit points, because QVRoyalPlacement::IsOut is still false at this stage, as
  // ASideIsOutOnlyWhenEveryCreatureFainted shows.
  for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(Seat(4))) c->SetCurrHp(0);
  protocol::PVPRoundActionsSC script;
  script.actions = {Act(1, T::USE_SKILL, kSkill, 0, {2}), Act(4, T::USE_SKILL, kSkill, 0, {1}),
                    Act(-2, T::USE_SKILL, kSkill)};
  Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, script);
  EXPECT_EQ(QueuedSeats(), std::vector<std::int32_t>{1});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "seat 4 is out of the battle")) << log.Dump();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "negative seat -2")) << log.Dump();
}

// A turn end queues a side only if it names a replacement: seat 2 carries card 22 and is queued,
// while seats 1 and 3 carry card 0 and are not. The seat in the indexes is recorded as departed.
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

}

TEST_F(RoyalRoundTest, TheActionMessageCarriesTheDecisionAndEveryState) {
  QVBattlePlayerEntity* own = ctrl->SelfPlayer();
  // The targets of the message are taken from the acting creature's target list and turned into
  // battle indexes, here seats 1 and 3.
  Active(2)->SetTargetList(QVCharacterEntity::EntityList{Active(1), Active(3)});
  own->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, kSkill, Active(2), nullptr);
  // With NONE the message carries the decision stored on the side, so it goes out as type 1 with
  // the skill. Passing TURN_END, as further down, overrides the stored type. Either way the value
  // passed here becomes m_preBattleActionType.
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
  // The own two cards are in selfState and left out here. Benched and fainted cards are included,
  // so seat 3 contributes all three of its cards.
  EXPECT_EQ(cmd.targetState.size(), 5u);  // 1 + 3 + 1 cards, seat order
  EXPECT_EQ(cmd.targetState[0].cardId, 11);
  EXPECT_EQ(own->m_preBattleActionType, QVBattleActionType::NONE);

  // The round's end carries the chosen replacement and the faintings.
  QVCharacterEntity* bench = own->GetWavesPoolList()[1]->m_characterList.front();
  // The replacement is chosen as a change and then sent with the turn end. The message takes its
  // type, 3, from the call and its card, 22, from this stored decision.
  own->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, 0, Active(2), bench);
  protocol::PVPRoundKilled killed;
  killed.targetBattleIndex = 3;
  killed.targetCardId = 31;
  QVRoyalNetMgr::Instance()->F_SendActionReq(own, QVBattleActionType::TURN_END, {killed});
  ASSERT_EQ(sent.size(), 2u);
  // Starts from a fresh message, so the skill id and type read back cannot be left over from the
  // first one.
  cmd = protocol::PVPActionCS();
  ASSERT_TRUE(protocol::Decode(sent[1].second, cmd));
  EXPECT_EQ(cmd.type, 3);
  EXPECT_EQ(cmd.cardId, 22);
  EXPECT_EQ(cmd.skillId, 0);
  ASSERT_EQ(cmd.killed.size(), 1u);
  EXPECT_EQ(own->m_battleActionType, QVBattleActionType::TURN_END);
  EXPECT_EQ(own->m_preBattleActionType, QVBattleActionType::TURN_END);
}

// The caller is seat 2, the only side of its camp, so the types for itself and for its own camp
// both come out as {2}. The unknown type 9 runs right after the one that fills four seats and must
// leave the list empty, which shows that each call replaces the earlier targets.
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
    // The draw is random, so it is repeated. If a side could draw itself with a chance of one in
    // four, all 20 rounds would miss it with a chance of about 0.3 percent.
    ctrl->SetGroupSkillTarget(own, 1);
    ASSERT_EQ(own->m_targetList.size(), 1u);
    EXPECT_NE(own->m_targetList[0], 2);
    ctrl->SetGroupSkillTarget(Seat(3), 6);
    ASSERT_EQ(Seat(3)->m_targetList.size(), 1u);
    EXPECT_NE(Seat(3)->m_targetList[0], 3);
  }
}

// The skill is drawn, then aimed by its target type: type 3 means the other seats, hence the
// targets 1, 3 and 4. The round is repeated because a single draw could avoid the banned skill by
// luck; with an even draw between two skills, five rounds would do so once in 32.
TEST_F(RoyalRoundTest, ATimeOutSendsASupportedSkillWithTheTargetsOfItsType) {
  constexpr std::int32_t kBanned = 400100322;
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  for (auto [id, type] : {std::pair{kSkill, 3}, {kBanned, 1}}) {
    auto& row = table->m_activeSkillList.emplace_back();
    row.m_id = id;
    row.m_skillTargetType = type;
  }
  // Swaps in the small skill table and hands the current property table back unchanged, since both
  // are set by the same call.
  QVSkillDataMgr::SharedInstance()->UseTables(table, QVSkillDataMgr::SharedInstance()->GetSkillProperty());
  QVSkillDataMgr::SharedInstance()->SetRealPvpNotSupportSkillList({kBanned});
  auto banned = std::make_shared<QVSkillInfo>();
  banned->m_id = kBanned;
  // The banned skill goes first in the list, so a choice that simply took the first skill would be
  // caught.
  Active(2)->m_activeSkillInfoList.insert(Active(2)->m_activeSkillInfoList.begin(), banned);

  for (int round = 0; round < 5; ++round) {
    sent.clear();
    // Clears the targets, the stored decision and the selected skill of the previous round.
    // Otherwise the time-out could find an old choice and have nothing to decide.
    Active(2)->ClearTargetList();
    ctrl->SelfPlayer()->SetBattleCmdInfo(QVBattleActionType::NONE, 0, nullptr, nullptr);
    Active(2)->SelectSkillById(-1);
    // An empty script has nothing to play and opens the next choice, which also clears the mark
    // that this round's message has been sent. IsHaveOperation has to be false before the time-out
    // can act.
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
  // Called directly, as the point is the choice and not the sending. With both skills banned it
  // has to return, leaving -1 as the skill, the same id a skipped turn is sent with.
  ctrl->AutoUseSkill(ctrl->SelfPlayer());
  EXPECT_EQ(ctrl->SelfPlayer()->m_currUseSkillId, -1);
}

TEST_F(RoyalRoundTest, ASideIsOutOnlyWhenEveryCreatureFainted) {
  QVBattlePlayerEntity* tidel = Seat(3);  // its third card fainted before the battle
  EXPECT_FALSE(QVRoyalPlacement::IsOut(*tidel));
  EXPECT_EQ(QVRoyalNetMgr::GetPlayerAllEntity(tidel)[2]->GetBattleState(), QVEntityBattleState::E_DEAD);
  for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(tidel)) {
    if (c->GetBattleState() == QVEntityBattleState::E_DEAD) continue;
    // Zero hit points alone do not put a side out; the state E_DEAD does. For seat 3 the answer
    // stays false through its first card and through the second card's lost hit points, and turns
    // true only once that second card is marked dead.
    c->SetCurrHp(0);
    EXPECT_FALSE(QVRoyalPlacement::IsOut(*tidel));  // out once the faint has played
    c->SetBattleState(QVEntityBattleState::E_DEAD);
  }
  EXPECT_TRUE(QVRoyalPlacement::IsOut(*tidel));
}

// The play of a phase: the queue played out, the round's end reported,
// changes, faints, the end and departures.
class RoyalPlayTest : public RoyalRoundTest {
 protected:
  void SetUp() override {
    RoyalRoundTest::SetUp();
    // A fixed seed makes the draws of the battle the same on each run.
    QVGameUtils::CreateGameRandom(4242);
    QVInstanceItemInfo& info = *QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
    // The local player's id (0 here) is only the own team's.
    for (size_t t = 1; t < info.m_allPlayerList.size(); ++t)
      info.m_allPlayerList[t].players[0].playerId = 700 + static_cast<std::int32_t>(t);
    info.m_allPlayerList[0].players[0].score = 1200;
    // One score per place, with the fourth place last. The four values differ, so the score in a
    // settlement tells which place was worked out: 35 is the fourth and 25 the third.
    info.m_dmScores = {5, 15, 25, 35};
    Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, this,
                                         [this](const std::int32_t&) { ++turnStarts; });
    Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, this,
                                         [this](const std::int32_t&) { ++turnEnds; });
    Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ++panels; });
    // Stands in for the window that asks for a replacement and keeps the creatures it is offered.
    // A test that finds candidates filled knows the window was asked for.
    screen.switchWindow = [this](QVCharacterEntity*, const std::vector<QVCharacterEntity*>& list, auto, auto,
                                 QVCharacterEntity*, QVCharacterEntity*) {
      candidates = list;
    };
    settlement = engine::GameObject::Create("RoyalSettlement")->AddComponent<QVUIRoyalSettlement>();
    board = engine::GameObject::Create("RoyalRank")->AddComponent<QVUIRoyalRank>();
  }
  void TearDown() override {
    RoyalRoundTest::TearDown();
  }
  // Sends a round's script the way the server's message arrives. The second list goes into the
  // script's indexes, which name the sides that have left.
  static void Play(std::vector<protocol::PVPAction> actions, std::vector<std::int32_t> offline = {}) {
    protocol::PVPRoundActionsSC script;
    script.actions = std::move(actions);
    script.indexes = std::move(offline);
    Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, script);
  }
  // A script in which the four seats pass their turn. It lets a phase run from its start to its
  // report without any skill changing a creature.
  static std::vector<protocol::PVPAction> Skips() {
    std::vector<protocol::PVPAction> actions;
    for (std::int32_t seat : {1, 2, 3, 4}) actions.push_back(Act(seat, QVBattleActionType::USE_SKILL, -1));
    return actions;
  }
  // Searches the sides still in the battle, benched creatures included, and gives null if the card
  // is not there or its side has left. The ids used here read as seat and card: 21 is the first
  // card of seat 2.
  static QVCharacterEntity* Card(std::int64_t id) {
    for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList())
      for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(side))
        if (c->m_cardInfo && c->m_cardInfo->id == id) return c;
    return nullptr;
  }
  // The checks run left to right, so a missing or different message fails the expectation without
  // being read or decoded, and a default message is returned. It has to be EXPECT, as gtest's
  // ASSERT macros cannot be used in a function that returns a value.
  protocol::PVPActionCS Sent(size_t i) const {
    protocol::PVPActionCS cmd;
    EXPECT_TRUE(i < sent.size() && sent[i].first == 10013 && protocol::Decode(sent[i].second, cmd));
    return cmd;
  }
  static bool RunUntil(const std::function<bool()>& done) { return engine::Engine::RunUntil(done, 30.0); }

  int turnStarts = 0, turnEnds = 0, panels = 0;
  std::vector<QVCharacterEntity*> candidates;
  FakeBattleScreen screen;
  // The bare panels only record what they are told.
  QVUIRoyalSettlement* settlement = nullptr;
  QVUIRoyalRank* board = nullptr;
  const std::vector<protocol::PVPBattleResultItem>& Settled() const { return settlement->ShownItems(); }
};

TEST_F(RoyalPlayTest, ARoundIsPlayedReportedAndItsSwitchesPlayWithoutTurnEvents) {
  using T = QVBattleActionType;
  // A language of its own with one known line, so the dialog text can be compared word for word
  // with the creature's name filled in for {0}.
  uikit::Localization::Set("royal", {{"BATTLE_DLG_002", "What will {0} do?"}});
  uikit::Localization::set_language("royal");
  std::vector<std::string> lines;
  Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
      [&](const std::string& line, QVCharacterEntity* const&) { lines.push_back(line); });
  // Nothing to play: the next choice opens at once, without turn events,
  // and the battle log asks the player for the creature's move.
  Play({Act(1, T::DO_NOTHING), Act(2, T::USE_NULL)});
  EXPECT_EQ(panels, 1);
  EXPECT_FALSE(ctrl->IsRoundTimeOut());
  EXPECT_EQ(lines, std::vector<std::string>{"What will Pebblet do?"});

  Play(Skips());
  ASSERT_TRUE(RunUntil([&] { return !sent.empty(); }));
  EXPECT_EQ(turnStarts, 1);
  EXPECT_EQ(turnEnds, 1);
  // The report of a phase without faints: type 3, no replacement and an empty list of faintings.
  // After it the controller counts the round as answered until the next choice opens.
  protocol::PVPActionCS end = Sent(0);
  EXPECT_EQ(end.type, 3);
  EXPECT_EQ(end.cardId, 0);
  EXPECT_TRUE(end.killed.empty());
  EXPECT_TRUE(ctrl->IsHaveOperation());

  // The round's end brings the own switch: played in 3 s, then the next choice.
  const float start = engine::Time::time();
  Play({Act(2, T::TURN_END, 0, 22), Act(1, T::TURN_END), Act(3, T::TURN_END), Act(4, T::TURN_END)});
  // The first panel was opened by the script with nothing to play, so the second marks the end of
  // the switch. The counts of turn events and of sent messages stay at 1, since a phase of
  // switches raises no turn events and is not reported.
  ASSERT_TRUE(RunUntil([&] { return panels == 2; }));
  EXPECT_GE(engine::Time::time() - start, 3.0f);
  EXPECT_EQ(Active(2)->m_cardInfo->id, 22);
  EXPECT_EQ(Seat(2)->GetCurrEntityList().size(), 1u);
  EXPECT_EQ(turnStarts, 1);
  EXPECT_EQ(turnEnds, 1);
  EXPECT_FALSE(ctrl->IsHaveOperation());
  EXPECT_EQ(sent.size(), 1u);
}

// Plays three changes one after another and measures each in game time. The queue and seat 1's aim
// are set up first, because both have to be carried over when a creature is replaced.
TEST_F(RoyalPlayTest, AChangeTakesItsTimeByWhoLeavesAndAimsFollowTheNewcomer) {
  // Seat 1 aims at the creature that leaves; it aims at the newcomer after.
  QVBattleDataMgr& model = *QVBattleDataMgr::SharedInstance();
  Active(1)->SetTargetList(QVCharacterEntity::EntityList{Card(21)});
  Seat(1)->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, kSkill, Active(1), nullptr);
  model.F_AddAttackQueueByPlayer(Seat(1));
  model.F_AddAttackQueueByPlayer(Seat(2));
  Card(31)->SetCurrHp(0, true, true);
  // Leaves seat 4 without a creature on the field, which makes the case of a change that has
  // nobody to withdraw.
  Seat(4)->RemoveEntity(Card(41));
  // With nobody to withdraw a change takes 1.5 s. Against that, a creature still up costs 1.5 s
  // more and a fainted one 2.6 s more.
  struct Case {
    const char* name;
    QVCharacterEntity *outgoing, *incoming;
    float seconds;
  } cases[] = {{"still up", Card(21), Card(22), 3.0f}, {"fainted", Card(31), Card(32), 4.1f},
               {"nobody to withdraw", nullptr, Card(41), 1.5f}};
  for (const Case& c : cases) {
    QVBattlePlayerEntity* side = c.incoming->GetPlayerEntity();
    // Reset before the coroutine starts, as this flag is the signal waited for. Left true from
    // earlier, it would end the wait at once.
    side->m_isChangeFinished = false;
    const float start = engine::Time::time();
    ctrl->StartCoroutine(ctrl->ChangeCharacter(c.outgoing, c.incoming));
    ASSERT_TRUE(RunUntil([&] { return side->m_isChangeFinished; })) << c.name;
    EXPECT_NEAR(engine::Time::time() - start, c.seconds, 0.1f) << c.name;
    ASSERT_EQ(side->GetCurrEntityList().size(), 1u) << c.name;
    EXPECT_EQ(side->GetCurrEntityList().front(), c.incoming) << c.name;
    engine::Engine::RunFor(1.0);
  }
  // Seat 2 was queued too, but its entry is gone: the action belonged to the creature that left.
  // Seat 1 keeps its place, and its target is now the newcomer, card 22.
  EXPECT_EQ(model.GetCharacterQList(), std::vector<QVBattlePlayerEntity*>{Seat(1)});
  EXPECT_EQ(Active(1)->F_GetTargetList(), (QVCharacterEntity::TargetList{{Card(22)}}));
}

// The server does not wait for a side that is out, so its client may be
// behind: a departure and the next script that arrive while the attack
// queue plays wait for its end, then play in the order they came.
TEST_F(RoyalPlayTest, WhatArrivesWhileTheQueuePlaysWaitsForItsEnd) {
  using T = QVBattleActionType;
  // Gives seat 2 a switch to play, which keeps the queue busy for 3 s. The messages below are sent
  // one second in.
  Play({Act(2, T::TURN_END, 0, 22), Act(1, T::TURN_END), Act(3, T::TURN_END), Act(4, T::TURN_END)});
  engine::Engine::RunFor(1.0);
  ASSERT_TRUE(ctrl->IsQueuePlaying()) << "the switch plays for 3 s";
  protocol::PVPOfflineSC notice;
  notice.battleIndexes = {4};
  Messenger::Broadcast<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, notice);
  Play({Act(1, T::USE_SKILL, -1), Act(2, T::USE_SKILL, -1), Act(3, T::USE_SKILL, -1)});
  // The notice and the script each count as one held message, and neither has had an effect yet:
  // seat 4 is still there and card 22 has not come in.
  EXPECT_EQ(ctrl->HeldMessages(), 2u);
  EXPECT_NE(Seat(4), nullptr) << "seat 4 leaves after the switch";
  EXPECT_NE(Active(2)->m_cardInfo->id, 22);

  // Once nothing is held, the switch is done and seat 4 is gone. The script held behind the notice
  // names seats 1 to 3 only, matching a battle that seat 4 has already left.
  ASSERT_TRUE(RunUntil([&] { return ctrl->HeldMessages() == 0; }));
  EXPECT_EQ(Active(2)->m_cardInfo->id, 22);
  EXPECT_EQ(Seat(4), nullptr);
  // The skips' phase plays to its end and reports it.
  ASSERT_TRUE(RunUntil([&] { return !sent.empty(); }));
  EXPECT_EQ(Sent(0).type, 3);
  // One start and one end, both from the phase of skips. The switch before it raised none.
  EXPECT_EQ(turnStarts, 1);
  EXPECT_EQ(turnEnds, 1);
}

// Covers two cases in which the player is not asked: a creature that must recharge, and one that
// is forced out. Seat 1 without the status serves as the comparison in the first.
TEST_F(RoyalPlayTest, AStatusDecidesWithoutThePanelAndAForcedChangeGoesLast) {
  // The own creature (seat 2) and seat 3's must both recharge: every client
  // ends both recharges, or the creatures differ between the clients.
  for (std::int32_t seat : {2, 3})
    ASSERT_NE(Active(seat)->AddBufferDynamic(QVCharacterBuffer::Stiff, 1, nullptr, 1.0f, 0, true, false, 0), nullptr);
  // The empty script opens the next choice. Because the own creature must recharge, the decision
  // is made at once: no panel opens and a skipped turn, skill -1, is sent.
  Play({});
  EXPECT_EQ(panels, 0);
  for (std::int32_t seat : {2, 3}) {
    EXPECT_FALSE(Active(seat)->IsExistBuffer(QVCharacterBuffer::Stiff)) << "seat " << seat;
    EXPECT_TRUE(Active(seat)->IsSkipThisTurn()) << "seat " << seat;
  }
  EXPECT_FALSE(Active(1)->IsSkipThisTurn());
  // Only the own decision is sent.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Sent(0).type, 1);
  EXPECT_EQ(Sent(0).skillId, -1);

  // Forced out: the first creature ready of the side comes in at the
  // queue's end, its own action dropped; a side with nobody left stays.
  QVBattleDataMgr& model = *QVBattleDataMgr::SharedInstance();
  // Seat 3 is queued first on purpose, so that finding it last shows it was moved. The queue still
  // holds three entries, as the change replaces its skill instead of being added beside it.
  for (std::int32_t seat : {3, 1, 4}) {
    Seat(seat)->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, kSkill, Active(seat), nullptr);
    model.F_AddAttackQueueByPlayer(Seat(seat));
  }
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::E_REAL_PVP_FORCE_CHANGE_VX, Active(3));
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::E_REAL_PVP_FORCE_CHANGE_VX, Active(1));
  const auto queue = model.GetCharacterQList();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue.back(), Seat(3));
  EXPECT_EQ(Seat(3)->m_battleActionType, QVBattleActionType::CHANGE_VX);
  // Card 31 is on the field and the third card fainted before the battle, which leaves card 32.
  // Seat 1 has a single card, so its skill stays queued.
  EXPECT_EQ(Seat(3)->m_changeCharacterEntity, Card(32));
  EXPECT_EQ(Seat(1)->m_battleActionType, QVBattleActionType::USE_SKILL);
}

TEST_F(RoyalPlayTest, DeparturesRankingsAndTheServersResult) {
  std::vector<QVCharacterEntity*> offline;
  Messenger::AddListener<QVCharacterEntity*>(QVMacro::E_ROYAL_PLAYER_OFFLINE, this,
                                             [&](QVCharacterEntity* const& c) { offline.push_back(c); });
  // Kept before the notice, because Active(4) can no longer be called once the side has gone.
  QVCharacterEntity* quarn = Active(4);
  Active(2)->SetTargetList(QVCharacterEntity::EntityList{quarn, Active(1)});
  protocol::PVPOfflineSC notice;
  notice.battleIndexes = {4, 9};  // 9 is nobody's: logged
  Messenger::Broadcast<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, notice);
  EXPECT_EQ(offline, std::vector<QVCharacterEntity*>{quarn});
  EXPECT_EQ(Seat(4), nullptr);
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->GetPlayerEntityList().size(), 3u);
  // The seat that left is taken out of the targets of the others, so an aim at seats 4 and 1
  // becomes an aim at seat 1.
  EXPECT_EQ(Seat(2)->m_targetList, std::vector<std::int32_t>{1});
  // Named again (the round's end lists who left): nothing more happens.
  notice.battleIndexes = {4};
  Messenger::Broadcast<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, notice);
  EXPECT_EQ(offline.size(), 1u);
  // Seat 9 is kept on the list although no such side exists, and seat 4 appears once in spite of
  // being named twice.
  EXPECT_EQ(ctrl->DepartedSeats(), (std::vector<std::int32_t>{4, 9}));
  engine::Engine::RunFor(0.1);

  // Rankings bring the board in.
  const uikit::UIPanel* boardPanel = board->gameObject()->GetComponent<uikit::UIPanel>();
  // The board stays invisible until rankings arrive. The wait below is the fade's own length plus
  // 0.2 s, so the alpha has reached its end value when it is read.
  EXPECT_FLOAT_EQ(boardPanel->alpha, 0);
  protocol::PVPBattleScoreRankingsSC rankings;
  rankings.rankings.emplace_back().battleIndex = 2;
  Messenger::Broadcast<protocol::PVPBattleScoreRankingsSC>(QVMacro::E_REAL_PVP_RANKING_10031, rankings);
  engine::Engine::RunFor(QVUIRoyalRank::kFadeInSeconds + 0.2);
  EXPECT_FLOAT_EQ(boardPanel->alpha, 1);

  protocol::PVPBattleResult2 result;
  result.battleType = 5;
  result.items.emplace_back().name = "Mossly";
  result.items.emplace_back().name = "Ferrow";
  Messenger::Broadcast<protocol::PVPBattleResult2>(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, result);
  // The items of the server's result are shown as they came, and the same message ends the battle
  // on this client.
  EXPECT_EQ(Settled(), result.items);
  EXPECT_TRUE(ctrl->IsGameOver());
  EXPECT_FALSE(QVBattleDataMgr::GetBattleStarted());
}

// A round in which creatures faint, by who is left.
struct FaintCase {
  const char* name;
  std::vector<std::int64_t> fainted;  // card ids, in fainting order
  bool window;                        // the own replacement is asked for
  std::int64_t sentCard;              // the replacement the round's end carries
  int killed;                         // faintings the round's end carries; -1: nothing sent
  // Whether this client counts the battle as over, either because it is out itself or because
  // nobody else is left.
  bool over;
  std::int32_t ownScore;  // the own settlement's score change; -1: none shown
};
class RoyalFaintTest : public RoyalPlayTest, public ::testing::WithParamInterface<FaintCase> {};

// Starts a phase of skips and lets the creatures faint during it, so the faintings do not depend
// on any skill. The wait ends with the first of three outcomes: a message, the replacement window
// or a settlement.
TEST_P(RoyalFaintTest, TheRoundsEndFollowsWhoIsLeft) {
  const FaintCase& c = GetParam();
  Play(Skips());
  for (std::int64_t id : c.fainted) Card(id)->SetCurrHp(0, true, true);
  ASSERT_TRUE(RunUntil([&] { return !sent.empty() || !candidates.empty() || !Settled().empty(); }));
  EXPECT_EQ(!candidates.empty(), c.window);
  if (c.window) {
    // The window gets the whole side, the fainted card 21 included, and nothing is sent while it
    // is open. The time-out then chooses card 22, and the repeated one must not send a second
    // message.
    EXPECT_EQ(candidates, (std::vector<QVCharacterEntity*>{Card(21), Card(22)}));
    EXPECT_TRUE(sent.empty());
    // The count-down runs out: the first creature still up, once.
    Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
    Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
  }
  // No report goes out when the own last creature has fainted while others fight on. The
  // settlement checked at the end takes its place.
  if (c.killed < 0) {
    EXPECT_TRUE(sent.empty());
  } else {
    ASSERT_EQ(sent.size(), 1u);
    const protocol::PVPActionCS end = Sent(0);
    EXPECT_EQ(end.type, 3);
    EXPECT_EQ(end.cardId, c.sentCard);
    ASSERT_EQ(end.killed.size(), static_cast<size_t>(c.killed));
    // The faintings are reported in the order they happened, each with the card and the battle
    // index of the side it belongs to.
    EXPECT_EQ(end.killed[0].targetCardId, c.fainted[0]);
    EXPECT_EQ(end.killed[0].targetBattleIndex, Card(c.fainted[0])->GetPlayerEntity()->GetBattleIndex());
  }
  EXPECT_EQ(ctrl->IsGameOver(), c.over);
  if (c.ownScore < 0) {
    EXPECT_TRUE(Settled().empty());
  } else {
    // A settlement worked out by the client holds one item, the own one: seat 2, the score of 1200
    // given in SetUp, and the change taken from the place scores.
    ASSERT_EQ(Settled().size(), 1u);
    EXPECT_EQ(Settled()[0].gainScore, c.ownScore);
    EXPECT_EQ(Settled()[0].result, 2);
    EXPECT_EQ(Settled()[0].index, 2);
    EXPECT_EQ(Settled()[0].score, 1200);
    EXPECT_EQ(Settled()[0].name.value_or(""), "Ferrow");
  }
}

// Cards 11, 41, 31 and 32 empty the three other sides, since seat 3's third card was already out.
// That ends the battle but shows no settlement here. Cards 21 and 22 put the own side out first of
// four, which is the fourth place and a change of 35.
INSTANTIATE_TEST_SUITE_P(
    Royal, RoyalFaintTest,
    ::testing::Values(FaintCase{"own_with_a_reserve", {21}, true, 22, 1, false, -1},
                      FaintCase{"anothers_last", {11}, false, 0, 1, false, -1},
                      FaintCase{"all_but_the_own", {11, 41, 31, 32}, false, 0, 4, true, -1},
                      FaintCase{"own_last_while_three_fight", {21, 22}, false, 0, -1, true, 35}),
    [](const auto& info) { return std::string(info.param.name); });

// The own settlement of a player out while others fight on.
struct PlacementCase {
  const char* name;
  std::vector<std::int32_t> outSeats, offlineSeats;
  std::int32_t score;
};
class RoyalPlacementTest : public RoyalPlayTest, public ::testing::WithParamInterface<PlacementCase> {};

// Sets the outcome directly instead of playing it: the state E_DEAD is what puts a side out, and
// the notice removes a side altogether. For the cases without a departure the notice is empty.
TEST_P(RoyalPlacementTest, TheOwnSettlementCarriesThePlacementsScore) {
  const PlacementCase& c = GetParam();
  for (std::int32_t seat : c.outSeats)
    for (QVCharacterEntity* creature : QVRoyalNetMgr::GetPlayerAllEntity(Seat(seat)))
      creature->SetBattleState(QVEntityBattleState::E_DEAD);
  protocol::PVPOfflineSC notice;
  notice.battleIndexes = c.offlineSeats;
  Messenger::Broadcast<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, notice);
  // A battle screen is up: its result layer shows with the settlement.
  engine::GameObject* hud = engine::GameObject::Create("Hud");
  engine::GameObject* resultLayer = engine::GameObject::Create("ResultPanel", engine::GameObject::Create("Camera", hud));
  // Starts hidden, so finding the layer active at the end shows that it was switched on along with
  // the settlement.
  resultLayer->SetActive(false);
  hud->AddComponent<QVBattleUICtrl>();
  ctrl->SetResultPanel();
  ASSERT_EQ(Settled().size(), 1u);
  EXPECT_EQ(Settled()[0].gainScore, c.score);
  EXPECT_TRUE(ctrl->IsGameOver());
  EXPECT_TRUE(resultLayer->activeSelf());
}

// Sides out at the same time are placed by seat, the higher seat lower. With seats 2 and 3 out,
// seat 3 is fourth and the own seat third, giving 25; with seats 1 and 2 out, the own seat is
// fourth, giving 35. A side that has left is not counted, so being out among the remaining three
// is the third place, 25.
INSTANTIATE_TEST_SUITE_P(Royal, RoyalPlacementTest,
                         ::testing::Values(PlacementCase{"out_while_three_fight", {2}, {}, 35},
                                           PlacementCase{"two_at_once_own_lower", {2, 3}, {}, 25},
                                           PlacementCase{"two_at_once_own_higher", {1, 2}, {}, 35},
                                           PlacementCase{"three_sides_after_an_offline", {2}, {4}, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
