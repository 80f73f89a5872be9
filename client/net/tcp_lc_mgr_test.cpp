/*
 * Runs the real-time channel's component against a loopback server and checks what it broadcasts
 * on the main thread. Listeners on both messenger events append to one list, with the frame each
 * message came in, so pairing, order and pacing are all read from that list. Network threads fill
 * the client's receive queue while engine frames empty it; tests that care about pacing or order
 * therefore wait for the queue to fill before they run the first frame.
 */
#include "client/net/tcp_lc_mgr.h"

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "testkit/loopback_battle_server.h"
#include "testkit/poll.h"

namespace QVNetworkProtocol {
namespace {

using testkit::ScriptFrame;

// Message id by which the tests recognise the lost-link notice. No scripted server frame here uses
// it, so an entry with this id came from the client itself.
constexpr int32_t kLost = 444444;

// The login's body: the token as field 1.
std::string LoginBody(const std::string& token) {
  // 0x0A is the protobuf tag (1 << 3) | 2: field 1, length-delimited. "T0K" gives 0A 03 followed
  // by its three characters. The length is a single byte, which holds for tokens up to 127 bytes.
  return std::string("\x0A", 1) + static_cast<char>(token.size()) + token;
}

class TcpLcMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    ASSERT_TRUE(server.Start());
    for (QVMacro ev : {QVMacro::TCPLC_GLOBAL_NETWORK_CMD, QVMacro::TCPLC_NETWORK_CMD}) {
      // One message fires both events and so adds two entries; the expected sizes below are twice
      // the number of messages.
      events::Messenger::AddListener<MsgNode>(ev, &seen, [this, ev](const MsgNode& n) {
        seen.push_back({ev, n.msgType, n.retCode, n.msg, engine::Time::frameCount()});
      });
    }
    mgr = engine::GameObject::Create("TcpLcMgr")->AddComponent<TcpLcMgr>();
  }
  void TearDown() override {
    // The engine goes first, while the fixture that the listeners capture still exists. The time
    // scale is global and one test raises it.
    engine::Engine::Reset();
    events::Messenger::Reset();
    engine::Time::set_timeScale(1.0f);
  }
  bool RunUntil(const std::function<bool()>& done) { return engine::Engine::RunUntil(done, 20.0); }
  size_t Count(int32_t id) const {
    size_t n = 0;
    for (const auto& s : seen) n += s.id == id;
    return n;
  }
  void Launch() {
    TcpLcMgr::LuanchTcpLC("127.0.0.1", server.port(), "T0K");
    ASSERT_TRUE(server.WaitForMessages(1));  // the login went out
  }

  struct Seen {
    QVMacro event;
    int32_t id;
    uint8_t code;
    std::string body;
    int frame;
  };
  testkit::LoopbackBattleServer server;
  // Not owned: the component belongs to its game object, and the pointer is stale after
  // Engine::Reset.
  TcpLcMgr* mgr = nullptr;
  std::vector<Seen> seen;
};

TEST_F(TcpLcMgrTest, LoginGoesFirstAndItsReplyReachesBothEvents) {
  server.On(10001, {ScriptFrame::Ok(10001, "login ok")});
  Launch();
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(server.Messages()[0].id, 10001);
  EXPECT_EQ(server.Messages()[0].body, LoginBody("T0K"));
  EXPECT_EQ(seen[0].event, QVMacro::TCPLC_GLOBAL_NETWORK_CMD);
  EXPECT_EQ(seen[1].event, QVMacro::TCPLC_NETWORK_CMD);
  EXPECT_EQ(seen[1].body, "login ok");

  TcpLcMgr::SendCmdWaitingRequest(10013, 1);
  ASSERT_TRUE(server.WaitForMessages(2));
  // 0x08 is the tag of field 1 as a varint, and 0x01 is the value passed in.
  EXPECT_EQ(server.Messages()[1].body, std::string("\x08\x01", 2));
}

TEST_F(TcpLcMgrTest, TenFramesAreDeliveredThreeAFrame) {
  Launch();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(server.Push(ScriptFrame::Ok(10014, std::to_string(i))));
  // All ten have to be queued before a frame runs, or the first frames might find fewer than three
  // and the pattern would shift.
  ASSERT_TRUE(testkit::PollUntil([&] { return mgr->client()->getRecvMsgQueueLen() == 10; }));
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 20; }));
  const int first = seen[0].frame;
  // Ten messages at three a frame make 3 + 3 + 3 + 1, so message 9 arrives alone, three frames
  // after the first.
  const int expectedFrame[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(seen[2 * i].event, QVMacro::TCPLC_GLOBAL_NETWORK_CMD);
    EXPECT_EQ(seen[2 * i + 1].event, QVMacro::TCPLC_NETWORK_CMD);
    EXPECT_EQ(seen[2 * i].body, std::to_string(i));
    EXPECT_EQ(seen[2 * i].frame - first, expectedFrame[i]) << i;
  }
}

TEST_F(TcpLcMgrTest, ABurstOfFourHundredFramesIsDeliveredWholeAndInOrder) {
  engine::Application::set_targetFrameRate(1000);  // the open channel paces frames to the wall clock
  Launch();
  // 400 is more than the 256 slots of a default TcpLcQueue ring; a ring of that kind has to double
  // to 512 to hold them all.
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(server.Push(ScriptFrame::Ok(10014, std::to_string(i))));
  // All of them wait before the main thread takes the first.
  ASSERT_TRUE(testkit::PollUntil([&] { return mgr->client()->getRecvMsgQueueLen() == 400; }));
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 800; }));
  for (int i = 0; i < 400; ++i) ASSERT_EQ(seen[2 * i].body, std::to_string(i)) << i;
  // Extra frames give a late notice time to show up before its absence is checked.
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(Count(kLost), 0u);
}

TEST_F(TcpLcMgrTest, HeartbeatEveryThreeSecondsAfterTheLogin) {
  engine::Time::set_timeScale(20.0f);  // the timer runs on game time
  Launch();
  const float start = engine::Time::time();
  ASSERT_TRUE(RunUntil([&] { return server.Messages().size() >= 3; }));
  const float elapsed = engine::Time::time() - start;
  auto msgs = server.Messages();
  EXPECT_EQ(msgs[0].id, 10001);
  EXPECT_EQ(msgs[1].id, 1000);
  // The explicit length keeps the zero byte, which would otherwise end the literal.
  EXPECT_EQ(msgs[1].body, std::string("\x08\x00", 2));
  EXPECT_EQ(msgs[2].id, 1000);
  // Two heartbeats are two intervals of 3, hence 6. The clock is read only after the login has
  // arrived, when the timer may already be running, so 0.1 is allowed for. There is no upper bound
  // because one frame covers much game time at scale 20.
  EXPECT_GE(elapsed, 6.0f - 0.1f);
}

TEST_F(TcpLcMgrTest, RefusedConnectGivesOneNoticeOnEachEvent) {
  // Read while the server still runs; after Stop nothing listens on this port and the connect is
  // refused.
  const int port = server.port();
  server.Stop();
  TcpLcMgr::LuanchTcpLC("127.0.0.1", port, "x");
  ASSERT_TRUE(RunUntil([&] { return Count(kLost) == 2; }));
  EXPECT_EQ(seen[0].event, QVMacro::TCPLC_GLOBAL_NETWORK_CMD);
  EXPECT_EQ(seen[1].event, QVMacro::TCPLC_NETWORK_CMD);
  EXPECT_TRUE(seen[0].body.empty());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TcpLcMgrTest, LostLinkDeliversReceivedFramesThenTheNotice) {
  Launch();
  ASSERT_TRUE(server.Push(ScriptFrame::Ok(10021, "battle end")));
  // The frame must be in the receive queue before the link drops, otherwise the drop could
  // overtake it.
  ASSERT_TRUE(testkit::PollUntil([&] { return mgr->client()->getRecvMsgQueueLen() == 1; }));
  server.DropConnection();
  // With the error state set before the first engine frame, the main thread finds both a waiting
  // message and a dead link. The four entries are then the message twice, followed by the notice
  // twice.
  ASSERT_TRUE(testkit::PollUntil([&] { return TcpLcMgr::m_tcpLcState.load() == TcpLcClient::E_LC_NETWORK_STATE_ERROR; }));
  ASSERT_TRUE(RunUntil([&] { return Count(kLost) == 2; }));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].body, "battle end");
  EXPECT_EQ(seen[2].id, kLost);
}

TEST_F(TcpLcMgrTest, CloseStopsTheHeartbeatWithoutANotice) {
  Launch();
  EXPECT_TRUE(mgr->IsInvoking("SendHeartBeat"));
  TcpLcMgr::CloseNetwork();
  EXPECT_FALSE(mgr->IsInvoking("SendHeartBeat"));
  EXPECT_TRUE(server.WaitForDisconnect());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Count(kLost), 0u);
}

TEST_F(TcpLcMgrTest, RelaunchClosesThePreviousConnectionFirst) {
  Launch();
  ASSERT_TRUE(server.WaitForConnections(1));
  TcpLcMgr::LuanchTcpLC("127.0.0.1", server.port(), "second");
  ASSERT_TRUE(server.WaitForConnections(2));
  ASSERT_TRUE(server.WaitForMessages(2));
  // The server counts messages across connections, so the second login is at index 1.
  EXPECT_EQ(server.Messages()[1].body, LoginBody("second"));
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(Count(kLost), 0u);
}

}  // namespace
}  // namespace QVNetworkProtocol
