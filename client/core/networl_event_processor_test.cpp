/*
 * Checks the handler table from outside: frames go into Process, and the tests compare its answer,
 * the recorded calls, the popups and the captured log. Record registers a handler that notes what
 * it received and gives a fixed answer, so claimed and unclaimed replies can be played side by
 * side. Ok and Failed build frames with encoded bodies, which exercises the decoding as well. The
 * last test puts the table inside a controller and feeds it through the messenger instead of
 * direct calls.
 */
#include "client/core/networl_event_processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/qv_controller.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "testkit/fake_providers.h"

namespace {

// Shaped like the game connection's reply frame.
struct Frame {
  int32_t msgType = 0;
  uint8_t code = 0;
  std::optional<std::string> cmd;
};

using Reply = protocol::SetSceneVisiblePlayersCS;  // any record with a field

Frame Ok(int32_t id, int n) {
  Reply r;
  r.n = n;
  return {id, 0, protocol::Encode(r)};
}

Frame Failed(int32_t id, const std::string& text) {
  protocol::ErrSC err;
  err.msg = text;
  // The 7 is arbitrary: the table only tells zero from non-zero.
  return {id, 7, protocol::Encode(err)};
}

class HandlerTableTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }

  // Registers a handler under `id` that records what it got and answers `claim`.
  void Record(int32_t id, bool claim) {
    table.AddEvent<Reply>(id, [this, claim](const Frame& rsp, Reply* reply) {
      // A null reply is stored as an empty n, which keeps a failed frame apart from a decoded 0.
      calls.push_back({rsp.msgType, reply ? std::optional<int>(reply->n) : std::nullopt});
      return claim;
    });
  }

  struct Call {
    int32_t id;
    std::optional<int> n;  // empty: no reply
  };
  NetworlEventProcessor<Frame> table;
  std::vector<Call> calls;
  testkit::FakeWindowServices windows;
  std::vector<std::string>& popups = windows.popups;
};

TEST_F(HandlerTableTest, UnregisteredIdIsIgnoredWhateverItsCode) {
  Record(8001, true);
  // The lookup fails before Process reads the code, so even the failed frame's text must not pop
  // up.
  for (const Frame& f : {Ok(8002, 1), Failed(8002, "busy")}) {
    EXPECT_FALSE(table.Process(f));
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(popups.empty());
}

TEST_F(HandlerTableTest, FailedReplyPopsUpUnlessTheHandlerClaimsIt) {
  Record(8001, false);
  Record(8002, true);

  // A false answer with a non-zero code makes Process decode the ErrSC body and show its text; the
  // true answer for 8002 returns before that step.
  EXPECT_FALSE(table.Process(Failed(8001, "not enough gold")));
  EXPECT_TRUE(table.Process(Failed(8002, "quiet")));

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].n.has_value());  // a failed frame gives no reply
  EXPECT_FALSE(calls[1].n.has_value());
  EXPECT_EQ(popups, std::vector<std::string>{"not enough gold"});
}

TEST_F(HandlerTableTest, SuccessDecodesTheBodyAndEmptyBodyGivesDefaults) {
  Record(8001, true);
  EXPECT_TRUE(table.Process(Ok(8001, 12)));
  // Decode returns early for an absent and for an empty body, so the handler still gets a reply
  // object, with n at 0.
  EXPECT_TRUE(table.Process(Frame{8001, 0, std::nullopt}));
  EXPECT_TRUE(table.Process(Frame{8001, 0, std::string()}));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].n, 12);
  EXPECT_EQ(calls[1].n, 0);
  EXPECT_EQ(calls[2].n, 0);
}

TEST_F(HandlerTableTest, ErrorsInDecodingOrInTheHandlerAreLoggedAndSwallowed) {
  table.AddEvent<Reply>(8001, [](const Frame&, Reply*) -> bool { throw std::runtime_error("boom"); });
  Record(8002, true);
  engine::LogCapture log;

  EXPECT_FALSE(table.Process(Ok(8001, 1)));
  // Decoding throws before the handler runs, so Process logs the id and nothing is recorded in
  // calls.
  EXPECT_FALSE(table.Process(Frame{8002, 0, std::string("\x0a\xff", 2)}));  // cut short

  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "8002"));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(popups.empty());  // the replies themselves had succeeded
}

TEST_F(HandlerTableTest, OneHandlerUnderTwoIdsAndTheFirstRegistrationStays) {
  NetworlEventProcessor<Frame>::Func<Reply> h = [this](const Frame& rsp, Reply* reply) {
    // Dereferences reply unchecked, which holds here because only successful frames reach this
    // handler.
    calls.push_back({rsp.msgType, reply->n});
    return true;
  };
  EXPECT_TRUE(table.AddEvent<Reply>(8001, h));
  // AddEvent takes the handler by value, so each id owns a copy and removing 8003 later leaves
  // 8001 in place.
  EXPECT_TRUE(table.AddEvent<Reply>(8003, h));
  engine::LogCapture log;
  EXPECT_FALSE(table.AddEvent<Reply>(8001, [](const Frame&, Reply*) { return false; }));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "8001"));

  table.RemoveEvent(9999);  // nothing registered: nothing changes
  EXPECT_TRUE(table.Process(Ok(8001, 1)));
  EXPECT_TRUE(table.Process(Ok(8003, 3)));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].id, 8003);

  table.RemoveEvent(8003);
  EXPECT_FALSE(table.Process(Ok(8003, 3)));
}

TEST_F(HandlerTableTest, UnclaimedFailureWithoutErrorBodyShowsAnEmptyText) {
  Record(8001, false);
  // Without a body ErrorText yields an empty string, yet the popup is still requested.
  EXPECT_FALSE(table.Process(Frame{8001, 2, std::nullopt}));
  EXPECT_EQ(popups, std::vector<std::string>{""});
}

// ---- controller ----

struct FakeView {};

class FakeController : public QVController<FakeView, FakeController, Frame> {
 public:
  FakeController() {
    processor().AddEvent<Reply>(8001, [this](const Frame&, Reply* r) {
      if (r) got.push_back(r->n);
      // False for a null reply leaves the failure to the table, which then shows the error text.
      return r != nullptr;
    });
    events::Messenger::AddListener(QVMacro::CST_NETWORK_CMD, this, &FakeController::OnReply);
  }
  ~FakeController() override { events::Messenger::RemoveListener(QVMacro::CST_NETWORK_CMD, this, &FakeController::OnReply); }
  void OnReply(const Frame& f) { NetworkProc(f); }
  bool Open() override { return true; }
  bool Close() override { return true; }
  bool ResetView() override { return true; }
  // Clears the results only; the handler added in the constructor stays in the table.
  bool Reset() override {
    got.clear();
    return true;
  }
  std::vector<int> got;
};

TEST_F(HandlerTableTest, ControllerSeesBroadcastRepliesAndKeepsItsTableAcrossReset) {
  events::Messenger::Reset();
  auto c = FakeController::GetInstance();
  events::Messenger::Broadcast<Frame>(QVMacro::CST_NETWORK_CMD, Ok(8001, 4));
  events::Messenger::Broadcast<Frame>(QVMacro::CST_NETWORK_CMD, Failed(8001, "no"));
  EXPECT_EQ(c->got, std::vector<int>{4});
  EXPECT_EQ(popups, std::vector<std::string>{"no"});

  c->Reset();
  events::Messenger::Broadcast<Frame>(QVMacro::CST_NETWORK_CMD, Ok(8001, 5));
  EXPECT_EQ(c->got, std::vector<int>{5});
  EXPECT_EQ(c->view(), nullptr);
  c->Release();
  events::Messenger::Reset();
}

}  // namespace
