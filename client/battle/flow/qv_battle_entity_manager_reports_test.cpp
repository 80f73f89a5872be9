// The result report of each battle kind as the loopback game server (or
// battle server) receives it, and the battle that cannot start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/wire/hex_test_support.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_battle_server.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

std::int32_t Id(ProtocolId id) { return static_cast<std::int32_t>(id); }

// Fixture for one creature a side, with a local HTTP server in place of the game server. Tests set
// the battle kind, call BattleEndProc and check what arrived.
class ResultReports : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    QVProtocol::Reset();
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    protocol::PlayerSC player;
    player.level = 23;
    // The player singleton is dropped first so that level 23 goes into a fresh one; the union and
    // mine tests look for that 23 in their reports.
    QVPlayer::Destroy();
    QVPlayer::sharedInstance()->SetPlayerData(player);

    hero = AddSide(CampType::E_PLAYER, 0);
    enemy = AddSide(CampType::E_ENEMY, 1);
    mine = AddCreature(hero, "Mine", 10);  // 140 HP
    foe = AddCreature(enemy, "Foe", 12);   // 160 HP
    // Both start at full HP, which gives the damage figures a known base: foe at 100 of 160 must
    // be reported as 60 lost.
    mine->m_hpBeforeBattle = 140;
    foe->m_hpBeforeBattle = 160;
    // The 7 points left on this skill are what the champion and level reports are expected to
    // carry.
    GiveSkill(mine, 400100001, 7);
    manager = engine::GameObject::Create("BattleScene")->AddComponent<QVBattleEntityManager>();
    manager->SetSides(hero, enemy);
  }
  void TearDown() override {
    // The engine goes down while the server is still up, so no worker is left talking to a stopped
    // server.
    engine::Engine::Reset();  // stops the HTTP workers
    server.Stop();
    // The record is static and would outlive the test; the union test that expects dungeon id 0
    // relies on it being empty.
    QVBattleEntityManager::m_localUnionPveData.reset();
    QVPlayer::Destroy();
    BattleSidesTest::TearDown();
  }

  static void GiveSkill(QVCharacterEntity* c, std::int32_t id, std::int32_t pp) {
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_currPPVal = pp;
    c->m_activeSkillInfoList.push_back(skill);
  }

  // Replaces the whole description, so call it before setting further fields such as m_mineID, or
  // they are lost. The id 31 comes back as enterId in the champion report.
  void Kind(QVInstanceType type) {
    QVInstanceItemInfo info;
    info.m_type = type;
    info.m_id = 31;
    store_->m_currInstanceInfo = std::move(info);
  }

  // Ends the battle and returns the one request that reached the server.
  testkit::ReceivedRequest EndAndReceive(bool lost) {
    manager->BattleEndProc(lost);
    // Waits for the request to arrive and also for the client to have nothing pending, so a second
    // request still under way would be counted below.
    EXPECT_TRUE(engine::Engine::RunUntil(
        [&] { return server.RequestCount() >= 1 && HttpMgr::m_self->PendingCount() == 0; }, 30));
    const std::vector<testkit::ReceivedRequest> requests = server.Requests();
    EXPECT_EQ(requests.size(), 1u);
    // An empty request is returned when none arrived, because front() on an empty vector is
    // undefined; the caller's checks then fail normally.
    return requests.empty() ? testkit::ReceivedRequest{} : requests.front();
  }

  // Ends the battle, checks the message id and decodes the body as M. It uses EXPECT rather than
  // ASSERT, since a fatal assertion cannot be used in a function that returns a value.
  template <class M>
  M Receive(bool lost, ProtocolId expected) {
    const testkit::ReceivedRequest request = EndAndReceive(lost);
    EXPECT_EQ(request.id, Id(expected));
    M msg;
    EXPECT_TRUE(protocol::Decode(request.body, msg));
    return msg;
  }

  testkit::LoopbackHttpServer server;
  QVBattlePlayerEntity* hero = nullptr;
  QVBattlePlayerEntity* enemy = nullptr;
  TestCombatant* mine = nullptr;
  TestCombatant* foe = nullptr;
  QVBattleEntityManager* manager = nullptr;
};

TEST_F(ResultReports, UnionBattleReportsTheWinTheBossDamageAndThePlayer) {
  LocalDataProto::QVLocalGuildPveData record;
  record.m_guildBossId = 702;
  QVBattleEntityManager::m_localUnionPveData = record;
  Kind(QVInstanceType::E_UNION_PVE);
  // 160 HP before the battle less 100 now makes the 60 expected as dmgCount.
  foe->SetCurrHp(100);
  const auto msg = Receive<protocol::endAllianceFightCS>(false, ProtocolId::E_UNION_PVE_RESULT_9046);
  // BattleEndProc was told "not lost", so this also guards the inversion between its argument and
  // the flag sent.
  EXPECT_TRUE(msg.isWin);
  EXPECT_FALSE(msg.isExit);
  EXPECT_EQ(msg.dungeonId, 702);
  EXPECT_EQ(msg.dmgCount, 60);
  ASSERT_TRUE(msg.playerInfoVerify);
  EXPECT_EQ(msg.playerInfoVerify->playerLv, 23);
  // Only the level was set on the player; this field is expected to read -1 then.
  EXPECT_EQ(msg.playerInfoVerify->playerVipLv, -1);
  EXPECT_TRUE(store_->m_battleIsWin);
}

TEST_F(ResultReports, UnionBattleLostAtItsTurnLimitIsNoWin) {
  Kind(QVInstanceType::E_UNION_PVE);
  engine::LogCapture log;  // no battle record: logged, dungeon 0
  // The loss is passed in directly, with no turns played. The report must arrive even though the
  // record is missing.
  const auto msg = Receive<protocol::endAllianceFightCS>(true, ProtocolId::E_UNION_PVE_RESULT_9046);
  EXPECT_FALSE(msg.isWin);
  EXPECT_EQ(msg.dungeonId, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without its battle record"));
}

TEST_F(ResultReports, ChampionReportCarriesBothTeamsAsTheyLeftTheBattle) {
  Kind(QVInstanceType::E_CHAMPION);
  QVInstanceItemInfo& info = *store_->m_currInstanceInfo;
  // A copy of the creature's card, so the list entry can differ from the creature: the card says
  // 20 points, the creature has 7, and the report must show 7.
  protocol::Card own = *mine->m_cardInfo;
  own.skills.emplace_back().skillId = 400100001;
  own.skills.back().pp = 20;
  // No creature carries id 777, so this card has to pass through with its 55 HP.
  protocol::Card benched;
  benched.id = 777;
  benched.hp = 55;
  info.m_playerCardList = {own, benched};
  info.m_enemyList = {*foe->m_cardInfo};
  info.m_formation.emplace();
  info.m_formation->type = 4;
  info.m_formation->info = "5010,0,0,0,0,0,";
  mine->SetCurrHp(33);
  // A beaten creature must stay in the report with 0 HP and not be dropped from it.
  foe->SetCurrHp(0);
  const auto msg = Receive<protocol::EndChampionBattleCS>(false, ProtocolId::E_CHAMPION_BATTLE_END_2503);
  EXPECT_TRUE(msg.isWin);
  ASSERT_EQ(msg.myPetState.size(), 2u);
  EXPECT_EQ(msg.myPetState[0].hp, 33);
  ASSERT_EQ(msg.myPetState[0].skills.size(), 1u);
  EXPECT_EQ(msg.myPetState[0].skills[0].pp, 7);
  EXPECT_EQ(msg.myPetState[1].hp, 55);  // no creature of that card: unchanged
  ASSERT_EQ(msg.enemyPetState.size(), 1u);
  EXPECT_EQ(msg.enemyPetState[0].hp, 0);
  ASSERT_TRUE(msg.formation);
  EXPECT_EQ(msg.formation->info, "5010,0,0,0,0,0,");
  EXPECT_EQ(msg.enterId, 31);
}

TEST_F(ResultReports, AnimalTrialReportListsBerriesThenBagItems) {
  Kind(QVInstanceType::E_TYPE_MYTHICAL);
  mine->m_autoUseBerries.emplace().m_id = 8101;
  mine->BerriesHaveUsed = true;
  // No count is set on the used item: the 4 expected below can only come from the player view.
  protocol::UsedItem potion;
  potion.itemId = 9001;
  store_->m_usedItemList.push_back(potion);
  testkit::FakePlayerView player;
  player.items[9001] = 4;
  // Ended as a loss on purpose: used items are reported whatever the outcome.
  const auto msg = Receive<protocol::DogzTrialEndBattleCS>(true, ProtocolId::E_MYTHICAL_ANIMAL_BATTLE_RESULT_22011);
  EXPECT_FALSE(msg.isWin);
  ASSERT_EQ(msg.items.size(), 2u);
  EXPECT_EQ(msg.items[0].itemId, 8101);
  EXPECT_EQ(msg.items[0].cardId, mine->m_cardInfo->id);
  EXPECT_EQ(msg.items[1].itemId, 9001);
  EXPECT_EQ(msg.items[1].num, 4);
}

TEST_F(ResultReports, MineBattleReportsTheMineAndThePlayer) {
  Kind(QVInstanceType::E_MINE_FIGHT);
  // Larger than 2,147,483,647, so an id squeezed into 32 bits anywhere on the way would not
  // compare equal.
  store_->m_currInstanceInfo->m_mineID = 880000000123;
  const auto msg = Receive<protocol::endMineChallengeCS>(false, ProtocolId::E_CRYSTAL_MSG_9610);
  EXPECT_TRUE(msg.isWin);
  EXPECT_EQ(msg.id, 880000000123);
  ASSERT_TRUE(msg.playerInfoVerify);
  EXPECT_EQ(msg.playerInfoVerify->playerLv, 23);
}

TEST_F(ResultReports, ArenaReportGivesDamageOnlyForAWinAndTheEatenBerries) {
  Kind(QVInstanceType::E_PVP);
  mine->m_damageStatistics = 321;
  mine->m_autoUseBerries.emplace().m_id = 8102;
  mine->BerriesHaveUsed = true;
  auto won = Receive<protocol::EndChallengeCS>(false, ProtocolId::E_RECHARGE_ARENAS_MSG_1604);
  EXPECT_TRUE(won.isWin);
  EXPECT_EQ(won.damageCount, 321);
  ASSERT_EQ(won.usedItem.size(), 1u);
  EXPECT_EQ(won.usedItem[0].itemId, 8102);
  // Berry entries are sent with num 0; the item id alone shows which berry was eaten.
  EXPECT_EQ(won.usedItem[0].num, 0);
  // The arena report leaves out creature states, unlike the level report, although both are filled
  // by a function of the same name.
  EXPECT_TRUE(won.currCard.empty());
}

TEST_F(ResultReports, ArenaLossEncodesJustTheFlag) {
  Kind(QVInstanceType::E_PVP);
  // Damage is set although the battle is lost, to show that it stays out of the body.
  mine->m_damageStatistics = 321;
  const testkit::ReceivedRequest arena = EndAndReceive(true);
  EXPECT_EQ(arena.id, Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1604));
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end. 08 is the key of field 1 as a varint and 00 is false, which is written out rather than
  // omitted.
  EXPECT_EQ(arena.body, std::string("\x08\x00", 2));
}

TEST_F(ResultReports, LevelReportWritesTheCountsAndTheTeamUnderField11) {
  Kind(QVInstanceType::E_TYPE_NORMAL);
  // Shows up twice in the bytes below, as 08 03 in field 1 and 20 03 in field 4.
  QVBattleDataMgr::m_staTurnCount = 3;
  mine->m_damageStatistics = 321;
  const testkit::ReceivedRequest level = EndAndReceive(true);
  EXPECT_EQ(level.id, Id(ProtocolId::E_BATTLE_RESULT_1203));
  // Lost in turn 3: -1 in ten bytes, then creature 5010 with 140 HP, level
  // 10 and skill 400100001 at 7 points left; no experience, no items.
  EXPECT_EQ(wire_test::Hex(level.body),
            "08 03 10 FF FF FF FF FF FF FF FF FF 01 18 C1 02 20 03 "
            "5A 12 08 92 27 10 8C 01 20 0A 2A 08 08 A1 95 E4 BE 01 10 07");
}

TEST_F(ResultReports, PlunderReportEncodesJustTheFlag) {
  Kind(QVInstanceType::E_PLUNDER);
  const testkit::ReceivedRequest plunder = EndAndReceive(false);
  EXPECT_EQ(plunder.id, Id(ProtocolId::E_END_PLUNDER_1624));
  EXPECT_EQ(plunder.body, std::string("\x08\x01", 2));
}

// Runs the kinds through one manager in turn. Each must end the battle without an HTTP request;
// they differ in whether the login return is raised and which error is logged.
TEST_F(ResultReports, KindsThatReportNothing) {
  LoginReturnCounter backToLogin;
  engine::LogCapture log;
  struct Case {
    QVInstanceType kind;
    bool lost;
    bool toLogin;
    const char* error;
  } cases[] = {
      {QVInstanceType::E_PLUNDER_FIGHT_BACK, false, false, nullptr},
      {QVInstanceType::E_FIRST_BATTLE, true, true, nullptr},  // lost, it goes back to the login too
      {QVInstanceType::E_FIRST_BATTLE, false, true, nullptr},
      {QVInstanceType::E_GOLD, false, false, "Wrong instance type"},
      {QVInstanceType::E_REAL_PVP, false, false, "no battle channel"},
  };
  for (const Case& c : cases) {
    // The counter and the log are shared by all cases, so they are cleared each time; otherwise an
    // earlier case could satisfy a later one's check.
    backToLogin.count = 0;
    log.Clear();
    Kind(c.kind);
    manager->BattleEndProc(c.lost);
    // Gives a request sent by mistake time to reach the server before the count is checked.
    engine::Engine::RunFor(1.0);
    EXPECT_EQ(server.RequestCount(), 0u) << static_cast<int>(c.kind);
    EXPECT_EQ(backToLogin.count, c.toLogin ? 1 : 0) << static_cast<int>(c.kind);
    if (c.error) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << log.Dump();
    }
    EXPECT_TRUE(manager->m_isBattleEnded);
  }
}

TEST_F(ResultReports, RealTimeBattleSendsItsResultOverTheBattleChannel) {
  testkit::LoopbackBattleServer battleServer;
  ASSERT_TRUE(battleServer.Start());
  // This component provides the channel that BattleEndProc looks for; the table test above has
  // none and gets the error instead.
  engine::GameObject::Create("TcpLcMgr")->AddComponent<QVNetworkProtocol::TcpLcMgr>();
  QVNetworkProtocol::TcpLcMgr::LuanchTcpLC("127.0.0.1", battleServer.port(), "match");
  ASSERT_TRUE(battleServer.WaitForMessages(1));  // the login
  Kind(QVInstanceType::E_REAL_PVP);
  manager->BattleEndProc(true);
  ASSERT_TRUE(battleServer.WaitForMessages(2));
  // Message 0 is the login, so the battle's end is message 1.
  const testkit::ChannelMessage end = battleServer.Messages()[1];
  EXPECT_EQ(end.id, Id(ProtocolId::E_REAL_PVP_BATTLE_END_10021));
  protocol::PVPBattleEndCS msg;
  ASSERT_TRUE(protocol::Decode(end.body, msg));
  EXPECT_EQ(msg.result, 2);
  // The result goes over the battle channel only; the game server must hear nothing.
  EXPECT_EQ(server.RequestCount(), 0u);
  // Shut down here and not just in TearDown, because battleServer is a local that is destroyed
  // when this body ends, while the channel would still be connected to it.
  engine::Engine::Reset();
}

TEST_F(ResultReports, PvpBattleAgainstAnUnknownSpeciesEndsUnplayed) {
  QVInstanceItemInfo info;
  info.m_type = QVInstanceType::E_PVP;
  protocol::Card stranger;
  stranger.id = 1;
  // An id with no species record, so the enemy creature cannot be built and the battle cannot
  // start.
  stranger.cardId = 999999;
  info.m_enemyList = {stranger};
  store_->m_currInstanceInfo = std::move(info);
  // Set to true so that the false expected below has to be written by StartBattle.
  store_->m_battleIsWin = true;  // left over from the battle before
  engine::LogCapture log;
  manager->StartBattle();
  engine::Engine::RunFor(5.0);
  EXPECT_FALSE(store_->m_battleIsWin);
  EXPECT_TRUE(manager->m_isBattleEnded);
  EXPECT_TRUE(QVBattleDataMgr::GetBattleFinished());
  // A battle that was never played ends locally, with no result sent.
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no species record"));
}

// The battle manager outlives a battle's scene (the opening battle's goes
// back to the login, and the town's adventure button starts the next): the
// creatures it named as on stage went with the scene, and a new battle
// whose wave ended before its first turn read them.
TEST_F(ResultReports, ANewBattleNamesNoneOfTheLastBattlesCreaturesAsOnStage) {
  QVBattleEntityManager::SetCurrEntityOfCamp(CampType::E_PLAYER, mine);
  QVBattleEntityManager::SetCurrEntityOfCamp(CampType::E_ENEMY, foe);
  // Destroyed while still named as on stage, which leaves the stored pointer dangling unless
  // StartBattle clears it.
  engine::DestroyImmediate(foe->gameObject());
  Kind(QVInstanceType::E_PVP);
  // The unknown species keeps the new battle from putting its own creatures on stage, so both
  // camps must read null afterwards.
  store_->m_currInstanceInfo->m_enemyList.emplace_back().cardId = 999999;
  engine::LogCapture quiet;
  manager->StartBattle();
  EXPECT_EQ(QVBattleEntityManager::GetCurrEnemyEntity(), nullptr);
  EXPECT_EQ(QVBattleEntityManager::GetCurrPlayerEntity(), nullptr);
}

TEST_F(ResultReports, BattleSetUpEnrolsTheWeatherAheadOfEveryCreature) {
  // Empties the order, including whatever SetUp's creatures had enrolled, so an entry found after
  // StartBattle was made by it.
  QVTurnReactions::ResetForTests();
  Kind(QVInstanceType::E_PVP);
  store_->m_currInstanceInfo->m_enemyList.emplace_back().cardId = 999999;
  engine::LogCapture quiet;
  manager->StartBattle();
  ASSERT_FALSE(QVTurnReactions::Order().empty());
  // A creature enabled afterwards runs after the weather.
  mine->gameObject()->SetActive(false);
  // Switching the creature off and on enrols it anew, behind what is already there.
  mine->gameObject()->SetActive(true);
  const std::vector<const void*> order = QVTurnReactions::Order();
  // Two entries: the one from the battle set-up and mine. The other creature was not enabled again
  // after the reset, so it is absent.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order.back(), static_cast<const void*>(mine));
}

}  // namespace
