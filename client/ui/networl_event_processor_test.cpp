/*
 * Feeds hand-built frames to a table of reply handlers and checks what the handlers received,
 * whether the reply counted as claimed and which toast text came up. Step calls Process directly,
 * so the fixture's own table never has to listen; the controller test uses Broadcast instead,
 * which reaches the listening table of a controller. Record fills calls and Look fills popups, for
 * the tests to compare afterwards.
 */
#include "client/ui/networl_event_processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_controller.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/ui_test_support.h"
#include "platform/engine/log.h"

namespace {

using Frame = NetworlEventProcessor::Frame;
using QVNetworkProtocol::ProtocolId;
using Reply = protocol::SetSceneVisiblePlayersCS;  // any record with a field

Frame Make(int32_t id, uint8_t code, std::optional<std::string> body) {
  return Frame{static_cast<ProtocolId>(id), code, 0, std::move(body)};
}

Frame Ok(int32_t id, int n) {
  Reply r;
  r.n = n;
  return Make(id, 0, protocol::Encode(r));
}

// The code 7 matters only as a nonzero value: it makes the frame a refusal, so the handler gets
// nullptr and the body serves as the toast's error text.
Frame Failed(int32_t id, const std::string& text) {
  protocol::ErrSC err;
  err.msg = text;
  return Make(id, 7, protocol::Encode(err));
}

class HandlerTableTest : public UiTest {
 protected:

  // Registers a handler under `id` that records what it got and answers `claim`.
  void Record(int32_t id, bool claim) {
    // The value is copied out of the reply because the pointer leads to a local of
    // Processer::Action and dies when the handler returns.
    table.AddEvent<Reply>(id, [this, claim](const Frame& rsp, Reply* reply) {
      calls.push_back({QVNetworkProtocol::ToInt(rsp.msgType), reply ? std::optional<int>(reply->n) : std::nullopt});
      return claim;
    });
  }

  struct Call {
    int32_t id;
    std::optional<int> n;  // empty: no reply
  };
  // Hands a frame to the table, then notes the toast it showed, if any.
  bool Step(const Frame& frame) {
    const bool claimed = table.Process(frame);
    Look();
    return claimed;
  }
  // A reply frame as a finished request raises it.
  void Broadcast(const Frame& frame) {
    QVNetworkProtocol::HttpMgr::RaiseReply(frame);
    engine::Engine::RunFrame();
    Look();
  }
  // What the player reads on a toast that shows; it goes again.
  void Look() {
    // Hiding the toast after reading it keeps the next look from noting the same text twice; an
    // inactive toast counts as none.
    QVPopupWindow* toast = QVPopupWindow::m_self;
    if (!toast || !toast->gameObject()->activeSelf()) return;
    popups.push_back(toast->m_contentLabel ? toast->m_contentLabel->plainText() : "?");
    QVPopupWindow::HidePopupWindow();
  }
  NetworlEventProcessor table{"HandlerTableTest"};
  std::vector<Call> calls;
  std::vector<std::string> popups;
};

TEST_F(HandlerTableTest, UnregisteredIdIsIgnoredWhateverItsCode) {
  Record(8001, true);
  // Process stops at HasEvent for an unknown id, so even the refused frame shows no toast.
  for (const Frame& f : {Ok(8002, 1), Failed(8002, "busy")}) {
    EXPECT_FALSE(Step(f));
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(popups.empty());
}

TEST_F(HandlerTableTest, FailedReplyPopsUpUnlessTheHandlerClaimsIt) {
  Record(8001, false);
  Record(8002, true);

  EXPECT_FALSE(Step(Failed(8001, "not enough gold")));
  EXPECT_TRUE(Step(Failed(8002, "quiet")));

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].n.has_value());  // a failed frame gives no reply
  EXPECT_FALSE(calls[1].n.has_value());
  EXPECT_EQ(popups, std::vector<std::string>{"not enough gold"});
}

TEST_F(HandlerTableTest, SuccessDecodesTheBodyAndEmptyBodyGivesDefaults) {
  Record(8001, true);
  EXPECT_TRUE(Step(Ok(8001, 12)));
  // With code 0, a missing body and an empty one both leave the value-initialized reply, so n
  // reads 0 and the handler still gets a non-null pointer.
  EXPECT_TRUE(Step(Make(8001, 0, std::nullopt)));
  EXPECT_TRUE(Step(Make(8001, 0, std::string())));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].n, 12);
  EXPECT_EQ(calls[1].n, 0);
  EXPECT_EQ(calls[2].n, 0);
}

TEST_F(HandlerTableTest, ErrorsInDecodingOrInTheHandlerAreLoggedAndSwallowed) {
  table.AddEvent<Reply>(8001, [](const Frame&, Reply*) -> bool { throw std::runtime_error("boom"); });
  Record(8002, true);
  engine::LogCapture log;

  // Handle catches the exception and logs its text; the claim stays false, and code 0 means no
  // toast.
  EXPECT_FALSE(Step(Ok(8001, 1)));
  // Here Decode logs the id and Action throws before the handler is called, which is why calls
  // stays empty although 8002 has a recording handler.
  EXPECT_FALSE(Step(Make(8002, 0, std::string("\x0a\xff", 2))));  // cut short

  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "8002"));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(popups.empty());  // the replies themselves had succeeded
}

TEST_F(HandlerTableTest, OneHandlerUnderTwoIdsAndTheFirstRegistrationStays) {
  NetworlEventProcessor::Func<Reply> h = [this](const Frame& rsp, Reply* reply) {
    // The reply is used without a null check, which holds because this test sends only frames with
    // code 0.
    calls.push_back({QVNetworkProtocol::ToInt(rsp.msgType), reply->n});
    return true;
  };
  EXPECT_TRUE(table.AddEvent<Reply>(8001, h));
  EXPECT_TRUE(table.AddEvent<Reply>(8003, h));
  engine::LogCapture log;
  // The rejected handler would answer false, so the claimed Step on 8001 further down shows that
  // the first one still runs.
  EXPECT_FALSE(table.AddEvent<Reply>(8001, [](const Frame&, Reply*) { return false; }));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "8001"));

  table.RemoveEvent(9999);  // nothing registered: nothing changes
  EXPECT_TRUE(Step(Ok(8001, 1)));
  EXPECT_TRUE(Step(Ok(8003, 3)));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].id, 8003);

  table.RemoveEvent(8003);
  EXPECT_FALSE(Step(Ok(8003, 3)));
}

TEST_F(HandlerTableTest, TheServersTextShowsAsGivenNotAsMarkup) {
  Record(8001, false);
  EXPECT_FALSE(Step(Failed(8001, "[ff0000]all yours")));
  EXPECT_EQ(popups, std::vector<std::string>{"[ff0000]all yours"});
}

// An empty text is still a toast: popups holds one empty string here, where a claimed refusal
// would leave it without entries.
TEST_F(HandlerTableTest, UnclaimedFailureWithoutErrorBodyShowsAnEmptyText) {
  Record(8001, false);
  EXPECT_FALSE(Step(Make(8001, 2, std::nullopt)));
  EXPECT_EQ(popups, std::vector<std::string>{""});
}

// ---- controller ----

struct FakeView {};

class FakeController : public QVController<FakeView, FakeController> {
 public:
  FakeController() {
    // A refusal answers false, so the shared toast shows the server's text and got stays
    // unchanged.
    processor().AddEvent<Reply>(8001, [this](const Frame&, Reply* r) {
      if (r) got.push_back(r->n);
      return r != nullptr;
    });
    processor().Listen();
  }
  bool Open() override { return true; }
  bool Close() override { return true; }
  bool ResetView() override { return true; }
  bool Reset() override {
    // Only the collected values go; the handler registered in the constructor stays, so a
    // broadcast after Reset still arrives.
    got.clear();
    return true;
  }
  std::vector<int> got;
};

// 4 is recorded and the refusal "no" goes to the toast; Reset empties got, so 5 stands alone
// afterwards. The frame with 6 comes after the controller's end and adds no toast.
TEST_F(HandlerTableTest, ControllerSeesBroadcastRepliesAndKeepsItsTableAcrossReset) {
  auto c = FakeController::GetInstance();
  Broadcast(Ok(8001, 4));
  Broadcast(Failed(8001, "no"));
  EXPECT_EQ(c->got, std::vector<int>{4});
  EXPECT_EQ(popups, std::vector<std::string>{"no"});

  c->Reset();
  Broadcast(Ok(8001, 5));
  EXPECT_EQ(c->got, std::vector<int>{5});
  EXPECT_EQ(c->view(), nullptr);
  c->Release();
  c.reset();
  Broadcast(Ok(8001, 6));  // the controller is gone: its table stopped with it
  EXPECT_EQ(popups.size(), 1u);
}

}  // namespace
