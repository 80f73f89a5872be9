// The ranked match window against the dev server's matchmaker: the start
// check, the match clock, refusals and cancels, and one whole match up to
// the battle's launch and back to idle.

#include "client/pvp/realtime/qv_real_pvp_window.h"

#include "client/battle/qv_battle_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/pvp/realtime/pvp_window_test_support.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_id.h"
#include "platform/uikit/markup.h"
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

TEST_F(RealPvpWindowTest, ChallengesLeftDecideWhetherMatchingStarts) {
  struct Case {
    int32_t left;
    bool starts;
  };
  LogIn();
  int matchRequests = 0;
  for (const Case c : {Case{0, true}, Case{-1, false}, Case{3, true}}) {
    SCOPED_TRACE(c.left);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.pvp.season.remainingChallengeTimes = c.left;
      acc.pvp.matchRequests.clear();
    });
    QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_REAL_PVP);
    engine::Engine::RunFrame();
    QVRealPvpWindow* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Text(wnd->m_challengeLeftLabel), "left " + std::to_string(c.left));
    EXPECT_EQ(Text(wnd->m_selfInfoLabel), "|1200|9|3");
    ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
    if (c.starts) {
      ASSERT_TRUE(Replied(1901));
      EXPECT_TRUE(Shown(wnd->m_searchPanel));
      EXPECT_TRUE(Shown(wnd->m_cancelMatchBtn));
      EXPECT_FALSE(Shown(wnd->m_startMatchBtn));
      EXPECT_EQ(Requests(1901), ++matchRequests);
      const auto acc = dev.Account(kAccount);
      ASSERT_EQ(acc->pvp.matchRequests.size(), 1u);
      ASSERT_EQ(acc->pvp.matchRequests[0].fights.size(), 2u);
      EXPECT_EQ(acc->pvp.matchRequests[0].fights[0].cardId, kCardA);
      EXPECT_EQ(acc->pvp.matchRequests[0].fights[1].cardLv, 25);
      // A second press while searching sends nothing more.
      uikit::TouchDriver::Press(wnd->m_startMatchBtn);
      EXPECT_EQ(Requests(1901), matchRequests);
    } else {
      EXPECT_EQ(Popup(), "No challenges left");
      EXPECT_FALSE(Shown(wnd->m_searchPanel));
      EXPECT_EQ(Requests(1901), matchRequests);
    }
  }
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

TEST_F(RealPvpWindowTest, AMatchShowsTheOpponentUnderALockThenLaunchesTheBattle) {
  LogIn();
  QVPlayer::sharedInstance()->AddRealPvpMedal(7);
  QVRealPvpWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  // Three creatures and an empty team fill six slots alike.
  ASSERT_EQ(wnd->m_selfSlotsList.size(), 6u);
  EXPECT_EQ(wnd->m_selfSlotsList[0]->name(), "slot_00");
  EXPECT_EQ(wnd->m_selfSlotsList[5]->name(), "slot_05");

  std::optional<QVInstanceItemInfo> launched;
  int32_t medalAtLaunch = -1;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched, [&] {
    launched = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
    medalAtLaunch = QVRealPvpDataMgr::SharedInstance()->m_medal;
  });

  protocol::CardFightingCapacity otherFight;
  otherFight.cardId = kOtherCard;
  otherFight.fightingCapacity = 900;
  otherFight.cardLv = 20;
  testkit::DevPvpQueue(dev, kOther, {otherFight});
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1902));
  EXPECT_EQ(testkit::DevPvpMatchCount(dev), 1u);
  // The channel logs in with the token, asks for the teams and presents.
  ASSERT_TRUE(FramesUntil([&] { return Shown(wnd->m_opponentDataSet); }));
  EXPECT_EQ(testkit::DevPvpLastMatchLogins(dev), 1u);
  EXPECT_FALSE(wnd->IsMatching());
  EXPECT_FALSE(Shown(wnd->m_startMatchBtn));
  EXPECT_TRUE(Shown(wnd->m_vsEffectPreb));
  ASSERT_NE(uikit::EscapeMarkup("Orrin [b]"), "Orrin [b]");
  EXPECT_EQ(Text(wnd->m_opponentNameLabel), uikit::EscapeMarkup("Orrin [b]")) << "a name is text, never markup";
  EXPECT_EQ(Text(wnd->m_opponentInfoLabel), "|1300|4|0");
  ASSERT_EQ(wnd->m_opponentSlotsList.size(), 6u);
  EXPECT_TRUE(QVLockScreenWindow::m_self && QVLockScreenWindow::m_self->gameObject()->activeInHierarchy());

  // Input stays locked until the battle starts, 4 s later.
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

  // The battle scene closes: idle again, channel closed.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  engine::Engine::RunFrame();
  EXPECT_FALSE(Shown(wnd->m_opponentDataSet));
  EXPECT_TRUE(wnd->m_opponentSlotsList.empty());
  EXPECT_EQ(Text(wnd->m_opponentNameLabel), "");
  EXPECT_TRUE(wnd->m_startMatchBtn->activeSelf());
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
}

}  // namespace
}  // namespace pvp_test
