#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "testkit/loopback_http_server.h"

namespace http {
namespace {

using testkit::ReceivedRequest;
using testkit::ScriptReply;

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }
  testkit::LoopbackHttpServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, PostsBytesAndReturnsTheBody) {
  server.OnAny([](const ReceivedRequest&) {
    ScriptReply r;
    r.raw = std::string("\x00\x01reply", 7);
    return r;
  });
  const std::string data("\x03" "abc\x00\x00\x03\xE9\xFF", 9);
  HttpResult r = client.Post(server.Url("/cmd"), data);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, std::string("\x00\x01reply", 7));
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].path, "/cmd");
  EXPECT_EQ(reqs[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(reqs[0].rawBody, data);

  HttpResult get = client.Get(server.Url("/file"));
  ASSERT_TRUE(get.ok) << get.error;
  EXPECT_EQ(server.Requests().back().method, "GET");
}

TEST_F(HttpClientTest, FailuresEndInTheErrorState) {
  int status = 0;
  server.OnAny([&status](const ReceivedRequest&) {
    ScriptReply r;
    r.httpStatus = status;
    r.raw = "server error page";
    return r;
  });
  for (int s : {301, 302, 304, 400, 404, 500, 503}) {
    status = s;
    HttpResult r = client.Post(server.Url(), "x");
    EXPECT_FALSE(r.ok) << s;
    EXPECT_EQ(r.status, s);
    EXPECT_TRUE(r.body.empty());
  }

  server.OnAny([](const ReceivedRequest&) {
    ScriptReply r;
    r.drop = true;
    return r;
  });
  EXPECT_FALSE(client.Post(server.Url(), "x").ok);

  const std::string deadUrl = server.Url();
  server.Stop();
  HttpResult refused = client.Post(deadUrl, "x");
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpClientTest, TotalTimeOutAndCancelEndTheTransfer) {
  // The timed-out request may never reach the server on a loaded machine, so
  // the cancelled one is told apart by its path.
  // Shared: the handler may still run after the test body has returned.
  auto cancelIn = std::make_shared<std::promise<void>>();
  auto seen = std::make_shared<std::atomic<bool>>(false);
  std::future<void> cancelSeen = cancelIn->get_future();
  server.OnAny([cancelIn, seen](const ReceivedRequest& req) {
    if (req.path == "/cancel" && !seen->exchange(true)) cancelIn->set_value();
    ScriptReply r;
    r.delay = std::chrono::seconds(30);  // cut short when the server stops
    return r;
  });
  HttpOptions quick;
  quick.totalTimeoutMs = 150;
  const auto start = std::chrono::steady_clock::now();
  HttpResult r = client.Post(server.Url(), "x", quick);
  EXPECT_FALSE(r.ok);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  HttpClient other;
  std::thread worker([&] { r = other.Post(server.Url("/cancel"), "x"); });
  const bool inFlight = cancelSeen.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  other.Cancel();
  worker.join();
  ASSERT_TRUE(inFlight);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "cancelled");
}

TEST_F(HttpClientTest, OversizedReplyIsRefused) {
  server.OnAny([](const ReceivedRequest&) {
    ScriptReply r;
    r.raw = std::string(10000, 'z');
    return r;
  });
  HttpOptions small;
  small.maxBodyBytes = 1000;
  HttpResult r = client.Post(server.Url(), "x", small);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.empty());
}

TEST(HttpClientTls, HttpsToAPlainPeerFails) {
  // A plain HTTP peer cannot pass a TLS handshake; nothing falls back to http.
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  HttpClient client;
  HttpResult r = client.Post("https://127.0.0.1:" + std::to_string(server.port()) + "/", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
}  // namespace http
