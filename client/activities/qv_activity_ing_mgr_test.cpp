// The ongoing-activities window against the dev server, driven by touches:
// its rows and tabs, the panels and their figures, claims with their guard,
// points exchanges, the fund, creature rewards and the loop recharge.
#include <gtest/gtest.h>

#include "client/startup/activities_test_support.h"
#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_activity_loop_charging_panel.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_activity_ing_records.h"
#include "platform/engine/resources.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "testkit/dev_activity_ing.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

// Activity ids from the sample list that several tests share. Two more, 510004 (repeat claims) and
// 510009 (a go-to), are written out where they are used.
constexpr int kLadder = 510001, kDaily = 510003, kFund = 510006, kLoop = 510007, kBazaar = 510008;

// Server data can be changed at two moments. The `edit` of LogInWith shapes the account before the
// client asks for anything. A later EditAccount changes just the server's copy, so the client
// shows it after the next states reply, which OpenTab waits for.
class ActivityIngTest : public ActivitiesTest {
 protected:
  // Logs in with the sample activities as `edit` leaves them, and waits for
  // the list and the states the UI system asks for.
  void LogInWith(const std::function<void(testkit::DevActivityIngState&)>& edit = {}) {
    // Level 20 matters to the fund tests: the fund reads the trainer's level as its progress, and
    // this level reaches its first two tiers.
    LogInAt(20, [&](testkit::DevAccount& acc) {
      acc.activityIng = testkit::SampleActivityIng();
      // Enough for one fund at 1000 and not for two: a single purchase leaves 500, which the fund
      // test checks.
      acc.game.crystal = 1500;
      // Runs last, so a test can override any of the sample activities set above.
      if (edit) edit(acc.activityIng);
    });
    // The flag alone is not enough. The second wait drains the login's remaining requests, so that
    // a later Replied or Requests count is not met by traffic from the login.
    ASSERT_TRUE(FramesUntil([] { return QVUISystem::Instance()->m_ActivityOverData; }));
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  }
  // A failing ASSERT in this helper, as in LogInWith, returns from the helper alone; the calling
  // test carries on with its next line.
  void OpenTab(int tab) {
    QVUISystem::Instance()->ShowUI(QVActivityIngMgr::kUIName);
    // Set before any wait, so the chosen tab is in place by the time the 6506 reply is handled.
    QVUISystem::Instance()->m_ActivityingStyle = tab;
    ASSERT_NE(Window(QVActivityIngMgr::kUIName), nullptr);
    ASSERT_TRUE(Replied(6506));
  }
  static QVActivityIngMgr* Mgr() { return QVActivityIngMgr::Instance(); }
  static engine::GameObject* Row(int n) {
    // Looked up with find and not with [], which would insert an empty handle under a missing key
    // and spoil the size and empty checks made on this map.
    auto it = Mgr()->m_DicCardIcon.find(n);
    return it == Mgr()->m_DicCardIcon.end() ? nullptr : it->second.Get();
  }
  static engine::GameObject* Panel() {
    // Null while the loop recharge is shown, because that panel is held in m_loopChargingPanel and
    // leaves this map empty.
    auto it = Mgr()->m_DicCardShow.find(0);
    return it == Mgr()->m_DicCardShow.end() ? nullptr : it->second.Get();
  }
  // Tier objects are direct children of the panel, named by their 0-based index, while activity
  // rows are numbered from 1.
  static engine::GameObject* Tier(int i) { return Panel() ? Panel()->FindChild(std::to_string(i)) : nullptr; }
  static engine::GameObject* TierButton(int i) { return Tier(i) ? Tier(i)->FindChild("GetButton") : nullptr; }
  // Reads the object's own flag: a child left active under a hidden parent still counts as shown.
  // A missing object counts as hidden, so a false result does not prove that the path exists.
  static bool Shown(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    return go && go->activeSelf();
  }
  // The row number of the activity in the open list.
  static int RowOf(int activityId) {
    // Rows carry their activity id as object name, which gives the way back from id to row number.
    for (const auto& [n, h] : Mgr()->m_DicCardIcon)
      if (h && h->name() == std::to_string(activityId)) return n;
    // Row numbers start at 1, so 0 can stand for "not listed"; Row(0) then gives null and TapRowOf
    // fails.
    return 0;
  }
  // A row below the list's clip is dragged up into view first, as the player scrolls.
  bool TapRowOf(int activityId) {
    engine::GameObject* row = Row(RowOf(activityId));
    if (!row) return false;
    // Ten drags at most, so a row that cannot be reached ends in a failed tap and not in an
    // endless loop. The drags go one way, towards later rows; a row already scrolled out above the
    // clip is not brought back.
    for (int i = 0; i < 10 && !uikit::IsReachable(row); ++i) {
      engine::GameObject* shown = nullptr;
      // No break on purpose of the result: the map runs in row order, so the last match is the
      // lowest row in view, and that is the one the drag takes hold of.
      for (const auto& [n, h] : Mgr()->m_DicCardIcon)
        if (h && uikit::IsReachable(h.Get())) shown = h.Get();
      if (!shown) return false;
      const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(shown);
      uikit::TouchDriver::Drag(from, {from.x, from.y + 100});
      // Gives the list half a second of frames to move and settle before reachability is asked
      // again.
      engine::Engine::RunFor(0.5);
    }
    return Tap(row);
  }
  // Gives a copy of what the dev server holds, to compare with what the window shows. An id
  // without a state gives a default one, so a test that indexes awardState must name an activity
  // that has tiers.
  protocol::ActivityState ServerState(int id) {
    protocol::ActivityState out;
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) {
      for (const auto& s : acc.activityIng.states.activityState)
        if (s.activityId == id) out = s;
    });
    return out;
  }
  // Both scroll helpers index with [] and follow the handle at once, so they need a panel with a
  // scroll view to be open.
  static float ScrollY() { return Mgr()->m_DicCardScrollView[0]->transform().localPosition.y; }
  static float ScrollClip() {
    return Mgr()->m_DicCardScrollView[0]->GetComponent<uikit::UIPanel>()->clipOffset.y;
  }
};

// Only the ladder's first tier is claimable; every other activity has nothing waiting.
void OnlyTheLadderDue(testkit::DevActivityIngState& s) {
  // Clearing ext as well as the award states matters: exchanges take their points from ext and the
  // fund its ownership, so a value left there could keep another row tip alive. With the ladder's
  // tip the sole one, claiming it must put the city dot out too. Tests that need a second
  // claimable activity set it after this call.
  for (auto& st : s.states.activityState) {
    if (st.activityId == kLadder) continue;
    for (auto& v : st.awardState) v = 0;
    st.ext = 0;
  }
}

TEST_F(ActivityIngTest, TabsListTheirOpenActivitiesInOrderWithBannersAndTheFirstPanel) {
  LogInWith();
  OpenTab(0);
  std::vector<std::string> names;
  std::vector<float> ys;
  for (const auto& [n, h] : Mgr()->m_DicCardIcon) {
    names.push_back(h->name());
    ys.push_back(h->transform().localPosition.y);
  }
  // The map iterates by row number, so this one comparison covers the order, the missing rows and
  // the surplus ones.
  EXPECT_EQ(names, (std::vector<std::string>{"510001", "510002", "510003", "510004", "510005", "510006", "510007",
                                              "510008", "510009"}));
  ASSERT_EQ(ys.size(), 9u);
  // The first row sits at -225 and each next one 100 lower, so the ninth is at -225 - 800 = -1025.
  for (size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(ys[i], -225.0f - 100.0f * static_cast<float>(i)) << i;
  EXPECT_EQ(Text(Window("QVActivityIng"), "Title1/Label"), "Events");
  EXPECT_TRUE(Row(1)->Find("Texture")->GetComponent<uikit::UITexture>()->mainTexture.ends_with("/banner_510001"));
  EXPECT_EQ(Text(Panel(), "Name"), "Climb the Ladder");
  EXPECT_EQ(Text(Panel(), "Tip1/Label"), "Moon 3 to Moon 9\n");

  ASSERT_TRUE(Tap(Window("QVActivityIng")->FindChild("CloseButton")));
  // The close takes effect by the end of a frame, so the window is looked up after one has run.
  engine::Engine::RunFrame();
  EXPECT_EQ(Window("QVActivityIng"), nullptr);
  OpenTab(1);
  ASSERT_EQ(Mgr()->m_DicCardIcon.size(), 1u);
  EXPECT_EQ(Row(1)->name(), "520001");
  EXPECT_EQ(Text(Window("QVActivityIng"), "Title1/Label"), "Recharge Events");
  EXPECT_EQ(Text(Row(1), "Make"), "1");
}

// The server's tiers and progress as they come: no tiers at all, a
// progress below zero, or one whose percentage passes int.
TEST_F(ActivityIngTest, TheBarTakesAnyTiersAndProgressTheServerSends) {
  struct Case {
    const char* name;
    int32_t id;
    std::vector<int32_t> require;
    int32_t progress;
    std::string label;
    float bar;
  };
  // All zero requirements leave no target to divide by, so label and bar are both 0. With -50 the
  // next target is 100 and the bar stops at 0 instead of going negative. In the last case
  // 1999999999 * 100 is far beyond a 32-bit int; worked out in a wider type it gives 99 whole
  // percent of 2000000000, hence 0.99.
  const Case cases[] = {
      {"no tiers, below zero", 511001, {0, 0, 0}, -5, "0", 0.0f},
      {"below zero", 511002, {100, 300, 600}, -50, "100", 0.0f},
      {"a percentage past int", 511003, {100, 2000000000}, 1999999999, "2000000000", 0.99f},
  };
  LogInWith([&](testkit::DevActivityIngState& s) {
    // A copy and not a reference: the push_back calls below may reallocate activityList and would
    // leave a reference dangling.
    const protocol::Activity ladder = s.list.activityList[0];
    for (const Case& c : cases) {
      protocol::Activity a = ladder;
      a.activityId = c.id;
      a.rewardRequire = c.require;
      s.list.activityList.push_back(a);
      protocol::ActivityState st;
      st.activityId = c.id;
      st.isOpen = true;
      st.progress = c.progress;
      // One award entry per requirement, all 0, so that nothing is claimable and the bar is the
      // subject of the test.
      st.awardState.assign(c.require.size(), 0);
      s.states.activityState.push_back(st);
    }
  });
  OpenTab(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(TapRowOf(c.id));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Text(Panel(), "Progress/Pos/QVActivityIngProgresst/Num"), c.label);
    EXPECT_FLOAT_EQ(Panel()->Find("Progress/VipProgress")->GetComponent<uikit::UIProgressBar>()->value(), c.bar);
  }
}

TEST_F(ActivityIngTest, ABannerNameWithAPathShowsTheDefaultBanner) {
  // The icon is meant as a bare file name. One with a slash is not followed into a subfolder; the
  // row takes the default banner instead.
  LogInWith([](testkit::DevActivityIngState& s) { s.list.activityList[0].activityIcon = "sub/banner_510001"; });
  OpenTab(0);
  EXPECT_TRUE(Row(1)->Find("Texture")->GetComponent<uikit::UITexture>()->mainTexture.ends_with("/activity_banner_01"));
}

TEST_F(ActivityIngTest, AClaimedTierShowsItsMarkAndTheRowAndCityDotsGoOutWhileASecondTapSendsNothing) {
  LogInWith(OnlyTheLadderDue);
  OpenTab(0);
  ASSERT_NE(TierButton(0), nullptr);
  // "Stare" holds the button's state code as text: 0 not claimable, 1 claimable, 2 claimed. The
  // single-reward panel adds 3 and 4.
  EXPECT_EQ(Text(TierButton(0), "Stare"), "1");
  EXPECT_EQ(Mgr()->m_DicCardRedTipList.count(kLadder), 1u);
  EXPECT_EQ(Mgr()->m_DicCardRedTipShow.count(0), 1u);
  // Lit by hand, so that the check after the claim can tell that the claim put it out.
  QVUISystem::Instance()->m_isRedActivity = true;

  // Counted relative to this point, so earlier claims would not matter.
  const size_t before = Requests(6505);
  ASSERT_TRUE(Tap(TierButton(0)));
  // Called directly and not tapped, so the second claim reaches the handler whatever the touch
  // layer would do. What has to stop it is m_bCanGetRward, which is true again once the reply is
  // in.
  Mgr()->OnClickGetRewardButton(TierButton(0));  // while the first is in flight
  ASSERT_TRUE(Replied(6505));
  EXPECT_EQ(Requests(6505), before + 1);
  EXPECT_EQ(Text(TierButton(0), "Stare"), "2");
  EXPECT_TRUE(Shown(TierButton(0), "Get"));
  EXPECT_FALSE(Shown(TierButton(0), "Bg"));
  // The ladder had one claimable tier, so claiming it takes the tier's tip, then the row's, and
  // with no row tip left the city's dot.
  EXPECT_TRUE(Mgr()->m_DicCardRedTipList.empty());
  EXPECT_TRUE(Mgr()->m_DicCardRedTipShow.empty());
  EXPECT_FALSE(QVUISystem::Instance()->m_isRedActivity);
  EXPECT_TRUE(Mgr()->m_bCanGetRward);
  EXPECT_EQ(ServerState(kLadder).awardState[0], 2);

  // The creature of that tier: its window opens, and closing it keeps the creature.
  QVGetCharacterWindow* window = QVGetCharacterWindow::m_self;
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->m_xinggeLabel, nullptr);
  EXPECT_EQ(window->m_xinggeLabel->text(), "Steady") << "its nature, in words";
  // Saved now, because the window is gone by the time the last checks need the creature's serial.
  const int64_t serial = window->m_cardInfo.id;
  window->m_cancelCallback();  // what its closing runs: nothing is removed here
  EXPECT_NE(QVCharacterDataMgr::SharedInstance()->GetPbCard(serial), nullptr);
  ASSERT_TRUE(Tap(window->m_confirmGetBtn.Get()));
  engine::Engine::RunFrame();
  EXPECT_EQ(QVGetCharacterWindow::m_self, nullptr);
  EXPECT_NE(QVCharacterDataMgr::SharedInstance()->GetPbCard(serial), nullptr);
  EXPECT_EQ(Mgr()->m_PetId, serial);

  // Claimed: a tap answers with the text, nothing is sent.
  ASSERT_TRUE(Tap(TierButton(0)));
  EXPECT_EQ(Popup(), "Already collected.");
  // The count is still one above the start: the popup was answered from the stored state.
  EXPECT_EQ(Requests(6505), before + 1);
}

TEST_F(ActivityIngTest, AnAllDayTierAtItsLimitShowsNoneLeftAndTheClaimedMark) {
  LogInWith([](testkit::DevActivityIngState& s) {
    OnlyTheLadderDue(s);
    for (auto& st : s.states.activityState)
      if (st.activityId == kDaily) {
        // One claim is left on the first tier: limit 3 less 2 taken, shown as "Left 1/3". The
        // claim makes it 3 of 3, "Left 0/3".
        st.awardState = {1, 0};
        st.awardTimesLimit = {3, 1};
        st.hasaAwardTimes = {2, 1};
      }
  });
  OpenTab(0);
  ASSERT_TRUE(TapRowOf(kDaily));
  ASSERT_NE(TierButton(0), nullptr);
  EXPECT_EQ(Text(Tier(0), "Tip"), "Recharge $6 in a day");
  EXPECT_EQ(Text(TierButton(0), "Times/Tip1"), "Left 1/3");
  ASSERT_TRUE(Tap(TierButton(0)));
  ASSERT_TRUE(Replied(6505));
  EXPECT_EQ(Text(TierButton(0), "Times/Tip1"), "Left 0/3");
  EXPECT_TRUE(Shown(TierButton(0), "Get"));
  EXPECT_FALSE(Shown(TierButton(0), "Bg"));
  // Used up for the day is not the same as claimed for good: the claimed mark is shown, yet the
  // code is 0 and not 2, and the tap answers with the text for today.
  EXPECT_EQ(Text(TierButton(0), "Stare"), "0");
  ASSERT_TRUE(Tap(TierButton(0)));
  EXPECT_EQ(Popup(), "Collected for today.");
}

TEST_F(ActivityIngTest, ARepeatTierClaimedToNoneLeftDropsItsRowTipAndAGoToLeavesForTheEntryWindow) {
  LogInWith([](testkit::DevActivityIngState& s) {
    OnlyTheLadderDue(s);
    for (auto& st : s.states.activityState)
      if (st.activityId == 510004) st.awardState = {1, -1};
  });
  OpenTab(0);
  EXPECT_EQ(Mgr()->m_DicCardRedTipListNew.count(510004), 1u);
  EXPECT_EQ(Mgr()->m_DicCardRedTipList.count(510004), 0u) << "kept apart from the others";
  ASSERT_TRUE(TapRowOf(510004));
  EXPECT_EQ(Text(TierButton(0), "Stare"), "1");
  EXPECT_EQ(Text(TierButton(1), "Stare"), "0");
  EXPECT_EQ(Text(TierButton(1), "Bg/Label"), "Collected");
  ASSERT_TRUE(Tap(TierButton(0)));
  ASSERT_TRUE(Replied(6505));
  EXPECT_EQ(Text(TierButton(0), "Stare"), "2");
  EXPECT_TRUE(Shown(TierButton(0), "Get"));
  // Tips of this kind live in a map of their own, so the claim has to clear that one; the ladder's
  // tip in the other map is not involved.
  EXPECT_TRUE(Mgr()->m_DicCardRedTipListNew.empty());

  // The dragon raid's go-to closes the window and opens the entry window.
  ASSERT_TRUE(TapRowOf(510009));
  ASSERT_TRUE(Tap(Panel()->Find("ActivityStyle/Activity1/GetButton")));
  EXPECT_TRUE(QVUISystem::Instance()->m_bEnterDragon);
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVActivity"));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened(QVActivityIngMgr::kUIName));
  ASSERT_TRUE(Replied(1241));
}

TEST_F(ActivityIngTest, AnExchangeBelowEveryPriceGreysEveryTierAndARefusedOneFreesTheGuard) {
  LogInWith(OnlyTheLadderDue);
  // Made after the login, so the client still holds 0 points here; the tip appears once the states
  // asked for by the opening window have come, hence the wait after OpenTab.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    for (auto& st : acc.activityIng.states.activityState)
      if (st.activityId == kBazaar) st.ext = 60;
  });
  OpenTab(0);
  ASSERT_TRUE(FramesUntil([] { return Mgr()->m_DicCardRedTipList.count(kBazaar) == 1; }));
  ASSERT_TRUE(TapRowOf(kBazaar));
  EXPECT_EQ(Text(Panel(), "Tip6/Tip"), "60");
  EXPECT_EQ(Text(Tier(0), "Tip"), "50 points");
  EXPECT_EQ(Text(TierButton(0), "Stare"), "1");
  // 60 points cover the first tier's 50 and fall short of the second tier's price.
  EXPECT_EQ(Text(TierButton(1), "Stare"), "0");

  // Refuses the next 7160 alone; the same tap further down goes through.
  dev.RefuseNext(7160, "The bazaar is closed for now.");
  ASSERT_TRUE(Tap(TierButton(0)));
  ASSERT_TRUE(Replied(7160));
  EXPECT_EQ(Popup(), "The bazaar is closed for now.");
  EXPECT_TRUE(Mgr()->m_bCanGetRward);
  // A refusal changes neither the tier nor the points, so the button can be used again.
  EXPECT_EQ(Text(TierButton(0), "Stare"), "1");

  ASSERT_TRUE(Tap(TierButton(0)));
  ASSERT_TRUE(Replied(7160));
  EXPECT_EQ(Text(Panel(), "Tip6/Tip"), "10");
  // 60 - 50 leaves 10 points, below both prices. The first tier goes to 0 although one of its two
  // exchanges is left: points and remaining times must both allow a claim.
  for (int i : {0, 1}) EXPECT_EQ(Text(TierButton(i), "Stare"), "0") << i;
  EXPECT_EQ(Text(TierButton(0), "Times/Tip1"), "Left 1/2");
  EXPECT_TRUE(Mgr()->m_DicCardRedTipShow.empty());
  EXPECT_EQ(Mgr()->m_DicCardRedTipList.count(kBazaar), 0u);
  EXPECT_EQ(ServerState(kBazaar).ext, 10);
}

TEST_F(ActivityIngTest, TheFundConfirmsAThousandDiamondsOnceAndThenShowsItOwned) {
  LogInWith(OnlyTheLadderDue);
  OpenTab(0);
  ASSERT_TRUE(TapRowOf(kFund));
  ASSERT_TRUE(Shown(Panel(), "Tip5"));
  EXPECT_EQ(Text(Panel(), "Tip5/Num"), "1000");
  // The button's word and the line under it read as one text, the verb once.
  EXPECT_EQ(Text(Panel(), "Tip5/Name") + " " + Text(Panel(), "Tip5/Tip"), "Buy The fund pays out as you grow.");
  ASSERT_TRUE(Tap(Panel()->Find("Tip5")));
  EXPECT_EQ(QueryText(), "Spend 1000 crystals?");
  ASSERT_TRUE(TapQuery(true));
  // Sent past the query straight to the purchase, so it is the purchase's own guard that has to
  // keep the request count at 1.
  Mgr()->BuyJiJin();  // a second confirmation while the first is on its way
  ASSERT_TRUE(Replied(6509));  // and the states it asks for
  EXPECT_EQ(Requests(6509), 1u);
  // Looked up afresh, as after any reply that may rebuild the panel; a pointer taken before the
  // purchase could be stale.
  ASSERT_NE(Panel(), nullptr);
  // Bg marks the fund as owned and Bg1 as still for sale, so exactly one of the two may show.
  EXPECT_TRUE(Shown(Panel(), "Tip5/Bg"));
  EXPECT_FALSE(Shown(Panel(), "Tip5/Bg1"));
  EXPECT_EQ(ServerState(kFund).ext, 1);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 500) << "the fund's reply takes its price";
  EXPECT_EQ(Text(Panel(), "Name"), "Growth Fund");
}

// The fund's progress is the trainer's level; its reached tiers can be
// collected only once it is bought, and then each pays once.
TEST_F(ActivityIngTest, TheFundGoesByTheTrainersLevelAndPaysOnlyOnceBought) {
  LogInWith();
  OpenTab(0);
  ASSERT_TRUE(TapRowOf(kFund));
  ASSERT_TRUE(Shown(Panel(), "Tip5/Bg1"));
  EXPECT_EQ(Text(Panel(), "Progress/Tip"), "Level: 20");
  // Level 20 reaches both tiers, as the same check after the purchase shows with 1; before it they
  // stay at 0 because ownership is missing.
  for (int i : {0, 1}) EXPECT_EQ(Text(TierButton(i), "Stare"), "0") << "not bought: tier " << i;
  ASSERT_TRUE(Tap(Panel()->Find("Tip5")));
  ASSERT_TRUE(TapQuery(true));
  ASSERT_TRUE(Replied(6509));  // and the states it asks for
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Text(Panel(), "Progress/Tip"), "Level: 20");
  for (int i : {0, 1}) EXPECT_EQ(Text(TierButton(i), "Stare"), "1") << "bought, level 20: tier " << i;
  ASSERT_TRUE(Tap(TierButton(0)));
  ASSERT_TRUE(Replied(6505));
  EXPECT_EQ(Text(TierButton(0), "Stare"), "2");
  EXPECT_EQ(ServerState(kFund).awardState.at(0), 2);
}

// The loop recharge's panel from the stored list and states.
TEST_F(ActivityIngTest, TheLoopRechargeCountsTheCurrentCycleAndRowZeroClaimsTheFirstTier) {
  LogInWith(OnlyTheLadderDue);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    // A loop tier's award number counts the claims waiting: 1 here, shown in TotalReceive, and 0
    // after the claim.
    for (auto& st : acc.activityIng.states.activityState)
      if (st.activityId == kLoop) st.awardState = {1, 0, 0};
  });
  OpenTab(0);
  ASSERT_TRUE(TapRowOf(kLoop));
  EXPECT_TRUE(Mgr()->m_DicCardShow.empty());
  ASSERT_TRUE(Mgr()->m_loopChargingPanel);
  auto* loop = Mgr()->m_loopChargingPanel->GetComponent<QVActivityLoopChargingPanel>();
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->m_currProgressLabel->text(), "300");
  EXPECT_FLOAT_EQ(loop->m_uiSliderCS->value(), 0.5f);  // 150 of 300, three balls of five grey
  EXPECT_EQ(loop->m_ballSpriteList.size(), 5u);
  engine::GameObject* table = loop->m_uiTableCS->gameObject();
  for (const char* name : {"RewardItem_00", "RewardItem_01", "RewardItem_02"})
    EXPECT_NE(table->FindChild(name), nullptr) << name;
  engine::GameObject* row0 = table->FindChild("RewardItem_00");
  EXPECT_EQ(Text(row0, "TotalReceive"), "1");
  // A refused claim gives the button back; the next tap claims.
  dev.RefuseNext(6505, "The loop is resting.");
  ASSERT_TRUE(Tap(row0->Find("ReceiveBtn")));
  ASSERT_TRUE(Replied(6505));
  EXPECT_EQ(Popup(), "The loop is resting.");
  EXPECT_EQ(ServerState(kLoop).awardState[0], 1);
  ASSERT_TRUE(Tap(row0->Find("ReceiveBtn")));
  ASSERT_TRUE(Replied(6505));
  EXPECT_EQ(ServerState(kLoop).awardState[0], 0);
  EXPECT_EQ(Text(row0, "TotalReceive"), "0");  // the server's 6503
  // The activity noted for the claim is cleared when its reply is taken; one left behind could tie
  // a later reply to this claim.
  EXPECT_EQ(QVActivityIngMgr::awlyersActivity(), 0);

  // An update of another activity leaves the rows alone.
  protocol::UpdateActivityStateSC other;
  other.activityState.emplace();
  other.activityState->activityId = kLadder;
  other.activityState->isOpen = true;
  // Values the loop rows would visibly show as 5 if the update were applied without comparing the
  // activity id.
  other.activityState->awardState = {5, 5, 5};
  dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(6503, protocol::Encode(other)));
  // Sent for the traffic alone: the wait that follows is for the pushed 6503, not for the answer
  // to this request.
  HttpMgr::HttpCmdRequest(1241, int32_t{0});
  ASSERT_TRUE(Replied(6503));
  EXPECT_EQ(Text(row0, "TotalReceive"), "0");

  // Progress on a threshold starts the cycle over; with every ball coloured the bar is full.
  protocol::Activity a;
  a.rewardRequire = {100, 300, 600};
  a.activitySpeArgs = 5;
  struct Case {
    int progress, ext;
    std::string label;
    float bar;
  };
  // The last threshold, 600, is the length of a cycle. 600 leaves 0 in the new cycle, so the
  // target is 100 and the bar 0. 750 leaves 150 towards 300, which would be half, but ext 6 is
  // past the 5 in activitySpeArgs and the bar is full. 50 of 100 gives 0.5.
  for (const Case& c : {Case{600, 1, "100", 0.0f}, Case{750, 6, "300", 1.0f}, Case{50, 3, "100", 0.5f}}) {
    protocol::ActivityState s;
    s.progress = c.progress;
    s.ext = c.ext;
    // Show takes its records as arguments, so these cases need neither the server nor the stored
    // list.
    loop->Show(a, &s);
    EXPECT_EQ(loop->m_currProgressLabel->text(), c.label) << c.progress;
    EXPECT_FLOAT_EQ(loop->m_uiSliderCS->value(), c.bar) << c.progress;
  }

  // Without a stored state the panel stays empty.
  QVLocalActivityDataMgr::Instance()->SetActivityStates(nullptr);
  // Must exist before Create, which is where the message is logged.
  engine::LogCapture log;
  QVActivityLoopChargingPanel* empty = QVActivityLoopChargingPanel::Create();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->m_uiTableCS->gameObject()->children().empty());
  EXPECT_EQ(empty->m_titleLabel->text(), "");
  EXPECT_TRUE(log.Contains("no stored loop-recharge state"));
}

// Panels built from records set here, on the open window.
class ActivityPanelTest : public ActivityIngTest {
 protected:
  void SetUp() override {
    ActivityIngTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this check the
    // login would run on a half-built fixture.
    if (HasFatalFailure()) return;
    LogInWith();
    OpenTab(0);
  }
  // One activity of tab 0 with these tier requirements and its state.
  void Show(int kind, std::vector<int> require, std::vector<int> award, int progress = 0,
            const std::function<void(ActivityIngXml_1&, ActivityIngXml_3&)>& edit = {}) {
    // Builds the smallest pair of records a panel needs. Both carry the same activity id, and an
    // edit that changes it has to change both, as the header test does.
    ActivityIngXml_1 row;
    row.activityId = 777001;
    row.activityType = kind;
    row.tabOrder = 1;
    // Taken from the same function the client uses for the kind's layout, so a case gets its usual
    // panel unless its edit overrides the style.
    row.XnlDate_19 = qvui::ActivityPanelStyle(kind);
    row.activityDateDescription = "Moon 1";
    // "0.0" is the value for a daily time that is not set.
    row.timeInDay_1 = row.timeInDay_2 = row.timeInDay_3 = "0.0";
    for (size_t i = 0; i < require.size(); ++i) row.XnlDate_17[i] = require[i];
    ActivityIngXml_3 state;
    state.activityId = 777001;
    state.isOpen = true;
    state.progress = progress;
    for (size_t i = 0; i < award.size(); ++i) state.XmlDate[i] = award[i];
    // After the defaults and before the records are stored, so an edit can replace any of them.
    if (edit) edit(row, state);
    // The sample records of the login are replaced as a whole, while the rows on the left stay as
    // they were built. SetActivityShow then draws tab 0, row 1, which is the tabOrder given above.
    Mgr()->m_ActivityIngXml_1 = {{0, row}};
    Mgr()->m_ActivityIngXml_3 = {{0, state}};
    Mgr()->SetActivityShow(0, 1);
  }
  static float Bar() { return Panel()->Find("Progress/VipProgress")->GetComponent<uikit::UIProgressBar>()->value(); }
  static int BgHeight() { return Panel()->Find("Bg")->GetComponent<uikit::UIWidget>()->height; }
};

TEST_F(ActivityPanelTest, TheBarMovesInWholePercentTowardsTheNextTarget) {
  struct Case {
    int progress;
    std::string label;
    float bar;
  };
  // 250 lies between 100 and 300, so the target is 300, and 250 * 100 / 300 is cut to 83 percent.
  // At 600 no target is left above, and the last one stays with a full bar. At 0 the first target
  // shows with an empty bar.
  for (const Case& c : {Case{250, "300", 0.83f}, Case{600, "600", 1.0f}, Case{0, "100", 0.0f}}) {
    Show(1, {100, 300, 600}, {0, 0, 0}, c.progress);
    EXPECT_EQ(Text(Panel(), "Progress/Pos/QVActivityIngProgresst/Num"), c.label) << c.progress;
    EXPECT_FLOAT_EQ(Bar(), c.bar) << c.progress;
    EXPECT_EQ(Text(Panel(), "Progress/Tip"), "Recharged: " + std::to_string(c.progress));
    EXPECT_EQ(Text(Tier(0), "Tip"), "100+ crystals");
  }
}

// Each kind's header block and requirement text, row by row of the kinds'
// summary: progress 40 against one tier of 100, 7 points held.
TEST_F(ActivityPanelTest, EachKindShowsItsHeaderAndRequirementText) {
  struct Case {
    int kind;
    int activityId;
    std::string requireText;
    bool progress, note, fund, points;
    const char* caption;  // the progress caption, or null where the kind writes none
    std::string tierText;  // empty: the kind writes no text (the template's stays)
    bool tappable;
  };
  const Case cases[] = {
      {1, 777001, "", true, false, false, false, "Recharged: 40", "100+ crystals", true},
      {5, 777001, "", true, false, false, false, "Days recharged: 40", "100-day recharge", true},
      {6, 777001, "", true, false, false, false, "Level: 40", "100th level", true},
      {11, 777001, "", true, false, false, false, "Spent: 40", "100+ crystals spent", true},
      {12, 777001, "600", false, true, false, false, nullptr, "Recharge $6 in a day", true},
      {13, 777001, "", true, false, false, false, "Days signed in: 40", "Sign in on 100 days", true},
      {14, 777001, "", false, true, false, false, nullptr, "Each time", true},
      {15, 777001, "", false, true, false, false, nullptr, "Ranks 1-100", false},
      {16, 777001, "Moss league", false, true, false, false, nullptr, "Moss league", true},
      {20, 777001, "Top ten", false, true, false, false, nullptr, "Top ten", false},
      {22, 777001, "Level 100", true, false, true, false, "Level: 40", "Level 100", true},
      {39, 777001, "", false, false, false, true, nullptr, "100 points", true},
      {40, 777001, "", false, false, false, true, nullptr, "100 points", true},
      {7, 777001, "", true, false, false, false, nullptr, "", true},
      {1, 180000046, "", true, false, false, false, "Spent: 40", "100+ crystals", true},
  };
  engine::GameObject* tierAsset = engine::Resources::Load(QVActivityIngMgr::kTierAsset);
  ASSERT_NE(tierAsset, nullptr);
  // Read from the asset itself, so the kind that writes no tier text is checked against what the
  // template really holds.
  const std::string templateText = Text(tierAsset, "Tip");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.activityId));
    Show(c.kind, {100}, {0}, 40, [&](ActivityIngXml_1& r, ActivityIngXml_3& s) {
      r.activityId = s.activityId = c.activityId;
      r.XnlDate_19 = 3;  // kinds without a tier layout of their own are shown as one here
      r.XnlDate_20[0] = c.requireText;
      s.maxTimes = {3};
      s.ext = 7;
    });
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Shown(Panel(), "Progress"), c.progress);
    // Tip4 is checked in one direction per case: present for kinds with a note, absent for kinds
    // with a progress bar. The points kinds have neither, and nothing is claimed about it there.
    if (c.note) {
      EXPECT_TRUE(Shown(Panel(), "Tip4"));
    }
    if (c.progress) {
      EXPECT_FALSE(Shown(Panel(), "Tip4"));
    }
    EXPECT_EQ(Shown(Panel(), "Tip5"), c.fund);
    EXPECT_EQ(Shown(Panel(), "Tip6"), c.points);
    if (c.points) {
      EXPECT_EQ(Text(Panel(), "Tip6/Tip"), "7");
    }
    if (c.caption) {
      EXPECT_EQ(Text(Panel(), "Progress/Tip"), c.caption);
    }
    EXPECT_EQ(Text(Tier(0), "Tip"), c.tierText.empty() ? templateText : c.tierText);
    // The rank kinds, 15 and 20, show their rewards but take no claim, so the collider is off and
    // a tap cannot reach the handler.
    EXPECT_EQ(TierButton(0)->GetComponent<uikit::BoxCollider>()->enabled(), c.tappable);
  }
}

TEST_F(ActivityPanelTest, TheBackgroundGrowsWithTheTierCount) {
  struct Case {
    int kind, tiers, height;
  };
  // The steps are uneven, 160 from one tier to two and 105 from two to three, so the heights are
  // listed and not computed. The fund's kind 22 stands 200 higher than kind 1 with the same two
  // tiers.
  for (const Case& c : {Case{1, 1, 700}, Case{1, 2, 860}, Case{1, 3, 965}, Case{1, 5, 1275}, Case{22, 2, 1060}}) {
    std::vector<int> require;
    // Starts at 10 because a requirement of 0 does not count as a tier, which would put m_maxNum
    // off.
    for (int i = 1; i <= c.tiers; ++i) require.push_back(i * 10);
    Show(c.kind, require, {});
    EXPECT_EQ(BgHeight(), c.height) << c.kind << " " << c.tiers;
    EXPECT_EQ(Mgr()->m_maxNum, c.tiers);
  }
}

TEST_F(ActivityPanelTest, RankRowsReadAsRangesAndTakeNoTaps) {
  // Each requirement is the last rank of its tier, and the first is the previous tier's plus one:
  // 1, 3, 10 read as 1, 2-3 and 4-10. Where both ends are equal a single rank is written.
  Show(15, {1, 3, 10}, {0, 0, 0});
  EXPECT_EQ(Text(Tier(0), "Tip"), "Rank 1");
  EXPECT_EQ(Text(Tier(1), "Tip"), "Ranks 2-3");
  EXPECT_EQ(Text(Tier(2), "Tip"), "Ranks 4-10");
  for (int i : {0, 1, 2}) EXPECT_FALSE(TierButton(i)->GetComponent<uikit::BoxCollider>()->enabled()) << i;
}

TEST_F(ActivityPanelTest, TheFirstClaimableTierIsScrolledIntoViewOnce) {
  struct Case {
    int claimable;
    float y, clip;
  };
  // Position and clip offset move in opposite directions by the same amount: 1100 - 850 and 1508 -
  // 1258 both give 250. Changing one without the other would shift the visible part away from the
  // window's frame.
  for (const Case& c : {Case{2, 1100, -850}, Case{6, 1508, -1258}}) {
    std::vector<int> award(8, 0);
    award[static_cast<size_t>(c.claimable)] = 1;
    award[7] = 1;  // a later claimable tier moves nothing
    Show(1, {1, 2, 3, 4, 5, 6, 7, 8}, award);
    EXPECT_EQ(ScrollY(), c.y) << c.claimable;
    EXPECT_EQ(ScrollClip(), c.clip) << c.claimable;
    // Both claimable tiers still get their tips; it is the scrolling that stops at the first.
    EXPECT_EQ(Mgr()->m_DicCardRedTipShow.size(), 2u);
  }
}

TEST_F(ActivityPanelTest, TheDailyTimesStopAtTheFirstUnsetOne) {
  struct Case {
    std::string t1, t2, t3, text;
  };
  // In the second case 21:00 is dropped, because the unset time before it ends the list. The first
  // two times bring a line break with them and the third does not, which is why the full text ends
  // without one.
  for (const Case& c : {Case{"0.0", "0.0", "0.0", "Moon 1\n"}, Case{"9:00", "0.0", "21:00", "Moon 1\n9:00\n"},
                        Case{"9:00", "12:00", "0.0", "Moon 1\n9:00\n12:00\n"},
                        Case{"9:00", "12:00", "21:00", "Moon 1\n9:00\n12:00\n21:00"}}) {
    Show(7, {}, {}, 0, [&](ActivityIngXml_1& r, ActivityIngXml_3&) {
      r.timeInDay_1 = c.t1;
      r.timeInDay_2 = c.t2;
      r.timeInDay_3 = c.t3;
    });
    EXPECT_EQ(Text(Panel(), "Tip1/Label"), c.text);
  }
}

// The server's texts read as it sent them: their brackets start no markup.
TEST_F(ActivityPanelTest, TheServersTextsReadAsSent) {
  Show(7, {}, {}, 0, [](ActivityIngXml_1& r, ActivityIngXml_3&) {
    r.activityName = "[ff0000]Red[-] Moon";
    r.activityIntro = "[b]Twice[/b] the stars";
    r.activityTips = "[url=x]here[/url]";
    r.activityDateDescription = "Moon [1]";
  });
  // plainText is what remains once markup is taken out, so brackets that were read as markup would
  // be missing here, while text() could not tell the difference.
  auto read = [](const char* path) { return Panel()->Find(path)->GetComponent<uikit::UILabel>()->plainText(); };
  EXPECT_EQ(read("Name"), "[ff0000]Red[-] Moon");
  EXPECT_EQ(read("Tip2/Label"), "[b]Twice[/b] the stars");
  EXPECT_EQ(read("Tip3/Label"), "[url=x]here[/url]");
  EXPECT_EQ(read("Tip1/Label"), "Moon [1]\n");
}

TEST_F(ActivityPanelTest, TheSingleRewardButtonCarriesItsStateCode) {
  struct Case {
    int kind, award;
    bool open;
    std::string stare;
    bool tip;
  };
  // A reached reward (1) is claimable while the activity is open and turns to 3 once it is closed;
  // a claimed one (2) keeps 2. With nothing reached, kind 25 gives 4, the code whose tap leads to
  // the shop, and kind 9 gives 3. The tip goes with code 1 alone.
  for (const Case& c : {Case{7, 1, true, "1", true}, Case{7, 1, false, "3", false}, Case{7, 2, true, "2", false},
                        Case{25, 0, true, "4", false}, Case{9, 0, true, "3", false}}) {
    Show(c.kind, {}, {c.award}, 0, [&](ActivityIngXml_1&, ActivityIngXml_3& s) { s.isOpen = c.open; });
    engine::GameObject* button = Panel()->Find("ActivityStyle/Activity2/GetButton");
    EXPECT_EQ(Text(button, "Stare"), c.stare) << c.kind << " " << c.award;
    EXPECT_EQ(Mgr()->m_DicCardRedTipShow.count(0), c.tip ? 1u : 0u) << c.kind << " " << c.award;
    EXPECT_EQ(Shown(button, "Get"), c.award == 2);
  }
  // Kind 25 not reached: the tap leaves for the shop's month cards.
  Show(25, {}, {0});
  ASSERT_TRUE(Tap(Panel()->Find("ActivityStyle/Activity2/GetButton")));
  EXPECT_TRUE(QVUISystem::Instance()->m_isTopMonthCards);
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened(QVActivityIngMgr::kUIName));
}

}  // namespace

namespace {

TEST_F(ActivityPanelTest, RowTipsFollowEachKindsRuleOverTheFirstTenTiers) {
  struct Case {
    const char* what;
    int kind;
    std::function<void(ActivityIngXml_1&, ActivityIngXml_3&)> edit;
    bool tip, kind14Tip;
  };
  // The inner lambda captures by value because it outlives the helper: references to i and v would
  // dangle when the case is run.
  auto award = [](size_t i, int v) { return [=](ActivityIngXml_1&, ActivityIngXml_3& s) { s.XmlDate[i] = v; }; };
  // One exchange allowed and none taken, so the comparison of points with the price of 50 is all
  // that decides.
  auto exchange = [](int ext) {
    return [=](ActivityIngXml_1& r, ActivityIngXml_3& s) {
      r.XnlDate_17[0] = 50;
      s.maxTimes = {1};
      s.getTimes = {0};
      s.ext = ext;
    };
  };
  auto allDay = [](int limit, int got) {
    return [=](ActivityIngXml_1&, ActivityIngXml_3& s) {
      s.XmlDate[3] = 1;
      s.maxTimes = {0, 0, 0, limit};
      s.getTimes = {0, 0, 0, got};
      // The all-day rule is looked up through this id, so it has to name the activity under test.
      QVUISystem::Instance()->m_ActivityAllDayGetId = s.activityId;
    };
  };
  // Tiers are indexed from 0, so award(3, 1) is the fourth and award(10, 1) the eleventh, the
  // first one outside the ten that are looked at. For an exchange the row tip needs more points
  // than the price: 51 against 50 gives one, 50 does not.
  const std::vector<Case> cases = {
      {"a claimable fourth tier", 1, award(3, 1), true, false},
      {"only the eleventh tier", 1, award(10, 1), false, false},
      {"a closed activity", 1, [](ActivityIngXml_1&, ActivityIngXml_3& s) { s.XmlDate[0] = 1; s.isOpen = false; },
       false, false},
      {"repeat claims, kept apart", 14, award(0, 2), false, true},
      {"the loop recharge, with the others", 33, award(0, 1), true, false},
      {"points equal to the price", 39, exchange(50), false, false},
      {"points above the price", 39, exchange(51), true, false},
      {"all-day tier at its limit", 12, allDay(2, 2), false, false},
      {"all-day tier with one left", 12, allDay(2, 1), true, false},
  };
  for (const Case& c : cases) {
    // Undoes what an all-day case left behind, so that no case depends on the one before it.
    QVUISystem::Instance()->m_ActivityAllDayGetId = 0;
    ActivityIngXml_1 row;
    // A tip hangs on a row object, so the record borrows the id of a row that the open list really
    // has.
    row.activityId = kLadder;  // the first row of the open list
    row.activityType = c.kind;
    ActivityIngXml_3 state;
    state.activityId = kLadder;
    state.isOpen = true;
    c.edit(row, state);
    Mgr()->m_ActivityIngXml_1 = {{0, row}};
    Mgr()->m_ActivityIngXml_3 = {{0, state}};
    // Has to start from a clean slate: cases that expect no tip follow cases that got one, and a
    // tip left over would fail them.
    Mgr()->SetActivityRedTip();
    EXPECT_EQ(Mgr()->m_DicCardRedTipList.count(kLadder) == 1, c.tip) << c.what;
    EXPECT_EQ(Mgr()->m_DicCardRedTipListNew.count(kLadder) == 1, c.kind14Tip) << c.what;
  }
}

TEST_F(ActivityPanelTest, RepeatRewardExtrasShiftTheDropIcons) {
  struct Case {
    std::string extras;
    float firstDropX;
    const char* shown;
  };
  // Starting from -300, the first drop icon stands at -457 without extras, at -327 after one and
  // at -235 after two. Entries are split at ";" and need both parts around "_", so the lone "1" in
  // the third case is not counted and the layout is that of one extra.
  for (const Case& c : {Case{"", -300 - 157, nullptr}, Case{"1001_2", -300 - 27, "get1"},
                        Case{"1001_2;1", -300 - 27, "get1"}, Case{"1001_2;1002_3", -300 + 65, "get2"}}) {
    Show(14, {1}, {1}, 0, [&](ActivityIngXml_1& r, ActivityIngXml_3& s) {
      r.XnlDate_21[0] = c.extras;
      protocol::DropItems drops;
      drops.rewardItems.emplace_back().itemId = 100001;
      r.rewardDrops[0] = drops;
      s.maxTimes = {3};
    });
    engine::GameObject* pos = TierButton(0)->FindChild("Pos");
    engine::GameObject* drop = nullptr;
    // The drop icon is found by elimination; with one drop item in the record there is one such
    // child.
    for (engine::GameObject* child : pos->children())
      if (child->name() != "get1" && child->name() != "get2") drop = child;
    ASSERT_NE(drop, nullptr) << c.extras;
    EXPECT_FLOAT_EQ(drop->transform().localPosition.x, c.firstDropX) << c.extras;
    // The null test comes first, because building a std::string from a null pointer is undefined.
    for (const char* anchor : {"get1", "get2"})
      EXPECT_EQ(Shown(pos, anchor), c.shown && std::string(c.shown) == anchor) << c.extras << " " << anchor;
    EXPECT_EQ(Text(TierButton(0), "Stare"), "1");
    // The number left is the award count, 1, and not the limit less the times taken as for the
    // all-day tiers: no times taken are set here, and that sum would give 3.
    EXPECT_EQ(Text(TierButton(0), "Times/Tip1"), "Left 1/3");
  }
}

}  // namespace
