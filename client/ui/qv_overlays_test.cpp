// The overlay windows: query dialogs, toast, waiting and lock screens, rising
// notices, pop-in animation and bound parameters.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/core/qv_reply_routes.h"
#include "client/core/qv_window_services.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_ui_area.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/ui_test_support.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/fake_providers.h"

using ::testing::ElementsAre;

namespace {

// The texts set here are what the dialogs show where a test gives no title or button label of its
// own, so expectations such as "Notice" and "OK" come from this table. The window itself is looked
// up through m_self on each use, because it does not exist until the first question is shown.
class QueryTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Texts({{"TIP", "Notice"}, {"CONFIRM", "OK"}, {"CANCEL", "Back"}});
  }
  QVQueryWindow* Q() { return QVQueryWindow::m_self; }
  // Half a second takes a dialog past its opening. Before that its buttons ignore presses, so a
  // test that taps must call this first.
  static void Open() { engine::Engine::RunFor(0.5); }
  // Presses through the touch driver; the object that took the touch.
  static engine::GameObject* Tap(const engine::Handle<engine::GameObject>& go) { return uikit::Press(go.Get()); }
};

// Follows one dialog through opening, ready and closing. A press counts in the ready state alone,
// and it runs just the callback of the button pressed.
TEST_F(QueryTest, TheButtonsPressedCallTheirCallbacksOnceOpen) {
  std::vector<std::string> calls;
  QVQueryWindow::ShowQueryWindow("", "Sell it?", "", "", [&] { calls.push_back("confirm"); },
                                 [&] { calls.push_back("cancel"); });
  ASSERT_NE(Q(), nullptr);
  EXPECT_EQ(Q()->m_title->text(), "Notice");
  EXPECT_EQ(Q()->m_twoBtnRightLabel->text(), "OK");
  EXPECT_EQ(Q()->m_twoBtnLeftLabel->text(), "Back");
  EXPECT_FALSE(Q()->m_oneBtnGo->activeSelf());
  EXPECT_FALSE(Q()->m_CheckBoxGo->activeSelf());

  // A single frame leaves the opening still running, which is the state the next press needs.
  engine::Engine::RunFrame();
  // Calling the handler directly goes round the touch driver, so it is the window's own state that
  // has to refuse the press.
  Q()->BtnOnClickHandler(Q()->m_twoBtnRightGo.Get());  // still opening: ignored
  EXPECT_TRUE(calls.empty());

  Open();
  EXPECT_TRUE(Q()->canClick());
  EXPECT_EQ(Q()->m_camera->transform().localScale.x, 1.0f);
  // Press returns the object that took the touch. Comparing it with the button shows that nothing
  // else in the layout lies over it.
  EXPECT_EQ(Tap(Q()->m_twoBtnRightGo), Q()->m_twoBtnRightGo.Get());
  EXPECT_THAT(calls, ElementsAre("confirm"));
  Tap(Q()->m_twoBtnLeftGo);  // closing: ignored
  EXPECT_THAT(calls, ElementsAre("confirm"));
  // Time for the closing to finish. The window ends up inactive rather than destroyed, so it can
  // still be read through m_self and shown again.
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(Q()->gameObject()->activeSelf());

  // The second question brings its own title and labels. The call list is not cleared in between,
  // so it must read confirm, then cancel.
  QVQueryWindow::ShowQueryWindow("Title", "Leave?", "Yes", "No", [&] { calls.push_back("confirm"); },
                                 [&] { calls.push_back("cancel"); });
  Open();
  Tap(Q()->m_twoBtnLeftGo);
  EXPECT_THAT(calls, ElementsAre("confirm", "cancel"));
}

// With both closing flags set, the dialog has a single button and a check box. The two-button
// layout must then be off, and the confirm callback belongs to the single button.
TEST_F(QueryTest, OneButtonModeAndTheCheckBox) {
  std::vector<bool> checks;
  int confirms = 0;
  QVQueryWindow::ShowQueryWindow("T", "Don't show again?", "", "", "Skip next time", [&] { ++confirms; }, nullptr,
                                 [&](bool on) { checks.push_back(on); }, true, true);
  Open();
  EXPECT_TRUE(Q()->m_oneBtnGo->activeSelf());
  EXPECT_FALSE(Q()->m_twoBtnRightGo->activeSelf());
  EXPECT_EQ(Q()->m_oneBtnLabel->text(), "OK");
  EXPECT_EQ(Q()->m_checkBoxLabel->text(), "Skip next time");
  // Each tap flips the box and reports the new state: it starts off, so two taps give true, then
  // false. Neither tap closes the dialog, or the confirm press below would not count.
  Tap(Q()->m_CheckBoxGo);
  Tap(Q()->m_CheckBoxGo);
  EXPECT_THAT(checks, ElementsAre(true, false));
  Tap(Q()->m_oneBtnGo);
  EXPECT_EQ(confirms, 1);
}

// Three questions pass through one window: the second replaces the first while it is open, and the
// third is opened from inside the second's confirm callback. The first question's callback must
// never run.
TEST_F(QueryTest, ANewQuestionReplacesTheOpenOne) {
  std::vector<std::string> calls;
  QVQueryWindow::ShowQueryWindow("", "first", "", "", [&] { calls.push_back("first"); }, nullptr);
  Open();
  QVQueryWindow* first = Q();
  // The callback shows a new question while the window is still handling the press that answers
  // this one, so the closing of the old question and the opening of the new one meet on the same
  // instance.
  QVQueryWindow::ShowQueryWindow("", "second", "", "", [&] {
    calls.push_back("second");
    QVQueryWindow::ShowQueryWindow("", "third", "", "", [&] { calls.push_back("third"); }, nullptr);
  }, nullptr);
  EXPECT_EQ(Q(), first);  // one instance, reused
  // Replacing the question starts the opening again, so the window that was ready a moment ago
  // refuses presses once more.
  EXPECT_FALSE(Q()->canClick());
  Open();
  Tap(Q()->m_twoBtnRightGo);
  // This half second covers the opening of "third" and also any closing left over from "second". A
  // leftover closing would hide the window here.
  engine::Engine::RunFor(0.5);
  // The question opened from the callback stays on screen.
  EXPECT_TRUE(Q()->gameObject()->activeSelf());
  EXPECT_EQ(Q()->m_content->text(), "third");
  Tap(Q()->m_twoBtnRightGo);
  EXPECT_THAT(calls, ElementsAre("second", "third"));
}

// With the time scale at 0, scaled time stands still while real time runs on. A dialog timed by
// the scaled clock would never become clickable and could not be answered during a pause.
TEST_F(QueryTest, ItOpensAndClosesOnRealTimeWhileTheGameIsPaused) {
  engine::Time::set_timeScale(0);
  int confirms = 0;
  QVQueryWindow::ShowQueryWindow("", "Paused?", "", "", [&] { ++confirms; }, nullptr);
  Open();
  ASSERT_TRUE(Q()->canClick());
  Tap(Q()->m_twoBtnRightGo);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(confirms, 1);
  EXPECT_FALSE(Q()->gameObject()->activeSelf());
}

TEST_F(QueryTest, AForcedCloseDropsTheCancelAnswer) {
  int cancels = 0;
  QVQueryWindow::ShowQueryWindow("", "Match?", "", "", nullptr, [&] { ++cancels; });
  Open();
  // No frame runs between this call and the check below it, so the forced close has to hide the
  // window at once, without a closing animation.
  QVQueryWindow::HideWindowProc();
  EXPECT_FALSE(Q()->gameObject()->activeSelf());
  EXPECT_EQ(Q()->m_cancelCallback, nullptr);
  // Brings the window back without asking a new question. A cancel callback kept from before would
  // be reached by the tap below and raise the count to 1.
  QVQueryWindow::_Create();
  Open();
  Tap(Q()->m_twoBtnLeftGo);
  EXPECT_EQ(cancels, 0);
}

// Both dialogs are shown at the same time. If they shared an instance, the ordinary question would
// overwrite the text of the big one.
TEST_F(QueryTest, TheBigDialogIsASeparateInstance) {
  QVBigQueryWindow::ShowQueryWindow("", "Age notice", "", "", nullptr, nullptr, true);
  QVQueryWindow::ShowQueryWindow("", "Ordinary", "", "", nullptr, nullptr);
  ASSERT_NE(QVBigQueryWindow::m_self, nullptr);
  // The two pointers have different types, so both are converted to the common base before their
  // addresses are compared.
  EXPECT_NE(static_cast<QVQueryWindowBase*>(QVBigQueryWindow::m_self), static_cast<QVQueryWindowBase*>(Q()));
  EXPECT_EQ(QVBigQueryWindow::m_self->m_content->text(), "Age notice");
}

// The toast is tracked by two separate things: the panel's alpha, which the fade lowers, and the
// active flag, which drops once the toast is gone. T() is null until the first message has been
// shown.
class ToastTest : public UiTest {
 protected:
  QVPopupWindow* T() { return QVPopupWindow::m_self; }
  float Alpha() { return T()->m_panelRootCS->alpha; }
  bool Shown() { return T()->gameObject()->activeSelf(); }
};

TEST_F(ToastTest, ItStaysThenFadesOutOnTheVirtualClock) {
  QVPopupWindow::ShowPopupWindow("Not enough gold");
  ASSERT_NE(T(), nullptr);
  EXPECT_TRUE(uikit::ShowsText(T()->gameObject(), "Not enough gold"));
  // At 1.2 s the pop-in has settled at scale 1 and the fade has not begun, so the alpha is still
  // exactly 1.
  engine::Engine::RunFor(1.2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(T()->m_camera->transform().localScale.x, 1.0f);
  engine::Engine::RunFor(0.6);  // 1.8 s: half faded
  EXPECT_TRUE(Shown());
  // The fade moves in frame steps, so the value at 1.8 s is checked within 0.1 of one half instead
  // of exactly.
  EXPECT_NEAR(Alpha(), 0.5f, 0.1f);
  engine::Engine::RunFor(0.7);  // 2.5 s: gone
  EXPECT_FALSE(Shown());
  // Hiding puts the alpha back to 1, so the next message does not start out faded.
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(ToastTest, ANewMessageRestartsTheTiming) {
  QVPopupWindow::ShowPopupWindow("one");
  // By 2.0 s the first message is well into its fade. The full alpha right after the second call
  // therefore shows that the fade was reset along with the text.
  engine::Engine::RunFor(2.0);
  QVPopupWindow::ShowPopupWindow("two");
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(uikit::ShowsText(T()->gameObject(), "two"));
  // This is 4.0 s after "one" but 2.0 s after "two". On the first message's timing the toast would
  // have been gone by 2.5 s.
  engine::Engine::RunFor(2.0);
  EXPECT_TRUE(Shown());
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(Shown());
}

// Unlike the dialogs, the toast runs on scaled time: at scale 0 neither its stay nor its fade
// advances, however long the test runs. The explicit hide needs no time to pass.
TEST_F(ToastTest, AtTimeScaleZeroItStaysUntilHidden) {
  engine::Time::set_timeScale(0);
  QVPopupWindow::ShowPopupWindow("paused");
  engine::Engine::RunFor(10);
  EXPECT_TRUE(Shown());
  QVPopupWindow::HidePopupWindow();
  EXPECT_FALSE(Shown());
}

// Up() tells whether the window object is active, which is not the same as its content being
// visible: the window comes up at once and contentShown() turns true after a delay. The null check
// covers the time before the first wait creates the window.
class WaitingTest : public UiTest {
 protected:
  QVWaitingWindow* W() { return QVWaitingWindow::m_self; }
  bool Up() { return W() && W()->gameObject()->activeSelf(); }
};

TEST_F(WaitingTest, ContentAppearsAfterADelayAndAQuickReplyNeverShowsIt) {
  QVWaitingWindow::ShowWaitingWindow(0);
  ASSERT_TRUE(Up());
  EXPECT_FALSE(W()->contentShown());
  engine::Engine::RunFor(0.3);
  QVWaitingWindow::HideWaitingWindow();
  // The hide must also cancel the pending appearance. The extra second gives a delay that was
  // still running the chance to bring the content up.
  engine::Engine::RunFor(1);
  EXPECT_FALSE(W()->contentShown());

  QVWaitingWindow::ShowWaitingWindow(0);
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(W()->contentShown());
  engine::Engine::RunFor(100);
  EXPECT_TRUE(Up());  // 0: never hides by itself
  QVWaitingWindow::ShowWaitingWindow(0);  // again while up: the content comes back
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(W()->contentShown());
}

TEST_F(WaitingTest, ItHidesItselfAfterItsTimeAndTheCancelButtonCallsBack) {
  QVWaitingWindow::ShowWaitingWindow(10);
  // The window is checked on both sides of its 10 s limit: up at 9.5 s, down at 10.5 s.
  engine::Engine::RunFor(9.5);
  EXPECT_TRUE(Up());
  engine::Engine::RunFor(1);
  EXPECT_FALSE(Up());

  int cancels = 0;
  QVWaitingWindow::ShowWaitingWindow(0, [&] { ++cancels; });
  // The button is pressed after the delay in which the content appears.
  engine::Engine::RunFor(0.5);
  uikit::Press(W()->m_cancelBtn.Get());
  // Cancelling both reports to the caller and takes the window down, so the callback need not hide
  // it.
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(Up());
}

// Requests are counted, and the window stays up while the count is above zero. With two sent, the
// first finish leaves 1 and the window up, the second leaves 0 and hides it.
TEST_F(WaitingTest, TheRequestWaitsKeepItUpWhileAnyWaitingRequestIsOutstanding) {
  QVUiArea::Install();
  QVWindowServices& windows = QVWindowServices::Get();
  windows.WaitingRequestSent(0);
  windows.WaitingRequestSent(0);
  EXPECT_EQ(QVWaitingWindow::PendingRequests(), 2);
  windows.WaitingRequestDone();
  EXPECT_TRUE(Up());  // the second request is still running
  windows.WaitingRequestDone();
  EXPECT_FALSE(Up());
  windows.WaitingRequestDone();  // an extra finish does not go negative
  EXPECT_EQ(QVWaitingWindow::PendingRequests(), 0);
  // One new request must be enough to raise the window again. Had the extra finish left the count
  // at -1, this would bring it only to 0.
  windows.WaitingRequestSent(0);
  EXPECT_TRUE(Up());
  // Undoes the Install at the top of the test, so that later tests do not run with it.
  QVUiArea::Uninstall();
}

// The confirm callback is what makes the button a retry. Where no retry is allowed, the same
// dialog has an ordinary label and a null callback.
TEST_F(WaitingTest, AFailedRequestOffersARetryOnlyWhenAllowed) {
  Texts({{"NETWORK_CONNECT_FAILED", "Connection failed"}, {"PLEASE_TRY_AGAIN", "Retry"}, {"CONFIRM", "OK"}});
  QVWaitingWindow::OnWaitingRequestFailed(true);
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Connection failed");
  EXPECT_EQ(QVQueryWindow::m_self->m_oneBtnLabel->text(), "Retry");
  EXPECT_TRUE(QVQueryWindow::m_self->m_confirmCallback != nullptr);
  // The second failure reuses the dialog that still holds the retry callback, so showing it must
  // clear that callback as well as change the label.
  QVWaitingWindow::OnWaitingRequestFailed(false);
  EXPECT_EQ(QVQueryWindow::m_self->m_oneBtnLabel->text(), "OK");
  EXPECT_TRUE(QVQueryWindow::m_self->m_confirmCallback == nullptr);
}

// A new lock sets the remaining time instead of adding to it or keeping the longer of the two.
TEST_F(WaitingTest, ALaterLockReplacesTheRemainingTime) {
  auto locked = [] { return QVLockScreenWindow::m_self && QVLockScreenWindow::m_self->gameObject()->activeSelf(); };
  // A lock of zero seconds does not even create the window.
  QVLockScreenWindow::Create(0);
  EXPECT_EQ(QVLockScreenWindow::m_self, nullptr);
  QVLockScreenWindow::Create(5);
  engine::Engine::RunFor(1);
  // Four of the first five seconds are left at this point. The new lock cuts them to one, so the
  // screen is still locked 0.9 s later and free 1.1 s later.
  QVLockScreenWindow::Create(1);
  engine::Engine::RunFor(0.9);
  EXPECT_TRUE(locked());
  engine::Engine::RunFor(0.2);
  EXPECT_FALSE(locked());
  // Runs past the moment the first lock would have ended, to show that nothing of it remains to
  // bring the screen back.
  engine::Engine::RunFor(5);
  EXPECT_FALSE(locked());
  // A long lock can be ended early: Hide takes effect without any time passing.
  QVLockScreenWindow::Create(3600);
  QVLockScreenWindow::Hide();
  EXPECT_FALSE(locked());
}

// The server's notice list (5006) with loop counts as sent: the banner's
// queue holds at most its room, however many showings a notice asks for.
TEST_F(UiTest, TheBannersQueueStaysBoundedWhateverTheLoopCounts) {
  // Starts from an empty route table, so the marquee's own handlers answer the message. The reset
  // at the end keeps them out of later tests.
  QVReplyRoutes::Reset();
  QVMarqueeWindow::InstallReplyRoutes();
  struct Case {
    std::int32_t loops;
    size_t queued;  // after the notice, the earlier ones still waiting
  };
  // A count past the room stops the test before int's last is tried.
  const Case cases[] = {{3, 3}, {1000, QVMarqueeWindow::kMaxQueued}, {INT32_MAX, QVMarqueeWindow::kMaxQueued}};
  // The cases build on one another, because no frame runs between them and nothing leaves the
  // queue. The first notice puts 3 showings in, the second fills the rest of the room, and the
  // last meets a queue that is already full.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    protocol::GetNoticeSC notices;
    protocol::NoticeMsg& n = notices.noticeMsgs.emplace_back();
    n.msg = "Tidal festival";
    n.loopCount = c.loops;
    // The notice goes in as an encoded reply, so the test covers decoding and routing as well as
    // the queue's limit.
    QVReplyFrame frame;
    frame.msgType = 5006;
    frame.cmd = protocol::Encode(notices);
    ASSERT_TRUE(QVReplyRoutes::Run(5006, frame));
    ASSERT_NE(QVMarqueeWindow::GetInstance(), nullptr);
    ASSERT_EQ(QVMarqueeWindow::GetInstance()->m_marqueeContentList.size(), c.queued);
  }
  QVReplyRoutes::Reset();
}

// Tips leave the queue about 0.3 s apart, the first one after a full interval. That is why the
// list is empty at 0.25 s, holds one tip at 0.35 s and two at 0.65 s.
TEST_F(UiTest, RisingNoticesComeOneIntervalApartAndPushTheOlderOnesUp) {
  QVComeUpTipsWindow::AddTipContent(std::vector<std::string>{"1", "2", "3", "4", "5"});
  QVComeUpTipsWindow* w = QVComeUpTipsWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFor(0.25);
  EXPECT_TRUE(w->m_tipsList.empty());
  engine::Engine::RunFor(0.1);  // 0.35 s
  ASSERT_EQ(w->m_tipsList.size(), 1u);
  EXPECT_TRUE(uikit::ShowsText(w->m_tipsList[0].Get(), "1"));
  engine::Engine::RunFor(0.3);  // 0.65 s: the second pushes the first up
  ASSERT_EQ(w->m_tipsList.size(), 2u);
  engine::Engine::RunFor(0.15);  // 0.8 s: both rising, the older above
  // m_tipsList is ordered from oldest to newest, so index 0 is the tip that has been pushed up.
  const float older = w->m_tipsList[0]->transform().localPosition.y;
  const float newer = w->m_tipsList[1]->transform().localPosition.y;
  EXPECT_GT(newer, 0);
  // One tip's rise is at most 54. The older tip has been pushed once more, so its bound is twice
  // that, 108.
  EXPECT_LE(newer, 54);
  EXPECT_GT(older, newer);
  EXPECT_LE(older, 108);
  engine::Engine::RunFor(5);
  EXPECT_FALSE(w->gameObject()->activeSelf());  // hidden once the queue ran dry
  EXPECT_TRUE(w->m_tipsList.empty());
}

// Texts and item ids are paired by position: the first text goes with item 101 and its icon 55,
// the second with 202 and icon 66.
TEST_F(UiTest, ResourceNoticesPairTextsWithIcons) {
  std::map<int32_t, LocalDataProto::QVLocalItemInfo> items;
  for (auto [id, icon] : {std::pair{101, 55}, std::pair{202, 66}}) {
    items[id].m_id = id;
    items[id].m_type = 1;
    items[id].m_iconName = icon;
    items[id].m_qulity = 2;
  }
  testkit::FakeItemView itemView;
  itemView.itemInfo = [&](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
  };
  QVComeResourceWindow::AddTipContent(std::vector<std::string>{"Potion x2", "Ball x5"}, {101, 202});
  // Long enough for both tips to have come out and short enough for neither to have left, so the
  // list holds exactly two.
  engine::Engine::RunFor(1.2);
  QVComeResourceWindow* w = QVComeResourceWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->m_tipsList.size(), 2u);
  // Each tip shows its text beside the item's icon in a small slot.
  const std::pair<const char*, const char*> shown[] = {{"Potion x2", "55"}, {"Ball x5", "66"}};
  for (size_t i = 0; i < 2; ++i) {
    engine::GameObject* tip = w->m_tipsList[i].Get();
    EXPECT_TRUE(uikit::ShowsText(tip, shown[i].first));
    auto* slot = tip->GetComponentInChildren<QVUIItemReviewSlot>();
    ASSERT_NE(slot, nullptr) << shown[i].first;
    ASSERT_NE(slot->GetIconSprite(), nullptr);
    // The sprite's name is the record's icon number written as text.
    EXPECT_EQ(slot->GetIconSprite()->spriteName(), shown[i].second);
  }
}

TEST_F(UiTest, PopInAnimationSettlesAtOneAndCallsBackOnce) {
  engine::GameObject* go = engine::GameObject::Create("Reward");
  int done = 0;
  QVUIPopupAnimation::Create(go, [&] { ++done; });
  // No frame has run yet, so the start scale must have been applied during Create. Otherwise the
  // object could be drawn at full size first.
  EXPECT_EQ(go->transform().localScale.x, 0.2f);
  // Growing from 0.2 to 1.05 at 3 per second takes about 0.28 s, and settling back to 1 at 0.5 per
  // second takes 0.1 s, so one second covers both with room to spare.
  engine::Engine::RunFor(1);
  EXPECT_EQ(go->transform().localScale, engine::Vector3::one());
  EXPECT_EQ(done, 1);
}

TEST_F(UiTest, BoundParamsAndChildren) {
  engine::GameObject* go = engine::GameObject::Create("Row");
  QVParamsBinder::BindParams(go, {42, std::string("x")});
  // A second bind replaces the whole list instead of merging with it: index 0 becomes 7 and the
  // string at index 1 is gone.
  QVParamsBinder::BindParams(go, {7});
  EXPECT_EQ(QVParamsBinder::GetParam<int>(go, 0), 7);
  // A null object reads as the type's default, and binding to one, as below, does nothing. Callers
  // need no check of their own.
  EXPECT_EQ(QVParamsBinder::GetParam<int>(nullptr, 0), 0);
  EXPECT_EQ(QVParamsBinder::GetParam<int>(go, 3), 0);  // logged, not a crash
  QVParamsBinder::BindParams(nullptr, {1});

  // An object without children gives a count of 0 and an empty optional, not an optional holding
  // an empty list.
  EXPECT_EQ(QVCommon::DestroyAllChildren(go), 0);
  EXPECT_FALSE(QVCommon::GetChildArray(go));
  engine::GameObject::Create("a", go);
  engine::GameObject::Create("b", go);
  EXPECT_EQ(QVCommon::GetChildArray(go)->size(), 2u);
  EXPECT_EQ(QVCommon::DestroyAllChildren(go), 2);
}

// A drop record of (item id, amount) entries and an item view that serves it
// with a plain record for each of its items.
struct DropFixture {
  LocalDataProto::QVLocalItemDrop drop;
  std::map<int32_t, LocalDataProto::QVLocalItemInfo> items;
  testkit::FakeItemView itemView;
  DropFixture(int32_t dropId, std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    drop.m_dropId = dropId;
    for (auto [id, amount] : entries) {
      // An id that occurs twice gets two drop entries but shares one item record, since the
      // records are keyed by id.
      auto& e = drop.m_dropInfoList.emplace_back();
      e.m_itemId = id;
      e.m_amount = amount;
      items[id].m_id = id;
      items[id].m_type = 1;
      items[id].m_iconName = id;
      items[id].m_name = "item";
    }
    // Both functions capture this and hand out pointers into the fixture, so it must stay where it
    // was built and outlive the code that reads the records.
    itemView.dropInfo = [this](int32_t id) { return id == drop.m_dropId ? &drop : nullptr; };
    itemView.itemInfo = [this](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      auto it = items.find(id);
      return it == items.end() ? nullptr : &it->second;
    };
  }
};

TEST_F(UiTest, RewardItemsFillTheGridFromTheDropRecordAndReplaceWhatItHeld) {
  // Item 20001 is listed twice on purpose: the entries must stay separate slots in the record's
  // order, giving 3, 5, 7 and not a merged 10.
  DropFixture fixture(7001, {{20001, 3}, {40001, 5}, {20001, 7}});
  engine::GameObject* go = engine::GameObject::Create("Grid");
  auto* grid = go->AddComponent<uikit::UIGrid>();
  engine::GameObject::Create("old", go);

  QVCommon::CreateRewardItem(7001, grid, 0.8f, true);
  std::vector<int32_t> ids;
  for (engine::GameObject* child : go->children()) {
    auto* slot = child->GetComponent<QVUIItemReviewSlot>();
    ASSERT_NE(slot, nullptr) << child->name();
    // A slot without item data is recorded as -1, so it shows up as a mismatch in the list below
    // instead of crashing the test.
    ids.push_back(slot->m_itemData && slot->m_itemData->m_pbItem ? slot->m_itemData->m_pbItem->itemCount : -1);
    EXPECT_FLOAT_EQ(child->transform().localScale.x, 0.8f);
    if (slot->m_nameLabel) {
      EXPECT_FALSE(slot->m_nameLabel->enabled());
    }
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 5, 7}));
  QVCommon::CreateRewardItem(7001, grid, 1.0f, false);
  EXPECT_EQ(go->children().size(), 3u) << "a second fill replaces the slots";
  // The unknown drop is noticed before the old slots are cleared.
  QVCommon::CreateRewardItem(1, grid, 1.0f, false);
  EXPECT_EQ(go->children().size(), 3u) << "an unknown drop leaves the grid as it was";
}

// A reward row from a drop: type 0 centres the icons on the view, any other
// type starts half an icon right of it; each icon shows its amount.
TEST_F(UiTest, AwardViewsLayTheDropsIconsInARow) {
  DropFixture fixture(7002, {{20001, 3}, {40001, 5}, {20002, 7}});
  struct Case {
    int type;
    std::vector<float> xs;
  };
  // With icons 100 wide, type 0 starts at 100 * (0.5 - 3/2) = -100, and the other type starts at
  // 100 * 0.5 = 50. Later icons follow 100 apart in both.
  for (const Case& c : {Case{0, {-100, 0, 100}}, Case{1, {50, 150, 250}}}) {
    engine::GameObject* view = QVCommon::CreateAwardView(7002, 100, c.type);
    ASSERT_NE(view, nullptr);
    std::vector<float> xs;
    std::vector<std::string> amounts;
    for (engine::GameObject* icon : view->children()) {
      xs.push_back(icon->transform().localPosition.x);
      for (const char* n : {"3", "5", "7"})
        if (uikit::ShowsText(icon, n)) amounts.push_back(n);
    }
    EXPECT_EQ(xs, c.xs) << "type " << c.type;
    EXPECT_EQ(amounts, (std::vector<std::string>{"3", "5", "7"})) << "type " << c.type;
  }
  // An unknown drop still gives a view object, just one without icons, so callers get a non-null
  // result to place.
  EXPECT_TRUE(QVCommon::CreateAwardView(1, 100, 0)->children().empty());  // no such drop
}

// Greying a button's tree leaves the sprite named by the exclusion (its red
// dot) in colour; without one every sprite turns grey, and the reset restores all.
TEST_F(UiTest, GreyingAWidgetTreeSparesTheExcludedSprite) {
  engine::GameObject* atlasObject = engine::GameObject::Create("ButtonAtlas");
  auto* atlas = atlasObject->AddComponent<uikit::UIAtlas>();
  atlas->spriteList = {{"btn_claim", 0, 0, 120, 48}, {"dot", 0, 0, 20, 20}};
  engine::GameObject* button = engine::GameObject::Create("ClaimButton");
  auto* face = button->AddComponent<uikit::UISprite>();
  auto* dot = engine::GameObject::Create("RedPoint", button)->AddComponent<uikit::UISprite>();
  auto* icon = engine::GameObject::Create("Icon", button)->AddComponent<uikit::UISprite>();
  // The three widgets show the same sprite, so the name of the game object is the one thing that
  // can set the red dot apart.
  for (uikit::UISprite* s : {face, dot, icon}) {
    s->set_atlas(atlas);
    s->set_spriteName("btn_claim");
  }
  QVCommon::SetAllSpriteGray(button, "RedPoint");
  EXPECT_TRUE(face->isGray());
  EXPECT_TRUE(icon->isGray());
  EXPECT_FALSE(dot->isGray());
  // The reset runs without an exclusion, although the dot was never grey: resetting a sprite that
  // is in colour must do no harm.
  QVCommon::ResetAllSpriteGray(button, std::nullopt);
  EXPECT_FALSE(face->isGray());
  EXPECT_FALSE(icon->isGray());
  QVCommon::SetAllSpriteGray(button, std::nullopt);
  EXPECT_TRUE(dot->isGray());
}

}  // namespace
