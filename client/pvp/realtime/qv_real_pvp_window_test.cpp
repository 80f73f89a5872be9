// The ranked match window against the dev server's matchmaker: the start
// check, the match clock, refusals and cancels. A whole match is played in
// the gym window's tests, for both match windows.

#include "client/pvp/realtime/qv_real_pvp_window.h"

#include <utility>

#include "client/startup/pvp_window_test_support.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_id.h"
#include "testkit/dev_house_players.h"
#include "platform/uikit/ui_widget.h"

namespace pvp_test {
namespace {

class RealPvpWindowTest : public PvpWindowTest {
 protected:
  // Opens the window and waits for its season info.
  QVRealPvpWindow* Open() {
    QVRealPvpWindow* wnd = QVRealPvpWindow::Create();
    if (!wnd) return nullptr;
    if (!Replied(1911)) return nullptr;
    return wnd;
  }
  static std::string Text(uikit::UILabel* label) { return label ? label->text() : "<none>"; }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

// The window asks unless the count is below zero; the server matches only
// with a challenge left, and then only in the day's battle hours of the
// table (12:00-14:00 and 20:00-22:00 on its clock).
TEST_F(RealPvpWindowTest, ChallengesLeftAndTheBattleHoursDecideWhetherMatchingStarts) {
  struct Case {
    int32_t left;
    bool inHours;
    const char* refusal;  // the popup; none: matching runs
    bool asks;
  };
  LogIn();
  int matchRequests = 0;
  for (const Case c : {Case{0, true, "No challenges left today.", true}, Case{-1, true, "No challenges left", false},
                       Case{3, false, "Battle hours: 12:00-14:00  20:00-22:00", true},
                       Case{0, false, "No challenges left today.", true},
                       Case{3, true, nullptr, true}}) {
    SCOPED_TRACE(std::to_string(c.left) + (c.inHours ? " in hours" : " out of hours"));
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.pvp.season.remainingChallengeTimes = c.left;
      acc.pvp.matchRequests.clear();
    });
    ClockAt(c.inHours ? 20 : 19, c.inHours ? 30 : 9);
    QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_REAL_PVP);
    engine::Engine::RunFrame();
    QVRealPvpWindow* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Text(wnd->m_challengeLeftLabel), "left " + std::to_string(c.left));
    EXPECT_EQ(Text(wnd->m_selfInfoLabel), "|1200|9|3");
    if (!c.inHours) {
      EXPECT_NE(QueryText(), "") << "the out-of-season notice";
      ASSERT_TRUE(ConfirmQuery());
    }
    ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
    if (c.asks) {
      ASSERT_TRUE(Replied(1901));
      EXPECT_EQ(Requests(1901), ++matchRequests);
    }
    if (c.refusal) {
      EXPECT_EQ(Popup(), c.refusal);
      EXPECT_FALSE(Shown(wnd->m_searchPanel));
      EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);
      EXPECT_EQ(Requests(1901), matchRequests);
      continue;
    }
    EXPECT_TRUE(Shown(wnd->m_searchPanel));
    EXPECT_TRUE(Shown(wnd->m_cancelMatchBtn));
    EXPECT_FALSE(Shown(wnd->m_startMatchBtn));
    const auto acc = dev.Account(kAccount);
    EXPECT_TRUE(acc->pvp.queued);
    ASSERT_EQ(acc->pvp.matchRequests.size(), 1u);
    ASSERT_EQ(acc->pvp.matchRequests[0].fights.size(), 2u);
    EXPECT_EQ(acc->pvp.matchRequests[0].fights[0].cardId, kCardA);
    EXPECT_EQ(acc->pvp.matchRequests[0].fights[1].cardLv, 25);
    // A second press while searching sends nothing more.
    uikit::TouchDriver::Press(wnd->m_startMatchBtn);
    EXPECT_EQ(Requests(1901), matchRequests);
  }
}

// A ranked match uses one of the day's challenges: the window's count goes
// down with the season info that follows the result.
TEST_F(RealPvpWindowTest, AMatchPlayedLowersTheChallengesLeft) {
  LogIn();
  QVRealPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(Text(wnd->m_challengeLeftLabel), "left 5");
  protocol::CardFightingCapacity otherFight;
  otherFight.cardId = kOtherCard;
  otherFight.fightingCapacity = 900;
  otherFight.cardLv = 20;
  testkit::DevPvpQueue(dev, kOther, {otherFight});
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1902));
  testkit::DevPvpReportEnd(dev, 1, 1);
  HttpMgr::HttpCmdRequest(1911, 0);
  ASSERT_TRUE(Replied(1904));
  ASSERT_TRUE(FramesUntil([&] { return Text(wnd->m_challengeLeftLabel) == "left 4"; })) << Text(wnd->m_challengeLeftLabel);
  EXPECT_EQ(dev.Account(kAccount)->pvp.season.remainingChallengeTimes, 4);
}

TEST_F(RealPvpWindowTest, MatchClockCountsMinutesAndSecondsWithoutLimit) {
  LogIn();
  QVRealPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1901));
  EXPECT_EQ(Text(wnd->m_matchCountDownLabel), "0:0");
  struct Step {
    int32_t at;
    const char* shown;
  };
  for (const Step s : {Step{1, "0:1"}, Step{59, "0:59"}, Step{75, "1:15"}, Step{3661, "61:1"}}) {
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return wnd->m_timeCount >= s.at; }, 4000));
    EXPECT_EQ(wnd->m_timeCount, s.at);
    EXPECT_EQ(Text(wnd->m_matchCountDownLabel), s.shown);
  }
  EXPECT_TRUE(Shown(wnd->m_searchPanel));
}

TEST_F(RealPvpWindowTest, RefusalsAndCancelsEndTheSearch) {
  LogIn();
  QVRealPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);

  // A refused match request shows its error and stops the clock.
  dev.RefuseNext(1901, "Matching is closed for now.");
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1901));
  EXPECT_EQ(Popup(), "Matching is closed for now.");
  EXPECT_FALSE(wnd->IsMatching());
  EXPECT_FALSE(Shown(wnd->m_searchPanel));
  engine::Engine::RunFor(3);
  EXPECT_EQ(wnd->m_timeCount, 0);

  // The cancel ends the search on the server's word.
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1901));
  EXPECT_TRUE(dev.Account(kAccount)->pvp.queued);
  ASSERT_TRUE(Tap(wnd->m_cancelMatchBtn));
  ASSERT_TRUE(Replied(1903));
  EXPECT_FALSE(wnd->IsMatching());
  EXPECT_TRUE(Shown(wnd->m_startMatchBtn));
  EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);

  // Closing while searching takes the player out of the queue.
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1901));
  ASSERT_TRUE(Tap(wnd->m_closeBtn));
  ASSERT_TRUE(Replied(1903));
  EXPECT_EQ(dev.Account(kAccount)->pvp.cancels, 2);
  EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(static_cast<int>(QVWindowID::E_WINDOW_ID_REAL_PVP)));
}

// A cancel ends the search at whatever second of the clock it is tapped,
// sends one 1903 however often it is tapped, and no match comes after it.
TEST_F(RealPvpWindowTest, OneCancelAtAnySecondEndsTheSearchAndSendsOnce) {
  LogIn();
  QVRealPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  for (const double second : {0.0, 1.0, 2.5}) {
    SCOPED_TRACE(second);
    const int cancels = Requests(1903), matches = Requests(1901);
    ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
    ASSERT_TRUE(Replied(1901));
    engine::Engine::RunFor(second);
    const size_t from = seen.size();
    ASSERT_TRUE(Tap(wnd->m_cancelMatchBtn));
    uikit::TouchDriver::Press(wnd->m_cancelMatchBtn);  // a second tap before the answer
    ASSERT_TRUE(RepliedSince(from, 1903));
    engine::Engine::RunFor(1);
    EXPECT_EQ(Requests(1903), cancels + 1);
    EXPECT_FALSE(wnd->IsMatching());
    EXPECT_FALSE(Shown(wnd->m_searchPanel));
    EXPECT_TRUE(Shown(wnd->m_startMatchBtn));
    // Nobody is matched with a player who left the queue.
    dev.AdvanceClock(testkit::kHouseSeatWaitMs);
    engine::Engine::RunFor(2);
    EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);
    EXPECT_EQ(Requests(1901), matches + 1);
    EXPECT_FALSE(wnd->IsPresenting());
  }
}

TEST_F(RealPvpWindowTest, StartBeforeTheSeasonInfoIsRefused) {
  LogIn();
  dev.RefuseNext(1911, "Season data unavailable.");
  QVRealPvpWindow* wnd = QVRealPvpWindow::Create();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Replied(1911));
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  EXPECT_EQ(Popup(), "Season info not in yet");
  EXPECT_FALSE(wnd->IsMatching());
  EXPECT_EQ(Requests(1901), 0);
}

TEST_F(RealPvpWindowTest, TheRulesPanelListsEachLevelFromItsFloorScore) {
  LogIn();
  QVRealPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  EXPECT_FALSE(Shown(wnd->m_rulePanel));
  ASSERT_TRUE(Tap(wnd->m_ruleBtn));
  ASSERT_TRUE(Shown(wnd->m_rulePanel));
  const QVRealPveRulePanel& panel = wnd->m_rulePanelView;
  const std::pair<const char*, const char*> levels[] = {{"Bronze", "0"},        {"Silver", "1000"}, {"Gold", "2000"},
                                                        {"Platinum", "3000"},   {"Diamond", "4000"}, {"Master", "5000"},
                                                        {"Grandmaster", "6000"}, {"Champion", "7000"}};
  for (int i = 0; i < QVRealPveRulePanel::kLevels; ++i) {
    EXPECT_EQ(Text(panel.m_levelLabels[i]), levels[i].first) << i;
    EXPECT_EQ(Text(panel.m_numLabels[i]), levels[i].second) << i;
  }
  EXPECT_EQ(Text(panel.m_ruleLabel), "Win to climb; the season ends at midnight.");
  ASSERT_TRUE(Tap(panel.m_closeBtn));
  EXPECT_FALSE(Shown(wnd->m_rulePanel));
  EXPECT_TRUE(Shown(wnd->m_ruleBtn));
}

}  // namespace
}  // namespace pvp_test
