/*
 * Tests the battle channel client at three levels. The ring queue and the frame parser are driven
 * directly on the test thread, without a connection, so queue lengths and results are exact. The
 * loopback tests then run the real connect, send and receive threads against a local scripted
 * server; there the outcome arrives on other threads, so they poll for a condition before checking
 * it. Reported states are collected by a locked callback and compared as a whole sequence where
 * order and number matter.
 */
#include "client/net/tcp_lc_client.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <vector>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "platform/engine/log.h"
#include "testkit/loopback_battle_server.h"
#include "testkit/poll.h"

namespace QVNetworkProtocol {
namespace {

using State = TcpLcClient::NetworkStatus;

// Takes ints so that values above 0x7F can be listed without a narrowing error; the cast keeps the
// low byte.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// Builds a frame as the client expects to receive it. The body is scrambled in this function's own
// copy, so the caller's text stays readable.
std::string ScrambledFrame(uint8_t code, int32_t id, std::string body, const std::string& key) {
  frame::Scramble(body, key);
  return frame::BuildReplyFrame(code, id, body);
}

std::vector<MsgNode> Drain(TcpLcClient& c) {
  std::vector<MsgNode> out;
  while (auto n = c.readRecvMsgQueue()) out.push_back(std::move(*n));
  return out;
}

// After the wrap the ring holds 1, 2, 3, 4 with its head away from slot 0, so DoubleSize must
// carry over the logical order, not the raw slots; the later 5 has to come out last.
TEST(TcpLcQueue, BoundedRingInOrder) {
  TcpLcQueue::Queue<int> q(4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.Enqueue(i));
  EXPECT_TRUE(q.isFull());
  EXPECT_FALSE(q.Enqueue(99));
  EXPECT_EQ(q.Dequeue(), 0);
  EXPECT_TRUE(q.Enqueue(4));  // wraps around
  EXPECT_EQ(q.Peek(), 1);
  q.DoubleSize();
  EXPECT_TRUE(q.Enqueue(5));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(q.Dequeue(), i);
  EXPECT_FALSE(q.Dequeue().has_value());
  EXPECT_TRUE(q.isEmpty());
}

// The frame parser on its own, fed the way reads would feed it.
class TcpLcParserTest : public testing::Test {
 protected:
  void SetUp() override { client.SetEncryptKey(kKey); }
  // One call stands for one read from the socket, so the places where the test cuts the string are
  // the read boundaries.
  bool Feed(const std::string& bytes) { return client.recvResponse(bytes.data(), bytes.size()); }
  static constexpr const char* kKey = "Ab3$zK";
  TcpLcClient client;
};

TEST_F(TcpLcParserTest, FramesSplitAcrossReadsAreQueuedOnceAndUnscrambled) {
  const std::string a = ScrambledFrame(0, 10014, "action-list", kKey);
  const std::string b = ScrambledFrame(2, 10021, "end", kKey);
  const std::string c = ScrambledFrame(0, 10012, "", kKey);  // N = 5
  const std::string d = ScrambledFrame(0, 10013, "req", kKey);
  // Header over two reads, body over three.
  ASSERT_TRUE(Feed(a.substr(0, 4)));
  // Frame a is 9 + 11 = 20 bytes. This piece completes the header with 5 bytes and brings 2 of the
  // body; the next two bring 3 and 6, so the frame is queued on the last one.
  ASSERT_TRUE(Feed(a.substr(4, 7)));
  EXPECT_EQ(client.getRecvMsgQueueLen(), 0);
  ASSERT_TRUE(Feed(a.substr(11, 3)));
  ASSERT_TRUE(Feed(a.substr(14)));
  // Two whole frames and the first four bytes of the next in one read.
  ASSERT_TRUE(Feed(b + c + d.substr(0, 4)));
  ASSERT_TRUE(Feed(d.substr(4)));
  auto got = Drain(client);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].msgType, 10014);
  EXPECT_EQ(got[0].msg, "action-list");
  EXPECT_EQ(got[0].msgLen, 11);
  EXPECT_EQ(got[1].retCode, 2);
  EXPECT_EQ(got[1].msg, "end");
  EXPECT_EQ(got[2].msgType, 10012);
  EXPECT_TRUE(got[2].msg.empty());
  EXPECT_EQ(got[3].msg, "req");
}

// The three lengths fail in different ways: 3 is below the 5 bytes of code and id, 0x7FFFFFFF is
// far above the body limit, and 0x80000000 is negative as a signed number.
TEST_F(TcpLcParserTest, BadLengthsAreProtocolErrors) {
  engine::LogCapture log;
  for (const std::string& header : {Bytes({0, 0, 0, 3, 0, 0, 0, 0x27, 0x1B}),
                                    Bytes({0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x27, 0x1B}),
                                    Bytes({0x80, 0, 0, 0, 0, 0, 0, 0x27, 0x1B})}) {
    EXPECT_FALSE(Feed(header + "trailing"));
  }
  // One error per header: the parser drops the rest of that read, so "trailing" is not taken for
  // another header.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
  // The next read starts a new header.
  ASSERT_TRUE(Feed(ScrambledFrame(0, 10011, "ok", kKey)));
  auto got = Drain(client);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, "ok");
}

TEST_F(TcpLcParserTest, RandomBytesNeverCrash) {
  engine::LogCapture log;
  // The fixed seed makes a failing run repeatable.
  std::mt19937 rng(99);
  for (int round = 0; round < 3000; ++round) {
    std::string data(1 + rng() % 40, '\0');
    for (char& ch : data) ch = static_cast<char>(rng());
    if (rng() % 2) data[0] = 0;  // plausible lengths now and then
    // The result is ignored, as refusing such bytes is a proper answer. Draining after each round
    // keeps the queue bounds out of this test.
    Feed(data);
    while (client.readRecvMsgQueue()) {
    }
  }
}

// Without a login no send thread takes messages away, so exactly MAX_QUEUE_LEN of them fit.
TEST_F(TcpLcParserTest, FullSendQueueRefusesWithALoggedError) {
  engine::LogCapture log;
  for (int i = 0; i < TcpLcQueue::MAX_QUEUE_LEN; ++i) ASSERT_TRUE(client.writeSendMsgQueue(1000, "x"));
  EXPECT_FALSE(client.writeSendMsgQueue(1000, "lost"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "send queue full"));
}

TEST_F(TcpLcParserTest, ReceiveQueueGrowsToItsHardBoundsAndNeverDropsSilently) {
  engine::LogCapture log;
  // With a one-byte body the frame bound is reached long before the byte bound.
  const std::string one = ScrambledFrame(0, 10014, "f", kKey);
  std::string many;
  for (int i = 0; i < TcpLcClient::MAX_RECV_QUEUE_LEN; ++i) many += one;
  EXPECT_TRUE(Feed(many));
  EXPECT_EQ(client.getRecvMsgQueueLen(), TcpLcClient::MAX_RECV_QUEUE_LEN);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "receive queue"));
  // One frame past the bound: refused loudly, and the stream is given up.
  EXPECT_FALSE(Feed(one));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "receive queue full"));
  EXPECT_EQ(client.getRecvMsgQueueLen(), TcpLcClient::MAX_RECV_QUEUE_LEN);
  // Taking frames makes room again, in order.
  EXPECT_EQ(client.readRecvMsgQueue()->msg, "f");
  // The refused frame had been read to its end, so the parser stands at a header again and can go
  // on here; on a live link recvDataProc would have closed the connection.
  EXPECT_TRUE(Feed(ScrambledFrame(0, 10015, "g", kKey)));

  // The bytes waiting are bounded too.
  TcpLcClient other;
  other.SetEncryptKey(kKey);
  const std::string big = ScrambledFrame(0, 10014, std::string(TcpLcClient::MAX_BODY_LEN, 'b'), kKey);
  // 16 MiB / 1 MiB = 16 bodies, which fill the byte bound exactly; the next one goes over it.
  const int fit = static_cast<int>(TcpLcClient::MAX_RECV_QUEUE_BYTES / TcpLcClient::MAX_BODY_LEN);
  for (int i = 0; i < fit; ++i) ASSERT_TRUE(other.recvResponse(big.data(), big.size())) << i;
  log.Clear();
  EXPECT_FALSE(other.recvResponse(big.data(), big.size()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bytes"));
  ASSERT_TRUE(other.readRecvMsgQueue());
  // Reading one body frees 1 MiB, just enough for this one. It also shows that the refused frame
  // gave its bytes back: had they stayed counted, this call would fail.
  EXPECT_TRUE(other.recvResponse(big.data(), big.size()));
}

// State reports arrive on the client's threads.
class StateLog : public TcpLcClient::NetworkStateCB {
 public:
  void networkStateNotify(State s) override {
    std::lock_guard lock(mutex_);
    states_.push_back(s);
  }
  // Returns a copy, so callers can walk the list while a client thread appends to the original.
  std::vector<State> states() const {
    std::lock_guard lock(mutex_);
    return states_;
  }
  bool Has(State s) const {
    // Leaves the locking to states(); taking the non-recursive mutex here as well would deadlock.
    for (State x : states())
      if (x == s) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<State> states_;
};

class TcpLcLoopbackTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    client.SetEncryptKey(Settings().protocolKey);
    client.setStateCB(states);
  }
  // Members are destroyed in reverse order: the client closes and joins its threads while the
  // server still exists.
  std::shared_ptr<StateLog> states = std::make_shared<StateLog>();
  testkit::LoopbackBattleServer server;
  TcpLcClient client;
};

TEST_F(TcpLcLoopbackTest, LoginSendAndRelay) {
  server.On(10001, {testkit::ScriptFrame::Ok(10001, "welcome")});
  client.login("127.0.0.1", server.port());
  // Must follow login, which empties the queues; the message waits there until the send thread
  // starts.
  ASSERT_TRUE(client.writeSendMsgQueue(10001, "token-abc"));  // queued before the link stands
  ASSERT_TRUE(testkit::PollUntil([&] { return client.getRecvMsgQueueLen() == 1; }));
  // Can be checked without polling: the client reports CONNECTED and sets the login flag before
  // its send thread starts, so both precede the reply.
  EXPECT_EQ(states->states(), std::vector<State>{State::E_LC_NETWORK_STATE_CONNECTED});
  EXPECT_TRUE(client.IsLogin());
  auto welcome = client.readRecvMsgQueue();
  EXPECT_EQ(welcome->msgType, 10001);
  EXPECT_EQ(welcome->msg, "welcome");

  ASSERT_TRUE(client.writeSendMsgQueue(10011, "hi"));
  ASSERT_TRUE(server.WaitForMessages(2));
  auto msgs = server.Messages();
  EXPECT_EQ(msgs[0].id, 10001);
  EXPECT_EQ(msgs[0].body, "token-abc");
  EXPECT_EQ(msgs[1].id, 10011);
  EXPECT_EQ(msgs[1].body, "hi");

  for (int i = 0; i < 5; ++i) ASSERT_TRUE(server.Push(testkit::ScriptFrame::Ok(10014, "turn" + std::to_string(i))));
  ASSERT_TRUE(testkit::PollUntil([&] { return client.getRecvMsgQueueLen() == 5; }));
  auto got = Drain(client);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i].msg, "turn" + std::to_string(i));
}

// Without a login the test itself takes the node from the send queue. The expected frame is the
// length 6 (4 for the id, 2 for the body), then the id 10011 = 0x271B, with no return code, unlike
// incoming frames.
TEST_F(TcpLcLoopbackTest, OutgoingFrameLayout) {
  ASSERT_TRUE(client.writeSendMsgQueue(10011, "ab"));
  auto node = client.readSendMsgQueue();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->msgLen, 6);
  std::string body = "ab";
  frame::Scramble(body, Settings().protocolKey);
  EXPECT_EQ(node->msg, body);
  EXPECT_EQ(frame::BuildChannelFrame(node->msgType, node->msg), Bytes({0, 0, 0, 6, 0, 0, 0x27, 0x1B}) + body);
}

TEST_F(TcpLcLoopbackTest, PeerCloseIsReportedOnceAndReceivedFramesStay) {
  client.login("127.0.0.1", server.port());
  ASSERT_TRUE(server.WaitForConnections(1));
  ASSERT_TRUE(server.Push(testkit::ScriptFrame::Ok(10021, "last words")));
  // The frame must be queued before the connection is dropped, so that the end of the test shows
  // that an error, unlike ForceToClose, leaves received frames in the queue.
  ASSERT_TRUE(testkit::PollUntil([&] { return client.getRecvMsgQueueLen() == 1; }));
  server.DropConnection();
  ASSERT_TRUE(testkit::PollUntil([&] { return client.networkState() == State::E_LC_NETWORK_STATE_ERROR; }));
  // Polled separately, because the loops clear the login flag as they end, after the state has
  // already changed.
  ASSERT_TRUE(testkit::PollUntil([&] { return !client.IsLogin(); }));
  EXPECT_EQ(states->states(),
            (std::vector<State>{State::E_LC_NETWORK_STATE_CONNECTED, State::E_LC_NETWORK_STATE_ERROR}));
  auto last = client.readRecvMsgQueue();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->msg, "last words");
}

TEST_F(TcpLcLoopbackTest, CorruptStreamClosesAndReports) {
  engine::LogCapture log;
  client.login("127.0.0.1", server.port());
  ASSERT_TRUE(server.WaitForConnections(1));
  ASSERT_TRUE(testkit::PollUntil([&] { return client.IsLogin(); }));
  ASSERT_TRUE(server.PushRaw(Bytes({0x7F, 0, 0, 0, 0, 0, 0, 0x27, 0x1B})));
  ASSERT_TRUE(testkit::PollUntil([&] { return states->Has(State::E_LC_NETWORK_STATE_ERROR); }));
  EXPECT_TRUE(server.WaitForDisconnect());
  // Both messages are logged on the receive thread before it reports the error, so they are
  // present once the poll above has seen it.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of range"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "closing the channel"));
}

TEST_F(TcpLcLoopbackTest, RefusedConnectReportsLoginFailed) {
  const int port = server.port();
  server.Stop();  // nothing listens there now
  client.login("127.0.0.1", port);
  ASSERT_TRUE(testkit::PollUntil([&] { return states->Has(State::E_LC_NETWORK_STATE_LOGIN_FAILED); }));
  // The client stores this state before it calls the callback, so it is already set here.
  EXPECT_EQ(client.networkState(), State::E_LC_NETWORK_STATE_LOGIN_FAILED);
  EXPECT_EQ(states->states().size(), 1u);
}

TEST_F(TcpLcLoopbackTest, ForcedCloseIsSilentAndEmptiesQueues) {
  client.login("127.0.0.1", server.port());
  ASSERT_TRUE(server.WaitForConnections(1));
  ASSERT_TRUE(testkit::PollUntil([&] { return client.IsLogin(); }));
  ASSERT_TRUE(server.Push(testkit::ScriptFrame::Ok(10014, "x")));
  // Makes sure a frame is waiting; with an empty queue the length check after the close would
  // prove nothing.
  ASSERT_TRUE(testkit::PollUntil([&] { return client.getRecvMsgQueueLen() == 1; }));
  client.ForceToClose();
  EXPECT_FALSE(client.IsLogin());
  EXPECT_EQ(client.getRecvMsgQueueLen(), 0);
  EXPECT_TRUE(server.WaitForDisconnect());
  // No ERROR follows CONNECTED: the receive loop sees forceToClose and leaves without calling
  // Fail.
  EXPECT_EQ(states->states(), std::vector<State>{State::E_LC_NETWORK_STATE_CONNECTED});
  // The same client can log in again.
  client.login("127.0.0.1", server.port());
  // The server's count includes the first connection, so 2 means the second login got through.
  EXPECT_TRUE(server.WaitForConnections(2));
}

}  // namespace
}  // namespace QVNetworkProtocol
