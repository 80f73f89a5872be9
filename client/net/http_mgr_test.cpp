/*
 * Runs the request manager against a real loopback server while each test steps the engine's
 * frames itself. Requests go in through static HttpMgr calls, workers talk to the server in the
 * background, and outcomes show up in later frames. The tests read them from the two broadcast
 * events recorded in `seen`, from the fake window services and from the list of given-up requests.
 * Engine, messenger, protocol, login state and settings are process-wide, so the fixture resets or
 * restores them around each test.
 */
#include "client/net/http_mgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

#include "client/core/qv_app_state.h"
#include "client/core/qv_macro.h"
#include "client/net/http_utils.h"
#include "client/net/net_settings.h"
#include "client/net/qv_request_failures.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"
#include "testkit/poll.h"

namespace QVNetworkProtocol {
namespace {

using testkit::ScriptFrame;
using testkit::ScriptReply;

class HttpMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVProtocol::Reset();
    // A copy, so that a test may shorten a timeout and TearDown can put the old value back.
    saved = Settings();
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    QVAppState::ResetAppStateForTests();
    // One recorder serves both events; each listener captures its own event by value, so a record
    // tells which broadcast it came from. A message without a body is recorded as an empty string.
    for (QVMacro ev : {QVMacro::CST_NETWORK_CMD_GLOBAL, QVMacro::CST_NETWORK_CMD}) {
      events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
          ev, &seen, [this, ev](const QVProtocol::RspMsgCntx& r) {
            seen.push_back({ev, static_cast<int32_t>(r.msgType), r.cmd.value_or(""), engine::Time::frameCount()});
          });
    }
    mgr = engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  }
  void TearDown() override {
    // Goes first, while the server and `seen` are still alive as members of the fixture.
    engine::Engine::Reset();  // destroys the manager, which stops its workers
    events::Messenger::Reset();
    QVAppState::ResetAppStateForTests();
    QVProtocol::Reset();
    Settings() = saved;
  }
  // Waits on the wall clock (no frames) until `n` pending requests are done.
  bool WaitFinished(size_t n) {
    // Since no frame runs here, finished requests pile up undelivered, which lets a test have
    // several ready before the manager looks at them.
    return testkit::PollUntil([&] { return mgr->FinishedCount() >= n; });
  }
  // The limit turns a reply that never arrives into a failed assertion instead of an endless wait.
  bool RunUntil(const std::function<bool()>& done) { return engine::Engine::RunUntil(done, 20.0); }

  struct Seen {
    QVMacro event;
    int32_t id;
    std::string body;
    // The engine's frame count at delivery, compared between records to tell same-frame from
    // next-frame delivery.
    int frame;
  };
  NetSettings saved;
  testkit::LoopbackHttpServer server;
  HttpMgr* mgr = nullptr;
  std::vector<Seen> seen;
  // The waits and failures of waiting requests as the window services get them.
  testkit::FakeWindowServices windows;
  // These two are references into `windows`, so they follow the fake's state without being copied
  // or refreshed.
  int& hidden = windows.requestsDone;
  std::vector<bool>& failures = windows.failures;
  // Logged in to the game: a failed waiting request may be sent again.
  bool& loggedIn = QVAppState::m_staHadLogined;
};

TEST_F(HttpMgrTest, ThreeFramesBroadcastGlobalThenNormalInOneFrame) {
  // Three frames times two events make six records. The last frame carries error code 3 and is
  // still broadcast with its body.
  server.On(10002, ScriptReply::Frames({ScriptFrame::Ok(10002, "a"), ScriptFrame::Ok(10002, "b"),
                                        ScriptFrame::Error(10002, 3, "c")}));
  HttpMgr::HttpCmdWaitingRequest(10002, 0);
  // Checked before a frame has run: the wait begins inside the request call itself.
  EXPECT_EQ(windows.requestWaits.size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 6; }));
  // The wait ends once per request, not once per frame of the reply.
  EXPECT_EQ(hidden, 1);
  const char* bodies[] = {"a", "a", "b", "b", "c", "c"};
  for (size_t i = 0; i < 6; ++i) {
    // Even records are the global event, odd ones the normal event: records 0 and 1 both carry
    // "a", records 2 and 3 "b".
    EXPECT_EQ(seen[i].event, i % 2 ? QVMacro::CST_NETWORK_CMD : QVMacro::CST_NETWORK_CMD_GLOBAL) << i;
    EXPECT_EQ(seen[i].body, bodies[i]) << i;
    EXPECT_EQ(seen[i].frame, seen[0].frame);
  }
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].path, "/game");
  EXPECT_EQ(reqs[0].session, Settings().defaultSessionId);
  // The length is given because the body holds a zero byte; built from the bare literal, the
  // string would stop after one byte.
  EXPECT_EQ(reqs[0].body, std::string("\x08\x00", 2));
}

TEST_F(HttpMgrTest, AtMostOneFinishedRequestPerFrameInListOrder) {
  server.On(2001, ScriptReply::Frames({ScriptFrame::Ok(2001, "first")}));
  server.On(2002, ScriptReply::Frames({ScriptFrame::Ok(2002, "second")}));
  HttpMgr::HttpCmdRequest(2001, 0);
  HttpMgr::HttpCmdRequest(2002, 0);
  // Both replies are in before the first frame, so the one-frame gap checked below comes from the
  // manager and not from network timing.
  ASSERT_TRUE(WaitFinished(2));
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 4; }));
  // Each request leaves two records, so 0 and 1 belong to the first request and 2 and 3 to the
  // second.
  EXPECT_EQ(seen[0].id, 2001);
  EXPECT_EQ(seen[2].id, 2002);
  EXPECT_EQ(seen[2].frame, seen[0].frame + 1);
  EXPECT_EQ(mgr->PendingCount(), 0u);
}

// With no request out the manager runs no frame of its own: beside a look
// at state each frame and a step every 0.1 s, only the steps' frames run. A
// request sent after that still arrives.
TEST_F(HttpMgrTest, NoFramesOfItsOwnWithNoRequestOutAndTheNextRequestStillArrives) {
  server.On(2001, ScriptReply::Frames({ScriptFrame::Ok(2001, "first")}));
  server.On(2002, ScriptReply::Frames({ScriptFrame::Ok(2002, "second")}));
  HttpMgr::HttpCmdRequest(2001, 0);
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
  int steps = 0;
  mgr->StartCoroutine([]() -> engine::Routine { co_await engine::PollUntil([] { return false; }); }());
  // The counter comes in as a parameter because the lambda is a temporary: a parameter is kept in
  // the coroutine's own frame, while a capture would be gone at the first resume.
  mgr->StartCoroutine([](int* n) -> engine::Routine {
    for (;;) {
      co_await engine::WaitForSeconds(0.1f);
      ++*n;
    }
  }(&steps));
  // Gets the two routines going before the count starts, so their first frame is not counted.
  engine::Engine::RunFrame();
  const std::uint64_t framesBefore = engine::Engine::Counters().frames;
  engine::Engine::RunFor(1.0);
  // The steps' frames and the one ending the second; a frame after each step too while the manager stepped.
  EXPECT_LE(engine::Engine::Counters().frames - framesBefore, static_cast<std::uint64_t>(steps) + 1);
  // The manager has been idle for a second by now, so this also shows that a new request wakes it.
  HttpMgr::HttpCmdRequest(2002, 0);
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 4; }));
  EXPECT_EQ(seen[2].id, 2002);
}

TEST_F(HttpMgrTest, SeventeenPendingDropOnlyRequestsWithoutTheWaitingWindow) {
  ScriptReply slow;
  slow.delay = std::chrono::seconds(30);  // cut short when the test ends
  server.On(2001, slow);
  // The seventeenth call still gets in with 16 pending. The next one meets 17 and is dropped,
  // while the same call with the waiting flag is taken and makes 18.
  for (int i = 0; i < 17; ++i) HttpMgr::HttpCmdRequest(2001, i);
  EXPECT_EQ(mgr->PendingCount(), 17u);
  HttpMgr::HttpCmdRequest(2001, 17);
  EXPECT_EQ(mgr->PendingCount(), 17u);
  HttpMgr::HttpCmdRequest(2001, 18, true);
  EXPECT_EQ(mgr->PendingCount(), 18u);
  HttpMgr::HttpCmdRequest("", 2001, 0, true);  // no URL: dropped
  EXPECT_EQ(mgr->PendingCount(), 18u);
  // The accepted requests all reach the server; none is merely listed as pending.
  EXPECT_TRUE(server.WaitForRequests(18));
}

TEST_F(HttpMgrTest, FailedWaitingRequestOffersRetryOnlyAfterLogin) {
  engine::LogCapture log;
  int status = 500;
  server.OnAny([&status](const testkit::ReceivedRequest& r) {
    ScriptReply reply = ScriptReply::Frames({ScriptFrame::Ok(r.id, "ok")});
    reply.httpStatus = status;
    return reply;
  });
  HttpMgr::HttpCmdWaitingRequest(2001, 0);
  ASSERT_TRUE(RunUntil([&] { return failures.size() == 1; }));
  // The recorded flag says whether a retry is offered: false here, as the login state was reset in
  // SetUp.
  EXPECT_FALSE(failures[0]);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Http.HttpState.E_HTTP_STATE_ERROR"));
  EXPECT_TRUE(seen.empty());

  loggedIn = true;
  HttpMgr::HttpCmdWaitingRequest(2001, 0);
  ASSERT_TRUE(RunUntil([&] { return failures.size() == 2; }));
  EXPECT_TRUE(failures[1]);

  status = 200;  // read by the server thread only while it handles the retry
  HttpMgr::TryAgain();
  // The retry is pending as soon as the call returns, before a frame runs.
  EXPECT_EQ(mgr->PendingCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[0].body, "ok");
  // Two failed attempts and the retry. The retry opens and closes a wait like a fresh request,
  // hence three of each below.
  EXPECT_EQ(server.RequestCount(), 3u);
  EXPECT_EQ(windows.requestWaits.size(), 3u);
  EXPECT_EQ(hidden, 3);
}

// Only the latest waiting request can be sent again: any other failed one is
// announced as given up, at once, or when a newer waiting request replaces it.
TEST_F(HttpMgrTest, FailedRequestsThatWillNotBeSentAgainAreAnnounced) {
  loggedIn = true;
  server.OnAny([](const testkit::ReceivedRequest& r) {
    ScriptReply reply = ScriptReply::Frames({ScriptFrame::Ok(r.id, "ok")});
    reply.httpStatus = r.id == 2002 ? 200 : 500;
    return reply;
  });
  std::vector<int32_t> givenUp;
  // Registers under its own address and leaves in the destructor, so a failed ASSERT that returns
  // early cannot leave a listener holding a reference to the dead vector.
  struct Listening {
    explicit Listening(std::vector<int32_t>& out) {
      QVRequestFailures::Add(this, [&out](int32_t id) { out.push_back(id); });
    }
    ~Listening() { QVRequestFailures::Remove(this); }
  } listening{givenUp};
  // Both go out before a frame runs, so 2002 is already the latest waiting request when the
  // failure of 2001 is handled.
  HttpMgr::HttpCmdWaitingRequest(2001, 0);
  HttpMgr::HttpCmdWaitingRequest(2002, 0);
  ASSERT_TRUE(RunUntil([&] { return mgr->PendingCount() == 0; }));
  EXPECT_EQ(failures, std::vector<bool>{false});  // no retry: it would send 2002
  EXPECT_EQ(givenUp, std::vector<int32_t>{2001});

  HttpMgr::HttpCmdWaitingRequest(2003, 0);
  ASSERT_TRUE(RunUntil([&] { return mgr->PendingCount() == 0; }));
  EXPECT_EQ(failures, (std::vector<bool>{false, true}));
  EXPECT_EQ(givenUp, std::vector<int32_t>{2001});  // held for the retry
  // Checked without running a frame: replacing the held 2003 announces it within the call.
  HttpMgr::HttpCmdWaitingRequest(2002, 0);
  EXPECT_EQ(givenUp, (std::vector<int32_t>{2001, 2003}));

  // Sent without the waiting window, so its failure is announced at once rather than held for a
  // retry.
  HttpMgr::HttpCmdRequest(2004, 0);
  ASSERT_TRUE(RunUntil([&] { return givenUp.size() == 3; }));
  EXPECT_EQ(givenUp.back(), 2004);
  // 2001, 2002, 2003, 2002 again and 2004: nothing was resent behind the test's back.
  EXPECT_EQ(server.RequestCount(), 5u);
}

TEST_F(HttpMgrTest, OnlyASuccessStatusIsAReply) {
  engine::LogCapture log;
  loggedIn = true;
  // Atomic because the test changes it between rounds while the server's thread reads it.
  std::atomic<int> status{0};
  server.OnAny([&status](const testkit::ReceivedRequest&) {
    ScriptReply reply;
    reply.httpStatus = status.load();
    reply.raw = "<html>Sign in to the guest network</html>";  // a captive portal's page
    return reply;
  });
  for (int s : {302, 500}) {
    SCOPED_TRACE(s);
    status = s;
    // Failures add up over the rounds, so each round waits for one more than it found.
    const size_t before = failures.size();
    HttpMgr::HttpCmdWaitingRequest(2001, 0);
    ASSERT_TRUE(RunUntil([&] { return failures.size() == before + 1; }));
    EXPECT_TRUE(failures.back());  // the failure window offers the retry
    EXPECT_TRUE(log.Contains("HTTP status " + std::to_string(s))) << log.Dump();
  }
  EXPECT_TRUE(seen.empty());
}

TEST_F(HttpMgrTest, DeadServerAndTimeOutEndInTheErrorState) {
  engine::LogCapture log;
  ScriptReply slow;
  slow.delay = std::chrono::seconds(30);
  server.On(2001, slow);
  // The total limit of 200 ms runs out long before the 30 s delay does.
  Settings().httpTotalTimeoutMs = 200;
  HttpMgr::HttpCmdWaitingRequest(2001, 0);
  ASSERT_TRUE(RunUntil([&] { return failures.size() == 1; }));

  // Started and stopped just to get a URL at which nothing listens any more.
  testkit::LoopbackHttpServer dead;
  ASSERT_TRUE(dead.Start());
  const std::string url = dead.Url();
  dead.Stop();
  HttpMgr::HttpCmdRequest(url, 2001, 0, true);
  ASSERT_TRUE(RunUntil([&] { return failures.size() == 2; }));
  EXPECT_TRUE(seen.empty());
}

TEST_F(HttpMgrTest, RawRequestsHandTheBytesToTheCallback) {
  server.OnAny([](const testkit::ReceivedRequest&) {
    ScriptReply r;
    r.raw = "raw bytes";
    return r;
  });
  std::string got;
  // No post data makes this a GET. The reply goes to the callback as it came, without being split
  // into frames or broadcast.
  HttpMgr::HttpRequest(server.Url("/list"), [&](HttpInterface& r) { got = r.httpData(); }, false);
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, "raw bytes");
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST_F(HttpMgrTest, AFormPostHandsTheReplyBodyToItsCallback) {
  server.OnAny([](const testkit::ReceivedRequest&) {
    ScriptReply r;
    r.raw = "ok=1";
    return r;
  });
  std::string got;
  EXPECT_TRUE(HttpUtils::Post(server.Url("/form"), HttpUtils::Urlencode(std::map<std::string, std::string>{
                                                       {"name", "Old Bell"}}),
                              [&](const std::string& reply) { got = reply; }));
  // The form post goes through the same manager, so its callback needs frames to run as well.
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, "ok=1");
  EXPECT_TRUE(windows.requestWaits.empty());  // no waiting window
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "POST");
  EXPECT_EQ(server.Requests()[0].rawBody, "name=Old+Bell");
}

}  // namespace
}  // namespace QVNetworkProtocol
