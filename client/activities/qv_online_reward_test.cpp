// Online-time gifts against the dev server on the virtual clock: the city's
// gift button counting down and glowing, the gift window paging through the
// tiers and claiming the current one, the end of the day's chain, and the
// review mode.
#include <gtest/gtest.h>

#include "client/activities/qv_online_reward.h"
#include "client/startup/signin_pass_test_support.h"
#include "client/app/qv_app_manager.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/scheduler.h"
#include "testkit/fake_providers.h"

namespace {

using activities_test::HttpMgr;
using activities_test::SignInPassTest;

class OnlineGiftTest : public SignInPassTest {
 protected:
  void TearDown() override {
    QVAppManager::SetForApCheck(false);
    SignInPassTest::TearDown();
  }
  // Logs in with the current gift `tier` (0-based) and its seconds left.
  void LogInWithGift(size_t tier, int seconds) {
    LogInAt(12, [&](testkit::DevAccount& acc) {
      acc.signInPass.giftCurrent = tier;
      acc.signInPass.giftSecondsLeft = seconds;
      acc.signInPass.giftSecondsOf = {{2, 50}, {3, 70}};
    });
  }
  // The button as the city screen builds it; its first frame asks for the gift.
  QVOnLineRewardBtn* MakeButton(bool waitForState = true) {
    engine::GameObject* go = qvui::InstantiateAsset("CityLayout/OnLineRewardBtn", "test");
    if (!go) return nullptr;
    const size_t from = seen.size();
    auto* button = go->AddComponent<QVOnLineRewardBtn>();
    if (waitForState && !RepliedSince(from, {6305})) return nullptr;
    return button;
  }
  static std::string Label(engine::GameObject* root, std::string_view path) { return Text(root, path); }
  static QVOnLineRewardWindow* Win() {
    QVOnLineRewardBtn* b = QVOnLineRewardBtn::Instance();
    return b ? b->Window() : nullptr;
  }
  static engine::GameObject* WinGo() { return Win() ? Win()->gameObject() : nullptr; }
  static bool ClaimOpen() {
    auto* collider = WinGo() ? WinGo()->Find("ReceiveBtn")->GetComponent<uikit::BoxCollider>() : nullptr;
    return collider && collider->enabled();
  }
};

TEST_F(OnlineGiftTest, TheCountDownShowsHoursMinutesSecondsAndTurnsClaimableWithinASecondOfZero) {
  LogInWithGift(0, 3725);
  QVOnLineRewardBtn* button = MakeButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), "01:02:05");
  EXPECT_FALSE(button->effGo->activeSelf());

  // A new state with nothing left: zero shows, then the glow within a second,
  // in the open window too.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.signInPass.giftSecondsLeft = 0; });
  const size_t from = seen.size();
  HttpMgr::HttpCmdRequest(6305, 0);
  ASSERT_TRUE(RepliedSince(from, {6305}));
  // Counted from when the button took the state, which may be a frame or
  // more before the wait for the reply ends.
  const float at = button->LastRealTime();
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), "00:00:00");
  ASSERT_TRUE(Tap(button->gameObject()));
  ASSERT_NE(WinGo(), nullptr);
  EXPECT_EQ(Label(WinGo(), "ReceiveBtn/Label"), "Collect");
  // One second of zero, and the frame that sees it run out.
  constexpr float kSecondAndAFrame = 1.05f;
  // Both run out on the same look: a second look would count its own frame.
  ASSERT_TRUE(FramesUntil([&] { return button->effGo->activeSelf() && ClaimOpen(); }));
  EXPECT_LE(engine::Time::realtimeSinceStartup() - at, kSecondAndAFrame);
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), "Collect");
  EXPECT_EQ(Label(WinGo(), "ReceiveBtn/Label"), "Collect");
}

TEST_F(OnlineGiftTest, PagingShowsLaterTiersAsNotYetAndNeverGoesBeforeTheCurrentTier) {
  LogInWithGift(0, 100);
  QVOnLineRewardBtn* button = MakeButton();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Tap(button->gameObject()));
  ASSERT_NE(Win(), nullptr);
  EXPECT_EQ(Label(WinGo(), "ReceiveBtn/Label"), "Later");
  EXPECT_FALSE(ClaimOpen());
  EXPECT_EQ(WinGo()->Find("RewardGrid")->children().size(), 2u) << "the tier's drop has two entries";

  struct Step {
    const char* arrow;
    int page;
    const char* claim;
    bool countDown;
  };
  const Step steps[] = {
      {"LeftBtn", 0, "Later", true},     // nothing before the current tier
      {"RightBtn", 1, "Not yet", false},
      {"RightBtn", 2, "Not yet", false},
      {"RightBtn", 2, "Not yet", false},  // the last tier
      {"LeftBtn", 1, "Not yet", false},
      {"LeftBtn", 0, "Later", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.arrow) + " to " + std::to_string(s.page));
    ASSERT_TRUE(Tap(WinGo()->Find(s.arrow)));
    EXPECT_EQ(Win()->m_CurrentPage, s.page);
    EXPECT_EQ(Label(WinGo(), "ReceiveBtn/Label"), s.claim);
    EXPECT_EQ(WinGo()->Find("CountDownLabel")->activeSelf(), s.countDown);
    EXPECT_EQ(WinGo()->Find("TipsLabel")->activeSelf(), !s.countDown);
    EXPECT_FALSE(ClaimOpen());
  }
}

TEST_F(OnlineGiftTest, AClaimMovesToTheNextTierAndTheLastOneClosesTheWindowAndTheButton) {
  LogInWithGift(1, 0);
  QVOnLineRewardBtn* button = MakeButton();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Tap(button->gameObject()));
  ASSERT_NE(Win(), nullptr);
  EXPECT_EQ(Win()->m_Page, 1);
  ASSERT_TRUE(FramesUntil([] { return ClaimOpen(); }));
  ASSERT_TRUE(Tap(WinGo()->Find("ReceiveBtn")));
  EXPECT_FALSE(ClaimOpen()) << "one claim until the reply";
  ASSERT_TRUE(Replied(6306));
  ASSERT_NE(Win(), nullptr);
  EXPECT_EQ(Win()->m_Page, 2);
  EXPECT_EQ(button->RemainingTime(), 70);
  EXPECT_FALSE(button->effGo->activeSelf());
  EXPECT_EQ(Label(WinGo(), "ReceiveBtn/Label"), "Later");

  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.signInPass.giftSecondsLeft = 0; });
  const size_t from = seen.size();
  HttpMgr::HttpCmdRequest(6305, 0);
  ASSERT_TRUE(RepliedSince(from, {6305}));
  ASSERT_TRUE(FramesUntil([] { return ClaimOpen(); }));
  ASSERT_TRUE(Tap(WinGo()->Find("ReceiveBtn")));
  ASSERT_TRUE(Replied(6306));
  EXPECT_EQ(Popup(), "Every gift of today is collected.");
  EXPECT_FALSE(button->gameObject()->activeSelf());
  ASSERT_TRUE(FramesUntil([] { return WinGo() == nullptr; }));
  EXPECT_EQ(Requests(6306), 2u);
}

TEST_F(OnlineGiftTest, AClaimReplyWithoutTheNextStateAsksForTheCurrentGiftAgain) {
  LogInWithGift(0, 0);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.signInPass.giftOmitNext = true; });
  QVOnLineRewardBtn* button = MakeButton();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Tap(button->gameObject()));
  ASSERT_TRUE(FramesUntil([] { return ClaimOpen(); }));
  const size_t from = seen.size();
  ASSERT_TRUE(Tap(WinGo()->Find("ReceiveBtn")));
  ASSERT_TRUE(RepliedSince(from, {6306, 6305}));
  EXPECT_EQ(Requests(6305), 2u);
  EXPECT_EQ(button->m_CurrentOnlineInfo->progress, 2);
  EXPECT_EQ(button->RemainingTime(), 50);
}

TEST_F(OnlineGiftTest, TheButtonHidesItselfWhenTheDayIsOverOrInReviewMode) {
  LogInWithGift(0, 30);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.signInPass.giftOverToday = true; });
  QVOnLineRewardBtn* over = MakeButton();
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->gameObject()->activeSelf());

  testkit::FakePlatformView platform;
  platform.resNeedSwitch = true;
  QVAppManager::SetForApCheck(true);
  QVOnLineRewardBtn* review = MakeButton(false);
  ASSERT_NE(review, nullptr);
  EXPECT_FALSE(review->gameObject()->activeSelf());
  engine::Engine::RunFor(2);
  EXPECT_EQ(Requests(6305), 1u);
  // Before any state, a tap opens nothing.
  review->OpenOnlineRewardWindow(review->gameObject());
  EXPECT_EQ(review->Window(), nullptr);
}

}  // namespace
