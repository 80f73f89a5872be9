#include "client/net/http_worker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "testkit/loopback_http_server.h"
#include "testkit/poll.h"

namespace QVNetworkProtocol {
namespace {

using testkit::ScriptReply;

TEST(HttpInterface, PostFinishesWithTheReplyAndRetriesAfterAnError) {
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  int status = 500;
  server.OnAny([&status](const testkit::ReceivedRequest&) {
    ScriptReply r;
    r.httpStatus = status;
    r.raw = "body";
    return r;
  });
  HttpInterface req;
  req.Request(server.Url(), "frame", 2001);
  EXPECT_TRUE(req.m_isPost);
  EXPECT_EQ(req.msgId(), 2001);
  ASSERT_TRUE(testkit::PollUntil([&] { return req.CheckIfFinished(); }));
  EXPECT_EQ(req.httpState(), Http::E_HTTP_STATE_ERROR);

  status = 200;  // the server thread reads it only while handling the next request
  req.Retry();
  ASSERT_TRUE(testkit::PollUntil([&] { return req.CheckIfFinished(); }));
  EXPECT_EQ(req.httpState(), Http::E_HTTP_STATE_DOWNLOAD_FINISHED);
  EXPECT_EQ(req.httpData(), "body");
  ASSERT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(server.Requests()[1].rawBody, "frame");
}

TEST(HttpInterface, EmptyPostDataFetchesAndDestructionStopsASlowAttempt) {
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  server.OnAny([](const testkit::ReceivedRequest& r) {
    ScriptReply reply;
    if (r.path == "/slow") reply.delay = std::chrono::seconds(30);
    return reply;
  });
  HttpInterface get;
  get.Request(server.Url("/file"), "", 0);
  EXPECT_FALSE(get.m_isPost);
  EXPECT_EQ(get.msgId(), ToInt(ProtocolId::E_MAX));
  ASSERT_TRUE(testkit::PollUntil([&] { return get.CheckIfFinished(); }));
  EXPECT_EQ(server.Requests()[0].method, "GET");

  auto slow = std::make_unique<HttpInterface>();
  slow->Request(server.Url("/slow"), "x", 1);
  ASSERT_TRUE(server.WaitForRequests(2));
  const auto start = std::chrono::steady_clock::now();
  slow.reset();  // cancels and joins
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A request still out when the game closes, as one left to a manager that is
// never torn down: its worker is stopped and joined on the way out, before
// what it reports through goes (a thread left running or unjoined then races
// the process's teardown). The check runs as one of the last exit steps.
HttpInterface* g_leftOut = nullptr;

void ExitUnlessLeftOutEnded() {
  if (!g_leftOut || !g_leftOut->CheckIfFinished()) _exit(3);
}

TEST(HttpInterfaceDeathTest, ARequestStillOutAtExitEndsBeforeTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit(ExitUnlessLeftOutEnded);
        auto* server = new testkit::LoopbackHttpServer();  // still answering at exit
        if (!server->Start()) _exit(2);
        server->OnAny([](const testkit::ReceivedRequest&) {
          ScriptReply late;
          late.delay = std::chrono::seconds(30);
          return late;
        });
        g_leftOut = new HttpInterface();
        g_leftOut->Request(server->Url(), "frame", 2001);
        if (!server->WaitForRequests(1)) _exit(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace QVNetworkProtocol
