// Requests framed and scrambled by the client, decoded by the loopback server,
// and its replies split and unscrambled again.
#include <gtest/gtest.h>

#include "client/net/net_settings.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/http/http_client.h"
#include "testkit/loopback_http_server.h"

namespace QVNetworkProtocol {
namespace {

using testkit::ScriptFrame;
using testkit::ScriptReply;

// Calls the HTTP client directly, without the manager or frames, so each exchange is finished when
// Send returns. Session and key live in QVProtocol's shared state, which is why it is reset on
// both sides of a test.
class HttpRoundTripTest : public testing::Test {
 protected:
  void SetUp() override {
    QVProtocol::Reset();
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override { QVProtocol::Reset(); }
  // Packs with the session known at the time of the call, and parsing the reply may change it, so
  // the order of sends matters. The check is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value.
  std::vector<QVProtocol::RspMsgCntx> Send(int32_t id, const std::string& body) {
    http::HttpResult r = client.Post(server.Url(), QVProtocol::PackEncoded(id, QVProtocol::SessionId(), body));
    EXPECT_TRUE(r.ok) << r.error;
    return QVProtocol::ParseRspCmd(r.body);
  }

  testkit::LoopbackHttpServer server;
  http::HttpClient client;
};

TEST_F(HttpRoundTripTest, LoginThenScrambledTrafficBothWays) {
  protocol::LoginSC granted;
  granted.sessionId = "S-77";
  // The login frame and a scrambled frame share one reply, so the parser must take up the new key
  // between two frames, not after the whole reply.
  server.On(1001, ScriptReply::Frames(
                      {ScriptFrame::Login(1001, protocol::Encode(granted), "S-77"), ScriptFrame::Ok(1005, "player data")}));
  server.On(2001, ScriptReply::Frames({ScriptFrame::Ok(2001, "scene"), ScriptFrame::Ok(2012, "enemies"),
                                       ScriptFrame::Error(2001, 7, "err body")}));

  auto login = Send(1001, "account");
  ASSERT_EQ(login.size(), 2u);
  EXPECT_EQ(login[1].cmd, "player data");  // unscrambled with the key from the frame before
  EXPECT_EQ(QVProtocol::SessionId(), "S-77");

  auto scene = Send(2001, "where am i");
  ASSERT_EQ(scene.size(), 3u);
  EXPECT_EQ(scene[0].cmd, "scene");
  EXPECT_EQ(scene[1].cmd, "enemies");
  // An error frame keeps both its code and its unscrambled body.
  EXPECT_EQ(scene[2].code, 7);
  EXPECT_EQ(scene[2].cmd, "err body");

  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  // The first request was packed before the login reply arrived, so it carries the default session
  // and is not scrambled; the second has both the new session and scrambling.
  EXPECT_EQ(reqs[0].session, Settings().defaultSessionId);
  EXPECT_EQ(reqs[0].id, 1001);
  EXPECT_FALSE(reqs[0].scrambled);
  EXPECT_EQ(reqs[0].body, "account");
  EXPECT_EQ(reqs[1].session, "S-77");
  EXPECT_TRUE(reqs[1].scrambled);
  EXPECT_EQ(reqs[1].body, "where am i");
  EXPECT_EQ(reqs[1].rawBody.find("where am i"), std::string::npos);  // not in the clear on the wire
}

TEST_F(HttpRoundTripTest, MalformedReplyKeepsItsCompleteFrames) {
  engine::LogCapture log;
  ScriptReply reply;
  // One whole frame followed by five bytes, too few for a header. Their length is given because
  // they contain zero bytes.
  reply.raw = server.BuildReply({ScriptFrame::Ok(10002, "one")}, "") + std::string("\x00\x00\x00\x20\x00", 5);
  server.On(10002, reply);
  auto frames = Send(10002, "login");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].cmd, "one");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ParseCmd Not enough header's data"));
}

}  // namespace
}  // namespace QVNetworkProtocol
