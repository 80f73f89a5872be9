/*
 * Drives the bug-report window with simulated taps and checks both what reaches a loopback HTTP
 * server and what the player sees afterwards. The fixture starts the server, points HttpMgr at it
 * and builds the window root, so a tap on submit runs the whole path from the input field to the
 * request body and back to the popup. Tests that expect a request script its reply before they
 * open the window. FinishRequests then waits for the network side and runs one frame before the
 * results are checked.
 */
#include "client/ui/qv_bug_submit_panel.h"

#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/ui_test_support.h"
#include "generated/protocol/messages.h"
#include "testkit/loopback_http_server.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using testkit::ScriptFrame;
using testkit::ScriptReply;

class BugSubmitPanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    QVNetworkProtocol::QVProtocol::Reset();
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    http = engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    stack = MakeWindowRoot();
    // Fixed texts for the two notices, so the tests compare the popup with short known strings
    // instead of the real wording.
    Texts({{"PLESSE_INPUT_BUG", "type a bug"}, {"SUBMIT_BUG_SUCCESS", "thanks"}});
  }
  void TearDown() override {
    // The engine goes down before the protocol state is reset, so no worker is still running when
    // that state is cleared.
    engine::Engine::Reset();  // stops the workers
    QVNetworkProtocol::QVProtocol::Reset();
    UiTest::TearDown();
  }

  QVBugSubmitPanel* Open() {
    QVBugSubmitPanel* w = QVBugSubmitPanel::Create();
    EXPECT_TRUE(w);
    // The frame gives the new window its Start before a test reads its controls. A null window is
    // returned as it is, so the tests assert on it first.
    engine::Engine::RunFrame();
    return w;
  }
  // Lets the manager finish `count` requests in all.
  void FinishRequests(size_t count) {
    ASSERT_TRUE(testkit::PollUntil([&] { return http->FinishedCount() >= count; }));
    engine::Engine::RunFrame();
  }
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : "";
  }

  testkit::LoopbackHttpServer server;
  HttpMgr* http = nullptr;
  QVUIWindowMgr* stack = nullptr;
};

TEST_F(BugSubmitPanelTest, SubmitSendsTheTypedTextAndClearsItOnSuccess) {
  server.On(6201, ScriptReply::Frames({ScriptFrame::Ok(6201)}));
  QVBugSubmitPanel* w = Open();
  ASSERT_TRUE(w && w->m_submitBtn && w->m_bugFeedbackInput);
  EXPECT_TRUE(stack->_IsExist(int(QVWindowID::E_WINDOW_ID_BUGPANEL)));
  EXPECT_EQ(stack->GetTop(), w);
  EXPECT_FLOAT_EQ(w->gameObject()->transform().localPosition.y, -20.0f);

  // Empty: a notice and no request.
  EXPECT_EQ(uikit::Press(w->m_submitBtn.Get()), w->m_submitBtn.Get());
  EXPECT_EQ(Popup(), "type a bug");
  // Nothing is pending right after the press, which proves that no request was queued without
  // waiting for the server.
  EXPECT_EQ(http->PendingCount(), 0u);

  engine::GameObject* input = w->m_bugFeedbackInput->gameObject();
  // Press returns the object that took the tap, so equality shows that no other widget lies over
  // the input.
  EXPECT_EQ(uikit::Press(input), input);
  EXPECT_TRUE(w->m_bugFeedbackInput->isSelected());
  w->m_bugFeedbackInput->Insert("[ff0000]crash in the arena ");
  // Shown back as typed, not read as markup.
  ASSERT_TRUE(w->m_bugFeedbackInput->label);
  // Only the opening bracket is escaped, as "[[]", and only in the label. The field's value stays
  // as typed, which the check of the request body below relies on.
  EXPECT_EQ(w->m_bugFeedbackInput->label->text(), "[[]ff0000]crash in the arena ");

  uikit::Press(w->m_submitBtn.Get());
  FinishRequests(1);
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].id, 6201);
  protocol::SendBugMsgCS req;
  ASSERT_TRUE(protocol::Decode(reqs[0].body, req));
  EXPECT_EQ(req.bugStr, "[ff0000]crash in the arena ");  // untrimmed

  EXPECT_EQ(w->m_bugFeedbackInput->value(), "");
  EXPECT_EQ(Popup(), "thanks");
  EXPECT_EQ(stack->GetTop(), w);  // still open

  // After the success the field is empty, so this press takes the empty-text path and the server's
  // count stays at 1.
  uikit::Press(w->m_submitBtn.Get());
  EXPECT_EQ(Popup(), "type a bug");
  EXPECT_EQ(http->PendingCount(), 0u);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(BugSubmitPanelTest, FailureKeepsTheTextAndOtherRepliesAreIgnored) {
  protocol::ErrSC err;
  err.msg = "slow down";
  // The error text travels in the frame's body as an encoded ErrSC, and the popup has to show
  // exactly that text.
  server.On(6201, ScriptReply::Frames({ScriptFrame::Error(6201, 3, protocol::Encode(err))}));
  QVBugSubmitPanel* w = Open();
  ASSERT_TRUE(w && w->m_bugFeedbackInput);
  w->m_bugFeedbackInput->Insert("   ");  // spaces only are sent
  uikit::Press(w->m_submitBtn.Get());
  FinishRequests(1);
  ASSERT_EQ(server.RequestCount(), 1u);
  protocol::SendBugMsgCS req;
  ASSERT_TRUE(protocol::Decode(server.Requests()[0].body, req));
  EXPECT_EQ(req.bugStr, "   ");
  EXPECT_EQ(Popup(), "slow down");
  EXPECT_EQ(w->m_bugFeedbackInput->value(), "   ");

  // Another message's success leaves the window alone.
  QVBugSubmitPanel::RspMsgCntx other;
  // The window shares this broadcast with replies to other messages and has to tell them apart by
  // msgType; the kept spaces and the unchanged popup show that it does.
  other.msgType = ProtocolId::E_SETTING_PUSH_MSG_6001;
  events::Messenger::Broadcast<QVBugSubmitPanel::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, other);
  EXPECT_EQ(w->m_bugFeedbackInput->value(), "   ");
  EXPECT_EQ(Popup(), "slow down");
}

TEST_F(BugSubmitPanelTest, CancelAndCoverCloseTheWindowThroughTheStack) {
  for (bool cover : {false, true}) {
    SCOPED_TRACE(cover ? "cover" : "cancel");
    QVBugSubmitPanel* w = Open();
    ASSERT_TRUE(w && w->m_cancelBtn && w->m_coverBg);
    // The handle turns false once the object is destroyed, while w would dangle. The stack lets go
    // of the window at once, but the object itself needs the frame below to go.
    engine::Handle<engine::GameObject> root(w->gameObject());
    if (cover) {
      // The cover is hit beside the panel (600 wide; submit sits 120 right of the centre).
      const auto centre = uikit::TouchDriver::ScreenPointOf(w->m_coverBg.Get());
      const auto submit = uikit::TouchDriver::ScreenPointOf(w->m_submitBtn.Get());
      // Screen distance per layout unit: if submit lies 60 pixels right of the centre, unit is 0.5
      // and the tap lands 250 pixels out, past the panel's half width of 300 units, or 150 pixels.
      const float unit = (submit.x - centre.x) / 120.0f;
      EXPECT_EQ(uikit::TouchDriver::Tap({centre.x + 500 * unit, centre.y}), w->m_coverBg.Get());
    } else {
      EXPECT_EQ(uikit::Press(w->m_cancelBtn.Get()), w->m_cancelBtn.Get());
    }
    EXPECT_TRUE(stack->IsEmpty());
    engine::Engine::RunFrame();
    EXPECT_FALSE(root);
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(BugSubmitPanelTest, WithoutAStackNothingIsLeftBehind) {
  engine::Destroy(stack->gameObject());
  engine::Engine::RunFrame();
  ASSERT_EQ(QVUIWindowMgr::SharedInstance(), nullptr);
  EXPECT_EQ(QVBugSubmitPanel::Create(), nullptr);
  // Lets a deferred destruction finish, so that the search finds only a window that was really
  // left behind.
  engine::Engine::RunFrame();
  EXPECT_TRUE(engine::FindObjectsOfType<QVBugSubmitPanel>(true).empty());
}

}  // namespace
