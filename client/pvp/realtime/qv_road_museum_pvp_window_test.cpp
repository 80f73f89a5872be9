// The gym match window against the dev server's gym matchmaker: the start
// check and the server's refusals, the cancel, the gym standing and team;
// and one whole match in each match window, ranked and gym, up to the
// battle's launch and back to idle.

#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/pvp/realtime/qv_road_museum_pvp_window.h"

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/gym/qv_pvp_reward_window.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/startup/pvp_window_test_support.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_id.h"
#include "client/pvp/realtime/qv_real_pvp_window.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

namespace pvp_test {
namespace {

constexpr int32_t kGym = 1;  // the sample table's grass gym
constexpr int64_t kFireCard = 91003;  // a creature the grass gym does not take

class RoadMuseumPvpWindowTest : public PvpWindowTest {
 protected:
  void SetUp() override {
    PvpWindowTest::SetUp();
    QVPVPRoadMuseumDataMgr::InstallReplies();  // as the PvP area's start-up does
    dev.EditAccount(kOther, [](testkit::DevAccount& acc) {
      acc.pvp.gym.gymId = kGym;
      acc.pvp.gym.score = 1400;
      acc.pvp.gym.ranking = 2;
      acc.pvp.gym.winTimes = 6;
    });
  }
  void TearDown() override {
    QVPVPRoadMuseumDataMgr::UninstallReplies();
    QVPVPRoadMuseumDataMgr::Release();
    PvpWindowTest::TearDown();
  }

  // Logs in with a standing in the gym and the gym team given (ids, "0" empty);
  // the trainer's two team creatures are grass ones, and he has a fire one.
  void LogInToGym(const std::string& team) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.game.creatures = {battle_sim::TeamCard(kCardA, 1005, 30), battle_sim::TeamCard(kCardB, 1005, 25),
                            battle_sim::TeamCard(kFireCard, 1001, 25)};
      acc.pvp.gym.gymId = kGym;
      acc.pvp.gym.score = 1500;
      acc.pvp.gym.ranking = 3;
      acc.pvp.gym.winTimes = 7;
      acc.pvp.gym.timeRule = "daily [20:00]";
    });
    SetGymTeam(team);
  }
  static void SetGymTeam(const std::string& team) {
    QVTeamsData* teams = QVTeamsData::SharedInstance();
    teams->ParseFormationInfo(teams->GetRoadMuseumPvpTeamInfo(), team);
  }
  // Opens the window with the standing the server holds, as the gym window does.
  QVRoadMuseumPvpWindow* Open() {
    QVRoadMuseumPvpWindow* wnd = QVRoadMuseumPvpWindow::Create(dev.Account(kAccount)->pvp.gym);
    if (!wnd || !Replied(1911)) return nullptr;
    return wnd;
  }
  static std::string Text(uikit::UILabel* label) { return label ? label->text() : "<none>"; }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static std::string Team(int64_t first) { return std::to_string(first) + ",0,0,0,0,0"; }
};

TEST_F(RoadMuseumPvpWindowTest, StartNeedsAGymTeamAndTheServersWord) {
  struct Case {
    const char* what;
    std::string team;
    int32_t remainingTime;
    std::string popup;  // "" when matching starts
  };
  const std::string both = std::to_string(kCardA) + "," + std::to_string(kCardB) + ",0,0,0,0";
  const Case cases[] = {
      {"no gym team", "0,0,0,0,0,0", 0, "Set a team first"},
      {"the contest has not begun", both, 300, "The gym contest is not running."},
      {"a creature of another element", std::to_string(kCardA) + "," + std::to_string(kFireCard) + ",0,0,0,0", 0,
       "Verdant Gym takes only Grass creatures of level 10 or more."},
      {"the contest runs", both, 0, ""},
  };
  LogInToGym(both);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetGymTeam(c.team);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.pvp.gym.remainingTime = c.remainingTime; });
    QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP);
    engine::Engine::RunFrame();
    QVRoadMuseumPvpWindow* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Text(wnd->m_selfInfoLabel), "|1500|3|7") << "the gym standing, not the season's";
    EXPECT_EQ(Text(wnd->m_pvpOpenLabel), "open " + uikit::EscapeMarkup("daily [20:00]"));
    ASSERT_TRUE(wnd->m_LocalRoadMuseumInfo.has_value());
    const int before = Requests(1722);
    ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
    if (c.team.front() == '0') {
      EXPECT_EQ(Popup(), c.popup);
      EXPECT_EQ(Requests(1722), before) << "nothing is asked without a team";
      EXPECT_FALSE(wnd->IsMatching());
      continue;
    }
    ASSERT_TRUE(Replied(1722));
    EXPECT_EQ(Requests(1722), before + 1);
    const auto acc = dev.Account(kAccount);
    ASSERT_FALSE(acc->pvp.gymMatchRequests.empty());
    const auto& fights = acc->pvp.gymMatchRequests.back().fights;
    ASSERT_EQ(fights.size(), 2u);
    EXPECT_EQ(fights[0].cardId, kCardA);
    EXPECT_EQ(fights[1].cardLv, 25);
    if (!c.popup.empty()) {
      // A refused request queues nothing: the search ends with the server's text.
      EXPECT_EQ(Popup(), c.popup);
      EXPECT_FALSE(wnd->IsMatching());
      EXPECT_FALSE(Shown(wnd->m_searchPanel));
      EXPECT_FALSE(acc->pvp.queued);
      continue;
    }
    EXPECT_TRUE(wnd->IsMatching());
    EXPECT_TRUE(Shown(wnd->m_searchPanel));
    EXPECT_TRUE(acc->pvp.queued);
    uikit::TouchDriver::Press(wnd->m_startMatchBtn);
    EXPECT_EQ(Requests(1722), before + 1) << "one request per search";
  }
}

// A match window left open past the gym's daily hours gets the server's
// refusal: a running contest matches only in them.
TEST_F(RoadMuseumPvpWindowTest, PastTheGymsHoursTheServerRefusesMatching) {
  LogInToGym(std::to_string(kCardA) + ",0,0,0,0,0");
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.pvp.gym.timeRule = "20:00-22:00"; });
  QVRoadMuseumPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ClockAt(22, 5);
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1722));
  EXPECT_EQ(Popup(), "The gym contest is not running.");
  EXPECT_FALSE(wnd->IsMatching());
  EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);
}

TEST_F(RoadMuseumPvpWindowTest, CancelEndsTheSearchAtOnceAndLeavesTheQueue) {
  LogInToGym(Team(kCardA));
  QVRoadMuseumPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1722));
  engine::Engine::RunFor(2);
  EXPECT_EQ(Text(wnd->m_matchCountDownLabel), "0:2");
  ASSERT_TRUE(Tap(wnd->m_cancelMatchBtn));
  // Before any reply.
  EXPECT_FALSE(wnd->IsMatching());
  EXPECT_FALSE(Shown(wnd->m_searchPanel));
  EXPECT_TRUE(Shown(wnd->m_startMatchBtn));
  EXPECT_EQ(Text(wnd->m_matchCountDownLabel), "0:0");
  ASSERT_TRUE(Replied(1903));
  EXPECT_EQ(dev.Account(kAccount)->pvp.cancels, 1);
  EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);

  // Closing while searching leaves the queue too.
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1722));
  ASSERT_TRUE(Tap(wnd->m_closeBtn));
  ASSERT_TRUE(Replied(1903));
  EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(static_cast<int>(QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP)));
}

TEST_F(RoadMuseumPvpWindowTest, TeamChangeAndRewardsAreTheGymsAndTheBoardFollowsTheGymInfo) {
  LogInToGym(Team(kCardA));
  QVRoadMuseumPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  // The rewards are the gym's own.
  ASSERT_TRUE(Tap(wnd->m_rewardBtn));
  auto* rewards = engine::FindObjectOfType<QVPVPRewardWindow>();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->m_CurrentShowId, kGym);
  engine::Destroy(rewards->gameObject());
  engine::Engine::RunFrame();
  ASSERT_TRUE(Tap(wnd->m_changeFormationBtn));
  EXPECT_EQ(QVEnterGameUIMgr::LastGoGame().goGametype, FORMATION_PVP_GRASS) << "the grass gym's team screen";

  // The team screen's answer for the gym: stored under the gym type only.
  events::Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_MUSEUM_FORMATION, Team(kCardB));
  EXPECT_EQ(qvrtpvp::RoadMuseumTeam().front().id, kCardB);
  EXPECT_EQ(qvrtpvp::RealPvpTeam().front().id, kCardA) << "the real-time team is another team";
  ASSERT_TRUE(Replied(1502));
  bool stored = false;
  const testkit::DevAccount me = *dev.Account(kAccount);
  for (const protocol::Formation& f : me.game.formations)
    if (f.type == QVTeamsData::E_TYPE_ROAD_MUSEUM_PVP) stored = f.info.value_or("") == Team(kCardB);
  EXPECT_TRUE(stored);
  ASSERT_EQ(wnd->m_selfSlotsList.size(), 6u);
  EXPECT_EQ(wnd->m_selfSlotsList[0]->name(), "slot_00");
  // The ranked answer is not the gym's.
  events::Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_FORMATION, Team(kCardA));
  EXPECT_EQ(qvrtpvp::RoadMuseumTeam().front().id, kCardB);

  // A new gym standing from the server redraws the player's line.
  protocol::GetGymInfo info = dev.Account(kAccount)->pvp.gym;
  info.score = 1520;
  info.winTimes = 8;
  dev.Push(kAccount, testkit::ScriptFrame::Ok(1721, protocol::Encode(info)));
  HttpMgr::HttpCmdRequest(1911, 0);
  ASSERT_TRUE(Replied(1721));
  EXPECT_EQ(Text(wnd->m_selfInfoLabel), "|1520|3|8");
  EXPECT_EQ(wnd->m_GymInfo.score, 1520);
}

TEST_F(RoadMuseumPvpWindowTest, AMatchShowsTheOpponentUnderALockThenLaunchesTheBattleInEitherWindow) {
  using Queue = void (*)(testkit::DevServer&, const std::string&, std::vector<protocol::CardFightingCapacity>);
  struct Case {
    const char* what;
    std::function<QVRealPvpMatchWindow*()> open;
    Queue queue;  // the opponent's search of the same kind
    std::string opponentLine;
    int32_t battleType;  // of the result the won battle brings
    int32_t scoreAfter;
  };
  LogInToGym(std::to_string(kCardA) + "," + std::to_string(kCardB) + ",0,0,0,0");
  QVPlayer::sharedInstance()->AddRealPvpMedal(7);
  // Trainers of the sample package, so that both boards show a model.
  QVPlayer::sharedInstance()->m_avatarName = "VX_Hero_Male_001";
  dev.EditAccount(kOther, [](testkit::DevAccount& acc) { acc.pvp.modelName = "VX_Hero_Male_001"; });
  const Case cases[] = {
      {"ranked",
       [this]() -> QVRealPvpMatchWindow* {
         QVRealPvpWindow* wnd = QVRealPvpWindow::Create();
         return wnd && Replied(1911) ? wnd : nullptr;
       },
       &testkit::DevPvpQueue, "|1300|4|0", 1, 1220},
      {"gym", [this]() -> QVRealPvpMatchWindow* { return Open(); }, &testkit::DevPvpGymQueue, "|1400|2|6", 4, 1520},
  };
  std::optional<QVInstanceItemInfo> launched;
  int32_t medalAtLaunch = -1;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched, [&] {
    launched = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
    medalAtLaunch = QVRealPvpDataMgr::SharedInstance()->m_medal;
  });
  size_t matches = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launched.reset();
    QVRealPvpMatchWindow* wnd = c.open();
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(wnd->m_selfSlotsList.size(), 6u);
    EXPECT_EQ(wnd->m_selfSlotsList[5]->name(), "slot_05");

    protocol::CardFightingCapacity otherFight;
    otherFight.cardId = kOtherCard;
    otherFight.fightingCapacity = 900;
    otherFight.cardLv = 20;
    c.queue(dev, kOther, {otherFight});
    ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
    ASSERT_TRUE(Replied(1902));
    EXPECT_EQ(testkit::DevPvpMatchCount(dev), ++matches);
    // The channel logs in with the token, asks for the teams and presents.
    ASSERT_TRUE(FramesUntil([&] { return Shown(wnd->m_opponentDataSet); }));
    EXPECT_EQ(testkit::DevPvpLastMatchLogins(dev), 1u);
    EXPECT_FALSE(wnd->IsMatching());
    EXPECT_FALSE(Shown(wnd->m_startMatchBtn));
    EXPECT_FALSE(Shown(wnd->m_cancelMatchBtn));
    EXPECT_TRUE(Shown(wnd->m_vsEffectPreb));
    ASSERT_NE(uikit::EscapeMarkup("Orrin [b]"), "Orrin [b]");
    EXPECT_EQ(Text(wnd->m_opponentNameLabel), uikit::EscapeMarkup("Orrin [b]")) << "a name is text, never markup";
    EXPECT_EQ(Text(wnd->m_opponentInfoLabel), c.opponentLine);
    ASSERT_EQ(wnd->m_opponentSlotsList.size(), 6u);
    // Only the player's own trainer blinks and speaks.
    ASSERT_TRUE(wnd->m_selfAvatar && wnd->m_opponentAvatar);
    EXPECT_NE(wnd->m_selfAvatar->GetComponent<QVUIAvatarAnimation>(), nullptr);
    EXPECT_EQ(wnd->m_opponentAvatar->GetComponent<QVUIAvatarAnimation>(), nullptr);
    // Input is locked: a press on the close button reaches the lock instead.
    EXPECT_NE(uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(wnd->m_closeBtn)), wnd->m_closeBtn);

    // The battle starts 4 s after the teams, the medal count taken first.
    engine::Engine::RunFor(3.5);
    EXPECT_FALSE(launched.has_value());
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched.has_value(); }, 2));
    EXPECT_EQ(launched->m_type, QVInstanceType::E_REAL_PVP);
    EXPECT_FALSE(launched->m_isPrivatePvp);
    EXPECT_EQ(launched->m_playerStandPos, 2);
    EXPECT_EQ(launched->m_opponentStandPos, 1);
    EXPECT_EQ(launched->m_playerCardList.size(), 2u);
    EXPECT_EQ(launched->m_enemyList.size(), 1u);
    EXPECT_EQ(medalAtLaunch, 7);
    EXPECT_FALSE(Shown(wnd->m_vsEffectPreb));

    // The player's battle client reports a win (the player waited second: seat 1).
    testkit::DevPvpReportEnd(dev, 1, 1);
    HttpMgr::HttpCmdRequest(1911, 0);
    ASSERT_TRUE(Replied(1904));
    const testkit::DevAccount me = *dev.Account(kAccount);
    ASSERT_FALSE(me.pvp.results.empty());
    EXPECT_EQ(me.pvp.results.back().battleType, c.battleType);
    EXPECT_EQ(me.pvp.results.back().score, c.scoreAfter);

    // The battle scene closes: idle again, channel closed.
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    engine::Engine::RunFrame();
    EXPECT_FALSE(Shown(wnd->m_opponentDataSet));
    EXPECT_TRUE(wnd->m_opponentSlotsList.empty());
    EXPECT_EQ(Text(wnd->m_opponentNameLabel), "");
    EXPECT_TRUE(wnd->m_startMatchBtn->activeSelf());
    wnd->CloseWindow();
    engine::Engine::RunFrame();
  }
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
}

}  // namespace
}  // namespace pvp_test
