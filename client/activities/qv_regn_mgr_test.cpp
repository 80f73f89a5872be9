// The daily sign-in window against the dev server, driven by touches: the
// day rows and today's look, the claim of today's reward and of the VIP
// double reward, the VIP tip, and the status the claim decides.
#include <gtest/gtest.h>

#include <limits>

#include "client/startup/signin_pass_test_support.h"
#include "client/activities/qv_regn_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_other_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_set_red_point.h"

namespace {

using activities_test::SignInPassTest;

class SignInTest : public SignInPassTest {
 protected:
  static QVRegnMgr* Regn() { return QVRegnMgr::Instance(); }
  static engine::GameObject* Win() { return Window("QVRegn"); }
  static engine::GameObject* Row(int day) {
    auto it = Regn()->m_DicCardIcon.find(day);
    return it == Regn()->m_DicCardIcon.end() ? nullptr : it->second.Get();
  }
  static RegnStatus Status() { return QVOtherDataMgr::SharedInstance()->m_RegnStatus; }

  // Logs in on `day` of the sample table with `state` of it taken, at `vip`;
  // each day's claim gives the table's item unless `items` says otherwise.
  void LogInOnDay(int day, int state, int vip, std::vector<protocol::ItemMsg> items = {}) {
    const auto& table = QVUISystem::Instance()->m_RengnXmlData;
    ASSERT_EQ(table.size(), 7u);
    LogInAt(12, [&](testkit::DevAccount& acc) {
      acc.vipLv = vip;
      acc.signInPass.loginCount = day;
      acc.signInPass.getState = state;
      acc.signInPass.days.clear();
      for (const auto& [position, row] : table)
        acc.signInPass.days.push_back({{testkit::DevItem(row.signInItems, row.signInItemCount)}, row.vipLvNeed});
      if (!items.empty()) acc.signInPass.days.at(static_cast<size_t>(day - 1)).items = std::move(items);
    });
  }
  // The server's day changes; the window opens anew to read it.
  void MoveTo(int day, int state, int vip) {
    if (Win()) {
      ASSERT_TRUE(Tap(Win()->Find("CloseButton")));
    }
    ASSERT_TRUE(FramesUntil([] { return Win() == nullptr; }));
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) {
      acc.signInPass.loginCount = day;
      acc.signInPass.getState = state;
    });
    dev.SetVipLv(pve_test::kAccount, vip);
    OpenSignIn();
  }
  // Opens the window and waits for its day (6301) and the VIP level (7401).
  void OpenSignIn() {
    const size_t from = seen.size();
    Open("QVRegn");
    ASSERT_TRUE(RepliedSince(from, {6301, 7401}));
  }
  static bool Shown(engine::GameObject* row, const char* path) { return qvui::Shown(row, path); }
  // A city badge for the sign-in button, to see it go.
  void LightTheDot() {
    badgeHolder = engine::GameObject::Create("SignInButton");
    QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_RWGN, badgeHolder, {});
    ASSERT_TRUE(DotLit());
  }
  static bool DotLit() {
    auto& dots = QVSetRedPoint::GetInstance()->RedPoint;
    auto it = dots.find(RenPointStyle::E_REDPOINT_RWGN);
    return it != dots.end() && it->second;
  }
  engine::GameObject* badgeHolder = nullptr;
};

TEST_F(SignInTest, ClaimingTodayDecidesTheStatusFromTheStatusBeforeAndTheVipLevel) {
  struct Case {
    const char* name;
    int day, state, vip;
    RegnStatus before, after;
    const char* rowName;  // today's row before the claim
    const char* background;
    const char* nowDay;
    const char* daysLeft;
    bool dotOut;
    const char* tipLine;
  };
  const Case cases[] = {
      {"a day without VIP reward", 1, 0, 0, RegnStatus::REGN_NO_NOVIP, RegnStatus::REGN_OVER_NOVIP, "0+1", "Bg/Bg1",
       "Day 1 is complete", "Days left this cycle: 27", true, ""},
      {"a VIP day claimed at VIP enough, straight to done", 7, 0, 3, RegnStatus::REGN_NO_YESVIP,
       RegnStatus::REGN_OVER_YESVIP, "3+7", "Bg/Bg1", "Day 7 is complete", "Days left this cycle: 21", true, ""},
      {"a VIP day below its VIP level leaves the VIP reward open", 7, 0, 2, RegnStatus::REGN_NO_YESVIP,
       RegnStatus::REGN_YES_YESVIP, "3+7", "Bg/Bg1", "Today is day 7", "Days left this cycle: 22", false,
       "VIP 3: a second reward waits today."},
      {"the VIP reward once the VIP level is reached", 7, 1, 3, RegnStatus::REGN_YES_YESVIP,
       RegnStatus::REGN_OVER_YESVIP, "3+7", "Bg/Bg2", "Day 7 is complete", "Days left this cycle: 21", true, ""},
  };
  LogInOnDay(1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(c.day, c.state, c.vip);
    ASSERT_EQ(QVPlayer::sharedInstance()->GetVipLv(), c.vip);
    LightTheDot();
    engine::GameObject* row = Row(c.day);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name(), c.rowName);
    EXPECT_TRUE(Shown(row, c.background));
    EXPECT_FALSE(Shown(row, "Bg/Bg"));
    EXPECT_EQ(Status(), c.before);
    EXPECT_EQ(Text(Win(), "FullDayNum"), "Days left this cycle: " + std::to_string(29 - c.day));
    // The days before today are signed, those after untouched.
    for (int d = 1; d <= 7; ++d)
      if (d != c.day) {
        EXPECT_EQ(Shown(Row(d), "Bg/Bg3"), d < c.day) << d;
      }

    ASSERT_TRUE(Tap(row));
    ASSERT_TRUE(Replied(6302));
    EXPECT_EQ(Status(), c.after);
    EXPECT_EQ(Text(Win(), "NowDay"), c.nowDay);
    EXPECT_EQ(Text(Win(), "FullDayNum"), c.daysLeft);
    EXPECT_EQ(DotLit(), !c.dotOut);
    EXPECT_EQ(Shown(row, "Bg/Bg3"), c.dotOut);
    EXPECT_EQ(Shown(row, "Bg/Bg2"), !c.dotOut);
    EXPECT_TRUE(Shown(Win(), "TipLayer/Body/ClaimTip"));
    EXPECT_EQ(Text(Win(), "TipLayer/Body/ClaimTip/Line2"), c.tipLine);
    ASSERT_TRUE(Tap(Win()->Find("TipLayer/Body/ClaimTip/ConfirmButton")));
    EXPECT_FALSE(Shown(Win(), "TipLayer"));
  }
}

TEST_F(SignInTest, AVipDayBelowItsLevelOpensTheVipTipAndSendsNothingUntilTheLevelIsReached) {
  LogInOnDay(7, 1, 2);
  OpenSignIn();
  ASSERT_EQ(Status(), RegnStatus::REGN_YES_YESVIP);
  ASSERT_TRUE(Tap(Win()->Find("RuleButton")));
  EXPECT_TRUE(Shown(Win(), "RulePanel"));
  EXPECT_EQ(Text(Win(), "RulePanel/Body/Text"), "Sign in once a day to collect the day's reward.");
  ASSERT_TRUE(Tap(Win()->Find("RulePanel/CloseButton")));
  EXPECT_FALSE(Shown(Win(), "RulePanel"));

  ASSERT_TRUE(Tap(Row(7)));
  EXPECT_TRUE(Shown(Win(), "TipLayer/Body/VipTip"));
  EXPECT_EQ(Text(Win(), "TipLayer/Body/VipTip/VipLine"), "This reward needs VIP 3. Visit the shop?");
  ASSERT_TRUE(Tap(Win()->Find("TipLayer/Body/VipTip/NoButton")));
  EXPECT_FALSE(Shown(Win(), "TipLayer"));
  engine::Engine::RunFor(1);
  EXPECT_EQ(Requests(6302), 0u);

  // The level rises; the window's next opening reads it (7401).
  MoveTo(7, 1, 3);
  ASSERT_EQ(QVPlayer::sharedInstance()->GetVipLv(), 3);
  ASSERT_TRUE(Tap(Row(7)));
  ASSERT_TRUE(Replied(6302));
  EXPECT_EQ(Status(), RegnStatus::REGN_OVER_YESVIP);
  EXPECT_EQ(Text(Win(), "NowDay"), "Day 7 is complete");
  EXPECT_EQ(Text(Win(), "FullDayNum"), "Days left this cycle: 21");
  EXPECT_EQ(Row(7)->name(), "3+7") << "the claim changes the row in place";
  // A second tap on the completed day sends nothing more.
  ASSERT_TRUE(Tap(Win()->Find("TipLayer/Body/ClaimTip/ConfirmButton")));
  ASSERT_TRUE(Tap(Row(7)));
  engine::Engine::RunFor(1);
  EXPECT_EQ(Requests(6302), 1u);
}

TEST_F(SignInTest, WithoutTodaysRowEveryRowIsInertAndTheStatusKeepsItsValue) {
  LogInOnDay(1, 0, 0);
  for (int day : {0, 9}) {
    SCOPED_TRACE(day);
    QVOtherDataMgr::SharedInstance()->m_RegnStatus = RegnStatus::REGN_OVER_NOVIP;
    MoveTo(day, 0, 0);
    EXPECT_EQ(Text(Win(), "FullDayNum"), "Days left this cycle: " + std::to_string(29 - day));
    for (int d : {1, 2}) {
      ASSERT_NE(Row(d), nullptr);
      EXPECT_EQ(Row(d)->name(), std::to_string(d));
      uikit::TouchDriver::Press(Row(d));
    }
    engine::Engine::RunFor(1);
    EXPECT_EQ(Requests(6302), 0u);
    EXPECT_EQ(Status(), RegnStatus::REGN_OVER_NOVIP);
  }
}

// A day already complete when the window opens: signed mark, the fixed
// row name, the complete-day texts, and a tap that sends nothing but says
// why.
TEST_F(SignInTest, ADayCompleteOnOpeningIsSignedAndTakesNoClaim) {
  struct Case {
    int day, state;
    RegnStatus status;
  };
  const Case cases[] = {{1, 1, RegnStatus::REGN_OVER_NOVIP},
                        {7, 2, RegnStatus::REGN_OVER_YESVIP},
                        {1, 2, RegnStatus::REGN_OVER_YESVIP}};
  LogInOnDay(1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.state));
    MoveTo(c.day, c.state, 0);
    engine::GameObject* row = Row(c.day);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name(), "0+0");
    EXPECT_TRUE(Shown(row, "Bg/Bg3"));
    EXPECT_FALSE(Shown(row, "Bg/Bg1"));
    EXPECT_FALSE(Shown(row, "Bg/Bg2"));
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(Text(Win(), "NowDay"), "Day " + std::to_string(c.day) + " is complete");
    EXPECT_EQ(Text(Win(), "FullDayNum"), "Days left this cycle: " + std::to_string(28 - c.day));
    uikit::TouchDriver::Press(row);
    engine::Engine::RunFor(1);
    EXPECT_EQ(Requests(6302), 0u);
    EXPECT_FALSE(Shown(Win(), "TipLayer"));
    EXPECT_EQ(QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text() : "",
              "Collected for today.");
  }
}

// The server gives what the client's table shows for the day (its own
// sample days), and the claim reaches the trainer's counts.
TEST_F(SignInTest, TheServersDaysAreTheTablesAndAClaimReachesTheTrainersCounts) {
  struct Case {
    int day;
    int32_t item;
    int32_t count;
  };
  const Case cases[] = {{1, QVItemDataMgr::kGoldItemId, 5000}, {4, 80001, 3}};
  LogInAt(12, [](testkit::DevAccount& acc) { acc.signInPass.loginCount = 1; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    MoveTo(c.day, 0, 0);
    const auto& row = QVUISystem::Instance()->m_RengnXmlData.at(c.day - 1);
    ASSERT_EQ(row.signInItems, c.item);
    ASSERT_EQ(row.signInItemCount, c.count);
    const int32_t gold = QVPlayer::sharedInstance()->GetGold();
    const int32_t held = QVItemDataMgr::SharedInstance()->GetPbItemCount(c.item);
    ASSERT_TRUE(Tap(Row(c.day)));
    ASSERT_TRUE(Replied(6302));
    EXPECT_EQ(Text(Win(), "TipLayer/Body/ClaimTip/Num"), std::to_string(c.count));
    EXPECT_EQ(Text(Win(), "TipLayer/Body/ClaimTip/NumName"), *QVItemDataMgr::GetItemName(c.item));
    if (c.item == QVItemDataMgr::kGoldItemId) {
      EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold + c.count);
    }
    else
      EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(c.item), held + c.count);
    ASSERT_TRUE(Tap(Win()->Find("TipLayer/Body/ClaimTip/ConfirmButton")));
  }
}

// A day from the server beyond any count (the lowest 32-bit number) is a
// bad reply: it is logged and the card reads as having no day of it, with
// nothing to claim.
TEST_F(SignInTest, ADayOutOfAnyRangeIsLoggedAndTheCardHasNoToday) {
  LogInOnDay(1, 0, 0);
  engine::LogCapture log;
  MoveTo(std::numeric_limits<int32_t>::min(), 0, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The sign-in day from the server is -2147483648"));
  EXPECT_EQ(Text(Win(), "FullDayNum"), "Days left this cycle: 29");
  EXPECT_EQ(Text(Win(), "NowDay"), "Today is day 0");
  for (int d = 1; d <= 7; ++d) {
    ASSERT_NE(Row(d), nullptr) << d;
    EXPECT_FALSE(Shown(Row(d), "Bg/Bg3")) << d;
    uikit::TouchDriver::Press(Row(d));
  }
  engine::Engine::RunFor(1);
  EXPECT_EQ(Requests(6302), 0u);
}

TEST_F(SignInTest, AClaimOfSeveralItemsShowsEveryIconAndTheLastOnesNameAndCount) {
  LogInOnDay(2, 0, 0,
             {testkit::DevItem(100000001, 5000), testkit::DevItem(40001, 5), testkit::DevItem(20001, 10)});
  OpenSignIn();
  ASSERT_TRUE(Tap(Row(2)));
  ASSERT_TRUE(Replied(6302));
  EXPECT_EQ(Regn()->m_DicCardIcon1.size(), 3u);
  const std::string* name = QVItemDataMgr::GetItemName(20001);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(Text(Win(), "TipLayer/Body/ClaimTip/NumName"), *name);
  EXPECT_EQ(Text(Win(), "TipLayer/Body/ClaimTip/Num"), "10");
  EXPECT_EQ(Win()->Find("TipLayer/Body/ClaimTip/Icons")->children().size(), 3u);
}

}  // namespace
