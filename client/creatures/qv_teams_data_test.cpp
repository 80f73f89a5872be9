// Team formations: formation strings, edits, saving and the server's replies
// over the loopback game server.

#include "client/creatures/qv_teams_data.h"

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "platform/engine/game_object.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;
using testkit::ScriptFrame;
using testkit::ScriptReply;
using Team = QVTeamsData::TeamInfo;

// A map iterates in key order, so the ids come out by slot. The whole map is printed, so an
// unexpected extra slot would show up in the comparison.
std::string Slots(const std::map<int32_t, int64_t>& slots) {
  std::string s;
  for (const auto& [k, id] : slots) s += (s.empty() ? "" : ",") + std::to_string(id);
  return s;
}

class Teams : public CreaturesTest {
 protected:
  // The base class accessor needs its qualified name, because inside this fixture plain Teams
  // means the fixture class itself.
  void Parse(Team& team, const std::string& info) { CreaturesTest::Teams().ParseFormationInfo(team, info); }
  QVTeamsData& T() { return CreaturesTest::Teams(); }
};

TEST_F(Teams, FormationStringsReadIntoBothCopies) {
  Team team(QVTeamsData::E_TYPE_PVE);
  // The empty middle entry is dropped rather than read as 0, so 205 moves up to slot 2.
  Parse(team, "101,,205");
  EXPECT_EQ(Slots(team.m_heroList), "101,205,0,0,0,0");
  EXPECT_EQ(Slots(team.m_cacheList), "101,205,0,0,0,0");

  Parse(team, "7,8,9,10,11,12");
  team.UpdateCacheData(2, 99);  // a pending edit is lost to the next string
  // Three entries overwrite slots 1 to 3 only; 10, 11 and 12 remain from the string before. The
  // edit of slot 2 to 99 goes because parsing writes the edit copy as well.
  Parse(team, "101,0,205");
  EXPECT_EQ(Slots(team.m_heroList), "101,0,205,10,11,12");
  EXPECT_EQ(Slots(team.m_cacheList), "101,0,205,10,11,12");

  // A word that is no number still takes up its slot, as 0, unlike an empty entry, so 5 stays in
  // slot 2.
  Parse(team, "abc,5");
  EXPECT_EQ(team.m_heroList[1], 0);
  EXPECT_EQ(team.m_heroList[2], 5);

  // An empty string returns before any slot is written, so the 5 from the previous string
  // survives.
  Parse(team, "");
  EXPECT_EQ(team.m_heroList[2], 5);

  // The seventh entry adds a key to the confirmed copy, and packing walks as many slots as that
  // copy has.
  Parse(team, "1,2,3,4,5,6,7");
  EXPECT_EQ(team.SlotCount(), 7);
  EXPECT_EQ(team.PackData().info, "1,2,3,4,5,6,7");
}

TEST_F(Teams, PackingWritesTheEditCopy) {
  Team fresh(QVTeamsData::E_TYPE_ROAD_MUSEUM_PVP);
  protocol::Formation f = fresh.PackData();
  EXPECT_EQ(f.type, 5);
  EXPECT_EQ(f.info, "0,0,0,0,0,0");
  fresh.UpdateCacheData(3, 4518);
  EXPECT_TRUE(fresh.IsChanged());
  EXPECT_EQ(fresh.PackData().info, "0,0,4518,0,0,0");

  auto a = std::make_shared<protocol::Card>(MakeCard(101, 1));
  auto b = std::make_shared<protocol::Card>(MakeCard(205, 1));
  // The two cards replace the record's own slots in the text: the pending 4518 in slot 3 does not
  // appear. This form ends with a comma.
  EXPECT_EQ(fresh.PackData({a, b}).info, "101,205,0,0,0,0,");
}

TEST_F(Teams, SharingFlagMakesThePvpTeamFollowPveEdits) {
  ASSERT_TRUE(T().m_isUsePveFormation);
  // Both PvP copies start as nines, so the checks below can tell them apart: the edit copy takes
  // all six PvE slots, zeros included, while the confirmed copy keeps its nines.
  Parse(T().GetPvpTeamInfo(), "9,9,9,9,9,9");
  T().UpdateCacheData(QVTeamsData::E_TYPE_PVE, 2, 33);
  EXPECT_EQ(Slots(T().GetPvpTeamInfo().m_cacheList), "0,33,0,0,0,0");
  EXPECT_EQ(Slots(T().GetPvpTeamInfo().m_heroList), "9,9,9,9,9,9");

  QVTeamsData::SetCurrSelectedTeamType(6);  // plunder: the PvP team
  EXPECT_EQ(QVTeamsData::m_currSelectedTeamType, QVTeamsData::E_TYPE_PVP);
  EXPECT_FALSE(T().CheckIfCanModifyPvpFormation());

  // With sharing off, the PvP team can be edited while it is selected, and the PvE edit of slot 3
  // to 44 no longer reaches it. The 33 copied earlier stays.
  T().m_isUsePveFormation = false;
  EXPECT_TRUE(T().CheckIfCanModifyPvpFormation());
  T().UpdateCacheData(QVTeamsData::E_TYPE_PVE, 3, 44);
  EXPECT_EQ(Slots(T().GetPvpTeamInfo().m_cacheList), "0,33,0,0,0,0");
  T().UpdateCacheData(QVTeamsData::E_TYPE_CHAMPION, 1, 44);  // not edited from here
  EXPECT_FALSE(T().GetChampionTeamInfo().IsChanged());
}

TEST_F(Teams, MembershipCountsAndPowerCompareWholeIds) {
  auto& table = UseTable();
  auto& species = AddSpecies(table, 1);
  species.m_abilityInfo.emplace();
  species.m_abilityInfo->m_hp = 10;
  // The digits 51 occur inside 4518, so a search in the formation text would wrongly find creature
  // 51. The pair shows that whole ids are compared.
  Own({MakeCard(51, 1, 10), MakeCard(4518, 1, 10)});
  Mgr().GetPbCard(4518)->hp = 5;

  Parse(T().GetPveTeamInfo(), "4518,0,777,0,0,0");  // 777 is not owned
  EXPECT_TRUE(T().IsInPveFormation(4518));
  EXPECT_FALSE(T().IsInPveFormation(51));
  EXPECT_TRUE(T().IsInPveFormation(777));
  EXPECT_TRUE(T().IsInFormation(4518));
  // 777 counts here because its slot holds a positive id, but it has no card record, so the card
  // list below has one entry.
  EXPECT_EQ(T().GetPveTeamHeroAmount(), 2);
  ASSERT_EQ(T().GetPveTeamCardList().size(), 1u);
  EXPECT_TRUE(T().IsPveFormationUsable());
  // 4518 is the only team member with a card record, so taking its HP to 0 leaves nobody able to
  // fight.
  Mgr().GetPbCard(4518)->hp = 0;
  EXPECT_FALSE(T().IsPveFormationUsable());

  EXPECT_FALSE(T().IsRealPvpFormationEmpty());
  Parse(T().GetRealPvpTeamInfo(), "51");
  EXPECT_TRUE(T().IsRealPvpFormationEmpty());

  const int32_t one = Mgr().GetCombatPowerValue(int64_t{4518});
  ASSERT_GT(one, 0);
  EXPECT_EQ(T().GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE), one);
  T().UpdateCacheData(QVTeamsData::E_TYPE_PVE, 2, 51);  // the edit copy counts
  // Both creatures are made with the same species and level, so adding 51 to the edit copy doubles
  // the power although nothing has been saved.
  EXPECT_EQ(T().GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE), 2 * one);
  // The champion team is not among the types this overload handles, so it gives 0 whatever the
  // team holds.
  EXPECT_EQ(T().GetTeamsCombatPower(QVTeamsData::E_TYPE_CHAMPION), 0);

  // The mounts' bonuses, carried by every creature, are taken away and put back.
  for (int64_t id : {51, 4518}) {
    Mgr().GetPbCard(id)->hpAddValue = 40;
    Mgr().GetPbCard(id)->speedAddValue = 3;
  }
  const int32_t withBonus = Mgr().GetCombatPowerValue(int64_t{51});
  EXPECT_EQ(withBonus, one + 43);
  // Entry 1 removes the 40 HP and entry 6 the 3 speed, which together are the 43 points seen
  // above, so both creatures are back to their bare power.
  EXPECT_EQ(T().GetPveTeamCombatPowerForSecret({0, 40, 0, 0, 0, 0, 3}), 2 * one);
  // The calculation changes the card records while it runs; these checks show that the fields were
  // restored.
  EXPECT_EQ(Mgr().GetPbCard(51)->hpAddValue, 40);
  EXPECT_EQ(Mgr().GetPbCard(4518)->speedAddValue, 3);
  EXPECT_EQ(Mgr().GetCombatPowerValue(int64_t{51}), withBonus);

  // The membership switch has no case for the champion type, so even a creature in the PvE team is
  // reported as absent.
  QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_CHAMPION;
  EXPECT_FALSE(T().IsInCurrSelectedFormation(4518));
}

TEST_F(Teams, ServerFormationsFillTheirRecords) {
  EXPECT_TRUE(T().IsNeedNetwork());

  protocol::GetFormationsSC msg;
  // 7 and 12 (fight league, second royal battle) are the UI data store's:
  // a login's formations name them and are no error; 6 is no team at all.
  for (auto [type, info] : {std::pair{1, "1,2"}, {3, "3"}, {7, "7"}, {12, "12"}, {6, "6"}, {26, "26"}, {1, "10"}}) {
    auto& f = msg.formations.emplace_back();
    f.type = type;
    f.info = info;
  }
  engine::LogCapture log;
  T().SetTeams(msg);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unknow team type 6"));
  EXPECT_EQ(Slots(T().GetPveTeamInfo().m_heroList), "10,2,0,0,0,0");  // the later one wins
  // Type 3 fills the real-time PvP record, and the defence record stays empty.
  EXPECT_EQ(T().GetRealPvpTeamInfo().m_heroList[1], 3);
  EXPECT_EQ(T().GetDefenceTeamInfo().m_heroList[1], 0);
  // The crystal-mine team is kept by the UI data store.
  EXPECT_EQ(QVUIDataMgr::Instance()->F_GetMineTeam().m_FormationInfo, "26");
  EXPECT_EQ(QVUIDataMgr::Instance()->F_GetMineTeam().m_FormationType, FORMATION_MINE);
  EXPECT_EQ(T().GetCrystalMineTeamInfo().m_heroList[1], 0);
  // The message never sets its sharing flag, and its value replaces the holder's initial true.
  EXPECT_FALSE(T().m_isUsePveFormation);
  EXPECT_FALSE(T().IsNeedNetwork());
}

// ---- over the loopback game server ----

class TeamsOverHttp : public Teams {
 protected:
  void SetUp() override {
    Teams::SetUp();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    QVCharacterDataMgr::Install();
    // The application core's global handler hands successes to the routes.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
          // Only replies with code 0 reach the routes, so a refused save never gets as far as
          // confirming the edits.
          if (rsp.code == 0) QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    events::Messenger::AddListener<>(QVMacro::CST_UPDATE_TEAM_FORMATION, this, [this] { ++formationEvents; });
  }
  // The HTTP workers are stopped before the server they talk to, and the base fixture is torn down
  // last.
  void TearDown() override {
    engine::Engine::Reset();  // stops the HTTP workers
    server.Stop();
    QVReplyRoutes::Reset();
    QVConfigLoad::ResetForTests();
    Teams::TearDown();
  }
  // Waits for two things: the server has seen n requests and the client has none pending. The
  // request count alone could be reached before the reply has been handled, and the checks after
  // it would then run too early.
  bool RunUntilRequests(size_t n) {
    return engine::Engine::RunUntil([&] { return server.RequestCount() >= n && HttpMgr::m_self->PendingCount() == 0; },
                                    30);
  }

  testkit::LoopbackHttpServer server;
  int formationEvents = 0;
};

TEST_F(TeamsOverHttp, SavedTeamsBecomeConfirmedWhenTheServerAccepts) {
  EXPECT_FALSE(T().CheckAndSendUpdateFormationReq());  // nothing pending
  EXPECT_EQ(server.RequestCount(), 0u);

  T().m_isUsePveFormation = false;
  // A single edited team should give a single formation in the request; the teams without edits
  // must not be sent.
  T().UpdateCacheData(QVTeamsData::E_TYPE_ROAD_MUSEUM_PVP, 1, 4518);
  server.On(1502, ScriptReply::Frames({ScriptFrame::Ok(1502)}));
  ASSERT_TRUE(T().CheckAndSendUpdateFormationReq());
  ASSERT_TRUE(RunUntilRequests(1));

  const auto req = server.Requests().at(0);
  EXPECT_EQ(req.id, 1502);
  protocol::UpdateFormationCS sent;
  ASSERT_TRUE(protocol::Decode(req.body, sent));
  ASSERT_EQ(sent.formations.size(), 1u);
  EXPECT_EQ(sent.formations[0].type, 5);
  EXPECT_EQ(sent.formations[0].info, "4518,0,0,0,0,0");
  EXPECT_FALSE(sent.usePVEFormation);

  // The accepted reply has copied the edit over the confirmed side, so the two agree and
  // membership, which reads the confirmed copy, now finds 4518. 45 is only the start of that id
  // and must not match.
  EXPECT_FALSE(T().GetRoadMuseumPvpTeamInfo().IsChanged());
  EXPECT_TRUE(T().IsInRoadMuseumFormation(4518));
  EXPECT_FALSE(T().IsInRoadMuseumFormation(45));
  EXPECT_EQ(formationEvents, 1);  // the PvE team announces even without edits
}

TEST_F(TeamsOverHttp, ARefusedSaveStaysPendingAndGoesOutAgain) {
  T().UpdateCacheData(QVTeamsData::E_TYPE_PVE, 1, 51);
  protocol::ErrSC err;
  err.msg = "busy";
  // The reply carries code 3, so the handler in SetUp does not run the routes. The edit stays
  // pending and no formation event is broadcast.
  server.On(1502, ScriptReply::Frames({ScriptFrame::Error(1502, 3, protocol::Encode(err))}));
  ASSERT_TRUE(T().CheckAndSendUpdateFormationReq());
  ASSERT_TRUE(RunUntilRequests(1));
  EXPECT_TRUE(T().GetPveTeamInfo().IsChanged());
  EXPECT_EQ(formationEvents, 0);

  server.On(1502, ScriptReply::Frames({ScriptFrame::Ok(1502)}));
  // Nothing is edited again before this call: the same difference between the copies is what makes
  // the team go out a second time.
  ASSERT_TRUE(T().CheckAndSendUpdateFormationReq());
  ASSERT_TRUE(RunUntilRequests(2));
  protocol::UpdateFormationCS sent;
  ASSERT_TRUE(protocol::Decode(server.Requests().at(1).body, sent));
  // The sharing flag copied the PvE edit into the PvP team: both go out.
  ASSERT_EQ(sent.formations.size(), 2u);
  EXPECT_EQ(sent.formations[0].type, 1);
  EXPECT_EQ(sent.formations[1].type, 2);
  EXPECT_TRUE(sent.usePVEFormation);
  EXPECT_FALSE(T().GetPveTeamInfo().IsChanged());
  // Only the PvE team was edited; 51 is confirmed in the PvP team because sharing copied it there
  // before the save.
  EXPECT_TRUE(T().IsInPvpFormation(51));
}

TEST_F(TeamsOverHttp, FormationsAndCreaturesArriveInsideAnotherReply) {
  protocol::GetCardsSC cards;
  cards.cards.push_back(MakeCard(4518, 1, 3));
  protocol::GetFormationsSC formations;
  auto& f = formations.formations.emplace_back();
  f.type = 1;
  f.info = "4518,0,0,0,0,0";
  formations.usePVEFormation = true;
  // One reply to request 1503 carries three messages: the creatures (1401), the formations (1501)
  // and the reply to 1503 itself. The first two must be handled although the client never asked
  // for them.
  server.On(1503, ScriptReply::Frames({ScriptFrame::Ok(1401, protocol::Encode(cards)),
                                       ScriptFrame::Ok(1501, protocol::Encode(formations)), ScriptFrame::Ok(1503)}));
  protocol::EasyShuttleOfExitFormationCS req;
  req.petId = 4518;
  HttpMgr::HttpCmdRequest(1503, req, false);
  ASSERT_TRUE(RunUntilRequests(1));

  ASSERT_NE(Mgr().GetPbCard(4518), nullptr);
  EXPECT_TRUE(T().IsInPveFormation(4518));
  // The list has an entry only if both messages arrived: the formation supplies the id and the
  // creature message the card record behind it.
  ASSERT_EQ(T().GetPveTeamCardList().size(), 1u);
  EXPECT_EQ(T().GetPveTeamCardList()[0]->level, 3);
  EXPECT_TRUE(T().m_isUsePveFormation);
  // Formations that arrive inside another reply also count as the first load, so no separate
  // request is needed.
  EXPECT_FALSE(T().IsNeedNetwork());
}

}  // namespace
