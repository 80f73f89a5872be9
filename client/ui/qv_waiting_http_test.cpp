// The waiting window driven by real requests of the HTTP manager.

#include <chrono>

#include "client/net/http_mgr.h"
#include "client/net/net_settings.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_area.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/ui_test_support.h"
#include "testkit/loopback_http_server.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using testkit::ScriptFrame;
using testkit::ScriptReply;

class WaitingHttpTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    QVNetworkProtocol::QVProtocol::Reset();
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    QVUiArea::Install();
    mgr = engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  }
  void TearDown() override {
    engine::Engine::Reset();  // stops the workers
    QVUiArea::Uninstall();
    QVNetworkProtocol::QVProtocol::Reset();
    UiTest::TearDown();
  }
  bool Up() { return QVWaitingWindow::m_self && QVWaitingWindow::m_self->gameObject()->activeSelf(); }

  testkit::LoopbackHttpServer server;
  HttpMgr* mgr = nullptr;
};

TEST_F(WaitingHttpTest, TheWindowStaysUpUntilTheLastWaitingRequestIsDone) {
  server.On(2001, ScriptReply::Frames({ScriptFrame::Ok(2001, "a")}));
  server.On(2002, ScriptReply::Frames({ScriptFrame::Ok(2002, "b")}));
  HttpMgr::HttpCmdRequest(2001, 0, true);
  HttpMgr::HttpCmdRequest(2002, 0, true);
  EXPECT_TRUE(Up());
  // Both replies are in before any frame runs; the manager finishes one per frame.
  ASSERT_TRUE(testkit::PollUntil([&] { return mgr->FinishedCount() >= 2; }));
  engine::Engine::RunFrame();
  EXPECT_EQ(mgr->PendingCount(), 1u);
  EXPECT_TRUE(Up());
  engine::Engine::RunFrame();
  EXPECT_EQ(mgr->PendingCount(), 0u);
  EXPECT_FALSE(Up());
}

// A server that takes the request and never answers: the request times out
// on the wall clock, and the frames waiting for it keep real time to the
// wall, so the player sees the failure once the time-out's real seconds are
// over, not before.
TEST_F(WaitingHttpTest, AServerThatNeverAnswersEndsInTheFailureWindowAfterTheTimeOutsRealSeconds) {
  Texts({{"NETWORK_CONNECT_FAILED", "Connection failed"}, {"PLEASE_TRY_AGAIN", "Retry"}, {"CONFIRM", "OK"}});
  ScriptReply silent;
  silent.delay = std::chrono::hours(1);  // ended by the server's stop
  server.On(2001, silent);
  const QVNetworkProtocol::NetSettings saved = QVNetworkProtocol::Settings();
  QVNetworkProtocol::Settings().httpTotalTimeoutMs = 300;
  auto failed = [] { return QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeInHierarchy(); };

  const auto wall0 = std::chrono::steady_clock::now();
  const double real0 = engine::Time::realtimeSinceStartupAsDouble();
  HttpMgr::HttpCmdWaitingRequest(2001, 0);
  EXPECT_TRUE(Up());
  const bool shown = engine::Engine::RunUntil(failed, 20);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double real = engine::Time::realtimeSinceStartupAsDouble() - real0;
  QVNetworkProtocol::Settings() = saved;
  ASSERT_TRUE(shown);
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Connection failed");
  EXPECT_FALSE(Up());
  EXPECT_GE(real, 0.3);
  EXPECT_LE(real, wall + 0.25 + 1.0 / 30 + 1e-3);  // the clock kept to the wall
  EXPECT_EQ(mgr->PendingCount(), 0u);
}

}  // namespace
