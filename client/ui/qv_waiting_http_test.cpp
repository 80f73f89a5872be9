// The waiting window driven by real requests of the HTTP manager.

#include "client/net/http_mgr.h"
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
    QVWaitingWindow::InstallHttpHooks();
    mgr = engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  }
  void TearDown() override {
    engine::Engine::Reset();  // stops the workers
    HttpMgr::SetHooks({});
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

}  // namespace
