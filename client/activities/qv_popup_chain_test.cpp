// The pop-ups after entering the city against the dev server on the virtual
// clock: the notices' pages, then the paid event, then the themed event,
// with the flag that holds the tutorials; the queue's rules; the pop-in on
// the real clock; and the chain again after logging out and in.
#include <gtest/gtest.h>

#include "client/startup/popups_test_support.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_macro.h"
#include "client/shop/qv_luck_wheel.h"
#include "client/core/qv_activity_screens.h"
#include "platform/engine/camera.h"
#include "platform/events/messenger.h"
#include "platform/engine/scheduler.h"

namespace {

using activities_test::HttpMgr;
using activities_test::PopupsTest;
using GO = engine::GameObject;

class PopupChainTest : public PopupsTest {
 protected:
  void LogInWithChain() {
    for (const char* p : {"page_tide", "page_ember", "page_frost"}) Picture(p);
    Picture("paid_banner");
    LogInWithPopups([](testkit::DevAccount& acc) {
      acc.popups.adverts = {Advert("page_tide", 1, 1), Advert("null", 1, 2), Advert("page_ember", 1, 3),
                            Advert("Null", 1, 4), Advert("", 1, 5), Advert("page_frost", 1, 6)};
      acc.popups.paidEvent = PaidEvent({{3000, 1}, {1000, 0}, {5000, 1}});
      acc.popups.themeEvent = ThemeEvent(2, {Creature(1001, 1), Creature(1002, 0)});
    });
  }
  static QVNoticesWindow* Notices() { return QVNoticesWindow::GetInstance(); }
  static QVNoticeItem* Page() { return Notices() ? Notices()->notice.Get() : nullptr; }
  static std::string PagePicture() {
    QVNoticeItem* page = Page();
    return page && page->m_noticeTexture ? page->m_noticeTexture->mainTexture : std::string("<none>");
  }
  // Taps the page's picture once it is the page on display.
  bool TapPage() {
    QVNoticeItem* page = Page();
    return page && Tap(page->m_noticeBtn.Get());
  }
  bool TapClose(int windowId) {
    if (!FramesUntil([&] { return TopId() == windowId && HttpMgr::m_self->PendingCount() == 0; })) return false;
    return Tap(Top()->gameObject()->Find("CloseBtn"));
  }
  // Adverts in server order, the paid event, the themed event, then the end.
  void RunChain() {
    QVNoticesWindow::Create();
    ASSERT_NE(Notices(), nullptr);
    EXPECT_TRUE(Flags()->IsShowActivePanel());
    for (const char* picture : {"page_tide", "page_ember", "page_frost"}) {
      ASSERT_TRUE(FramesUntil([] { return Page() != nullptr; }));
      EXPECT_NE(PagePicture().find(picture), std::string::npos) << PagePicture();
      ASSERT_TRUE(TapPage()) << picture;
      EXPECT_TRUE(Flags()->IsShowActivePanel());
    }
    ASSERT_TRUE(FramesUntil([] { return TopId() == static_cast<int>(QVWindowID::E_WINDOW_ID_FLICKER); }));
    EXPECT_EQ(Notices(), nullptr);
    EXPECT_TRUE(Flags()->IsShowActivePanel());
    ASSERT_TRUE(TapClose(static_cast<int>(QVWindowID::E_WINDOW_ID_FLICKER)));
    ASSERT_TRUE(FramesUntil([] { return TopId() == static_cast<int>(QVWindowID::E_WINDOW_ID_FLICKER_THEME_WINDOW); }))
        << TopId() << " " << Queue()->m_activityIdList.size() << quiet.Dump();
    EXPECT_TRUE(Flags()->IsShowActivePanel());
    ASSERT_TRUE(TapClose(static_cast<int>(QVWindowID::E_WINDOW_ID_FLICKER_THEME_WINDOW)));
    ASSERT_TRUE(FramesUntil([] { return TopId() == 0; }));
    EXPECT_FALSE(Flags()->IsShowActivePanel());
  }
};

TEST_F(PopupChainTest, AdvertsThenPaidThenThemedEventThenTheTutorialsGoOnAgainAfterRelogin) {
  LogInWithChain();
  EXPECT_EQ(QVNoticeWindowData::GetInstance()->m_noticeList.size(), 3u);  // "null", "Null" and "" dropped
  EXPECT_EQ(Queue()->m_activityIdList, (std::vector<int>{29, 34}));
  RunChain();
  EXPECT_TRUE(Flags()->m_isShowActive);

  // The city asks again only after a logout; the adverts come again with the login.
  QVClientEvents::RaiseSessionEnded();
  EXPECT_FALSE(Flags()->m_isShowActive);
  EXPECT_FALSE(QVNoticeWindowData::GetInstance()->IsExistNoctice());
  HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(1005));
  QVPlayer::sharedInstance()->SetLv(12);
  EXPECT_EQ(QVNoticeWindowData::GetInstance()->m_noticeList.size(), 3u);
  RunChain();
}

TEST_F(PopupChainTest, APagePopsInOnTheRealClockEvenWithTheGamePaused) {
  LogInWithChain();
  engine::Time::set_timeScale(0);
  QVNoticesWindow::Create();
  ASSERT_TRUE(FramesUntil([] { return Page() != nullptr; }));
  GO* node = Page()->m_camera.Get();
  ASSERT_NE(node, nullptr);
  const float start = engine::Time::realtimeSinceStartup();
  const float frame = 1.0f / 30;
  ASSERT_TRUE(FramesUntil([&] { return node->transform().localScale.x == 1.05f; }));
  const float grown = engine::Time::realtimeSinceStartup();
  EXPECT_GE(grown - start, 0.85f / 8 - 0.001f);
  EXPECT_LE(grown - start, 0.85f / 8 + 2 * frame);
  ASSERT_TRUE(FramesUntil([&] { return node->transform().localScale.x == 1.0f; }));
  const float settled = engine::Time::realtimeSinceStartup();
  EXPECT_GE(settled - grown, 0.05f - 0.001f);
  EXPECT_LE(settled - grown, 0.05f + 2 * frame);
  EXPECT_EQ(node->transform().localScale.z, 1.0f);
  engine::Time::set_timeScale(1);
}

// A missing picture costs its own page; a window with nothing of kind 1
// and a buy both end the window, and the chain goes on or waits for the shop.
TEST_F(PopupChainTest, PagesWithoutPictureOrOfOtherKindsDoNotHoldTheChain) {
  Picture("page_tide");
  Picture("page_frost");
  LogInWithPopups([](testkit::DevAccount& acc) {
    acc.popups.adverts = {Advert("page_lost", 1, 1), Advert("page_tide", 1, 2), Advert("sub/page_frost", 1, 3),
                          Advert("page_frost", 2, 4)};
  });
  QVNoticesWindow::Create();
  ASSERT_TRUE(FramesUntil([] { return Page() != nullptr; }));
  EXPECT_NE(PagePicture().find("page_tide"), std::string::npos);
  ASSERT_TRUE(TapPage());
  ASSERT_TRUE(FramesUntil([] { return Notices() == nullptr; }));
  EXPECT_FALSE(Flags()->IsShowActivePanel());

  // Only an event page (kind 2): nothing to show, the chain goes on at once.
  QVNoticeWindowData::GetInstance()->ReverNoticeList();
  QVNoticeWindowData::GetInstance()->SetNoticeList({Advert("page_frost", 2, 7)});
  Queue()->m_activityIdList = {31};
  QVNoticesWindow::Create();
  EXPECT_EQ(Notices(), nullptr);
  EXPECT_TRUE(Queue()->m_activityIdList.empty());
  EXPECT_FALSE(Flags()->IsShowActivePanel());
}

TEST_F(PopupChainTest, TheQueueKeepsThePaidEventByItsFirstTierAndTheThemedEventOnlyWithNoWindowOpen) {
  LogInWithPopups([](testkit::DevAccount&) {});
  struct Case {
    std::vector<int> accpay;
    std::vector<int> queued;
  } cases[] = {{{0, 2, 2}, {29}}, {{1, 0}, {29}}, {{2, 0, 0}, {}}, {{}, {}}};
  for (const Case& c : cases) {
    protocol::AccPaGetEventSC e;
    e.accpay = c.accpay;
    Queue()->m_activityIdList = {34};
    Queue()->SetActivityIdList(29, e);
    EXPECT_EQ(Queue()->m_activityIdList, c.queued) << c.accpay.size();
  }

  // The themed event's own reply: queued with the stack empty, not with a window open or the event over.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    acc.popups.themeEvent = ThemeEvent(1, {Creature(1001, 1)});
  });
  Queue()->m_activityIdList.clear();
  HttpMgr::HttpCmdRequest(7420, 0);
  ASSERT_TRUE(Replied(7420));
  EXPECT_EQ(Queue()->m_activityIdList, (std::vector<int>{34}));
  Queue()->m_activityIdList.clear();
  QVFlickerWin::s_eventInfo = std::make_shared<protocol::AccPaGetEventSC>(PaidEvent({{1000, 0}}));
  ASSERT_NE(QVFlickerWin::Create(), nullptr);
  HttpMgr::HttpCmdRequest(7420, 0);
  ASSERT_TRUE(Replied(7420));
  EXPECT_TRUE(Queue()->m_activityIdList.empty());
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_FLICKER);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.popups.themeEvent->isFinish = true; });
  HttpMgr::HttpCmdRequest(7420, 0);
  ASSERT_TRUE(Replied(7420));
  EXPECT_TRUE(Queue()->m_activityIdList.empty());

  // Kinds without a pop-up are passed over; the themed window opens.
  Flags()->m_isShowPanel = true;
  Queue()->m_activityIdList = {31, 33, 34};
  Queue()->OpenNextActivityPanel();
  EXPECT_TRUE(Queue()->m_activityIdList.empty());
  EXPECT_EQ(TopId(), static_cast<int>(QVWindowID::E_WINDOW_ID_FLICKER_THEME_WINDOW));
  EXPECT_TRUE(Flags()->IsShowActivePanel());
  // An empty queue only ends the chain.
  Queue()->OpenNextActivityPanel();
  EXPECT_FALSE(Flags()->IsShowActivePanel());
}

TEST_F(PopupChainTest, TheVipGiftTheWheelAndTheLimitedCreatureEachOpenTheirOwnPopUp) {
  LogInWithPopups([](testkit::DevAccount&) {});
  QVUISystem* ui = QVUISystem::Instance();
  Flags()->m_isShowPanel = true;

  Queue()->m_activityIdList = {28, 30};
  Queue()->OpenNextActivityPanel();
  EXPECT_TRUE(ui->IsOpened("QVShop")) << "the VIP gift opens the shop";
  EXPECT_FALSE(ui->IsOpened(QVluckWheelMgr::kUIName));
  EXPECT_EQ(Queue()->m_activityIdList, (std::vector<int>{30}));

  Queue()->OpenNextActivityPanel();
  EXPECT_TRUE(ui->IsOpened(QVluckWheelMgr::kUIName));
  EXPECT_TRUE(Queue()->m_activityIdList.empty());

  const size_t asked = Requests(7130);
  Queue()->m_activityIdList = {32};
  Queue()->OpenNextActivityPanel();
  ASSERT_TRUE(FramesUntil([&] { return Requests(7130) == asked + 1 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_TRUE(Queue()->m_activityIdList.empty());
  EXPECT_TRUE(Flags()->IsShowActivePanel()) << "the chain waits for the limited creature's window";
}

TEST_F(PopupChainTest, TheWheelTheQueueOpenedGoesOnWithTheChainWhenItCloses) {
  LogInWithPopups([](testkit::DevAccount&) {});
  QVluckWheelMgr* wheel = QVluckWheelMgr::Instance();
  ASSERT_NE(wheel, nullptr);
  Flags()->m_isShowPanel = true;
  Queue()->m_activityIdList = {31};
  wheel->m_fromActivityQueue = true;  // as the queue leaves it when it opens the wheel
  wheel->Close();
  EXPECT_TRUE(Queue()->m_activityIdList.empty());
  EXPECT_FALSE(Flags()->IsShowActivePanel());

  // Opened from the city, its close leaves the queue alone.
  Flags()->m_isShowPanel = true;
  Queue()->m_activityIdList = {31};
  wheel->Close();
  EXPECT_EQ(Queue()->m_activityIdList, (std::vector<int>{31}));
  EXPECT_TRUE(Flags()->IsShowActivePanel());
}

TEST_F(PopupChainTest, TheRechargePopupShowsThreeBannersAndHoldsTheTutorialsUntilTheLastCloses) {
  LogInWithPopups([](testkit::DevAccount&) {});
  auto held = [] { return QVTutorialMachine::OtherScreenShowing(); };
  QVActiveRechargeWindow* win = QVActiveRechargeWindow::Create();
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(Flags()->m_isShowActive);
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "ActivePanel" + std::to_string(i);
    GO* panel = win->m_activeNode->FindChild(name);
    ASSERT_NE(panel, nullptr) << name;
    ASSERT_TRUE(FramesUntil([&] { return panel->activeInHierarchy(); })) << name;
    EXPECT_EQ(panel->Find("Camera/ActiveTex")->GetComponent<uikit::UITexture>()->mainTexture,
              "Texture/FirstRecharge/active_bg" + std::to_string(i));
    EXPECT_TRUE(held());
    ASSERT_TRUE(Tap(panel->Find("Camera/CloseBtn"))) << name;
  }
  ASSERT_TRUE(FramesUntil([] { return QVActiveRechargeWindow::GetInstance() == nullptr; }));
  EXPECT_FALSE(held());
}

TEST_F(PopupChainTest, ABattleHidesTheNoticesAndABuyEndsThemForTheShop) {
  Picture("page_tide");
  LogInWithPopups([](testkit::DevAccount& acc) { acc.popups.adverts = {Advert("page_tide", 1, 1)}; });
  QVNoticesWindow::Create();
  ASSERT_NE(Page(), nullptr);
  // Only pages of kind 1 are shown, so the buy button needs a page told otherwise before it starts.
  Page()->m_noticeIdType = 3;
  ASSERT_TRUE(FramesUntil([] { return Page()->m_eventState->activeSelf(); }));
  auto* camera = Notices()->m_camera->GetComponent<engine::Camera>();
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);
  EXPECT_FALSE(camera->enabled());
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_TRUE(camera->enabled());

  // The month-card buy ends the pages and the window; the shop's close goes on.
  EXPECT_FALSE(Page()->m_unEventState->activeSelf());
  ASSERT_TRUE(Tap(Page()->m_buyBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return Notices() == nullptr; }));
  EXPECT_TRUE(QVUISystem::Instance()->m_isTopMonthCards);
  EXPECT_TRUE(Flags()->IsShowActivePanel());
  QVActivityScreens::Get().OpenNextActivityPanel();  // the shop's close
  EXPECT_FALSE(Flags()->IsShowActivePanel());
}

}  // namespace
