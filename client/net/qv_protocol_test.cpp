/*
 * Pins the bytes of request and reply frames, the rule for which bodies are scrambled, and the way
 * a login reply changes the key and session for what follows. Expected bytes are written out by
 * hand or built with the frame helpers, then compared with what QVProtocol makes or parses. Since
 * key and session are process-wide, the fixture clears them around each test, and within a test
 * the order of calls matters.
 */
#include "client/net/qv_protocol.h"

#include "client/protocol/codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "platform/engine/log.h"

namespace QVNetworkProtocol {
namespace {

// Takes ints so that zero bytes and values above 0x7F can be listed plainly; a string literal used
// as a C string would stop at the first zero.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

class QVProtocolTest : public testing::Test {
 protected:
  // Cleared before and after, so that a key left by one test cannot scramble the bodies of
  // another.
  void SetUp() override { QVProtocol::Reset(); }
  void TearDown() override { QVProtocol::Reset(); }
  std::string KeyOf(const std::string& session) { return frame::DeriveBodyKey(session, Settings().protocolKey); }
  // A successful game login's body, handing out `session`.
  static std::string Granting(const std::string& session) {
    protocol::LoginSC login;
    login.sessionId = session;
    return protocol::Encode(login);
  }
  static std::string Err(const std::string& text) {
    protocol::ErrSC err;
    err.msg = text;
    return protocol::Encode(err);
  }
};

TEST_F(QVProtocolTest, RequestFrameLayout) {
  // The frame is one length byte, the session text, the id as four bytes with the highest first,
  // then the body. 1001 is 0x03E9, which gives 00 00 03 E9.
  EXPECT_EQ(QVProtocol::PackEncoded(1001, "abc", ""), Bytes({0x03, 'a', 'b', 'c', 0x00, 0x00, 0x03, 0xE9}));
  EXPECT_EQ(QVProtocol::PackEncoded(1001, "", ""), Bytes({0x00, 0x00, 0x00, 0x03, 0xE9}));
  // A bare integer is field 1 as a varint.
  EXPECT_EQ(QVProtocol::PackMsg(1000, "s", 0), Bytes({0x01, 's', 0x00, 0x00, 0x03, 0xE8, 0x08, 0x00}));
  EXPECT_EQ(QVProtocol::PBSerialize(300), Bytes({0x08, 0xAC, 0x02}));
  // Sign extension makes -1 64 one-bits, which need ten varint bytes: nine carry 7 bits each, 63
  // in all, and the last carries the remaining one.
  EXPECT_EQ(QVProtocol::PBSerialize(-1), Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST_F(QVProtocolTest, ScramblingFollowsThePlainSetOnceAKeyExists) {
  // With an empty session the header is 1 length byte plus 4 id bytes, which is why the checks
  // below compare the frame from offset 5.
  const std::string body = "hello world";
  // Before any login every body travels plain.
  EXPECT_EQ(QVProtocol::PackEncoded(10009, "", body).substr(5), body);
  QVProtocol::SetEncryptKey("session-1");
  std::string scrambled = body;
  frame::Scramble(scrambled, KeyOf("session-1"));
  // Guards the comparisons that follow: if scrambling left the text unchanged, they would pass
  // without proving anything.
  ASSERT_NE(scrambled, body);
  EXPECT_EQ(QVProtocol::PackEncoded(10009, "", body).substr(5), scrambled);
  EXPECT_EQ(QVProtocol::PackEncoded(2001, "", body).substr(5), scrambled);
  // These ids stay readable even though a key is set by now, while 10009 and 2001 above are
  // scrambled.
  for (int32_t plain : {1001, 1004, 10001, 10002, 10007, 10010, 16001, 16002, 21000})
    EXPECT_EQ(QVProtocol::PackEncoded(plain, "", body).substr(5), body) << plain;
}

TEST_F(QVProtocolTest, BodyKeyMixesSessionWithProtocolKey) {
  const std::string pk = Settings().protocolKey;
  // The loop below repeats the protocol key with i % 6, so its length is checked first.
  ASSERT_EQ(pk.size(), 6u);
  const std::string key = frame::DeriveBodyKey("12345678", pk);
  ASSERT_EQ(key.size(), 8u);
  // The key is as long as the session id, and the protocol key starts over when it runs out:
  // position 6 is mixed with pk[0].
  for (size_t i = 0; i < key.size(); ++i) EXPECT_EQ(key[i], static_cast<char>("12345678"[i] ^ pk[i % 6]));
  // One '?' per non-ASCII character.
  EXPECT_EQ(frame::DeriveBodyKey("a\xC3\xA9z", ""), "a?z");
  // An empty session id keeps the previous key.
  QVProtocol::SetEncryptKey("k1");
  QVProtocol::SetEncryptKey("");
  std::string data = "xy";
  QVProtocol::EncryptData(data);
  std::string expected = "xy";
  frame::Scramble(expected, KeyOf("k1"));
  EXPECT_EQ(data, expected);
}

TEST_F(QVProtocolTest, ReplyHeaderLayoutAndEmptyFrames) {
  const std::string f = frame::BuildReplyFrame(0, 1001, "ab");
  // The length counts everything after its own four bytes: 1 for the code, 4 for the id and 2 for
  // "ab" make 7. The whole header is 4 + 1 + 4 = 9 bytes.
  EXPECT_EQ(f.substr(0, 9), Bytes({0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x03, 0xE9}));
  EXPECT_TRUE(QVProtocol::ParseRspCmd("").empty());
  auto frames = QVProtocol::ParseRspCmd(frame::BuildReplyFrame(3, 777, ""));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(frames[0].msgType), 777);  // unknown ids pass through
  EXPECT_EQ(frames[0].code, 3);
  EXPECT_EQ(frames[0].cmdLen, 0);
  // An empty body arrives as no value rather than an empty string, so handlers have to check
  // before reading it.
  EXPECT_FALSE(frames[0].cmd.has_value());
}

TEST_F(QVProtocolTest, LoginFrameRekeysTheFramesAfterIt) {
  std::string second = "payload";
  // Scrambled with the key of a session that the parser learns only from the first frame of the
  // same reply, so frames must be handled strictly in order.
  frame::Scramble(second, KeyOf("S-42"));
  const std::string reply = frame::BuildReplyFrame(0, 1001, Granting("S-42")) +
                            frame::BuildReplyFrame(0, 2001, second) + frame::BuildReplyFrame(0, 10002, "plain");
  auto frames = QVProtocol::ParseRspCmd(reply);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].cmd, Granting("S-42"));  // login bodies are never unscrambled
  EXPECT_EQ(frames[1].cmd, "payload");
  EXPECT_EQ(frames[1].cmdLen, 7);
  // 10002 is a plain id, so its body is left alone even after the login has set a key.
  EXPECT_EQ(frames[2].cmd, "plain");
  EXPECT_EQ(QVProtocol::SessionId(), "S-42");
  EXPECT_TRUE(QVProtocol::HasEncryptKey());
}

TEST_F(QVProtocolTest, FailedLoginShowsTheErrorKeepsKeyAndIsStillDelivered) {
  EXPECT_EQ(QVProtocol::SessionId(), Settings().defaultSessionId);
  engine::LogCapture log;
  // Code 5 marks the login as failed, so the body is read as an error record and no session is
  // taken from it. The frame still reaches the caller, who can get the text through GetErrorMsg.
  auto frames = QVProtocol::ParseRspCmd(frame::BuildReplyFrame(5, 1004, Err("bad password")));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].code, 5);
  EXPECT_EQ(frames[0].cmd, Err("bad password"));  // login bodies are never unscrambled
  EXPECT_EQ(QVProtocol::GetErrorMsg(frames[0]), "bad password");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "login 1004 failed: bad password")) << log.Dump();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_FALSE(QVProtocol::HasEncryptKey());
  EXPECT_EQ(QVProtocol::SessionId(), Settings().defaultSessionId);
}

TEST_F(QVProtocolTest, LoginRepliesOfBothKindsHandOutTheirSessionAndFailuresAreLogged) {
  protocol::LoginSC noSession;
  // Gives the record some content while leaving the session out; the parser looks into a login
  // reply only when its body has bytes.
  noSession.userState = 1;
  protocol::ReloginSC relogin;
  relogin.sessionId = "S-7";
  protocol::ErrSC err;
  err.msg = "server full";

  // A login reply without a session leaves the key alone.
  QVProtocol::ParseRspCmd(frame::BuildReplyFrame(0, 1001, protocol::Encode(noSession)));
  EXPECT_FALSE(QVProtocol::HasEncryptKey());
  EXPECT_EQ(QVProtocol::SessionId(), Settings().defaultSessionId);

  QVProtocol::ParseRspCmd(frame::BuildReplyFrame(0, 1004, protocol::Encode(relogin)));
  EXPECT_EQ(QVProtocol::SessionId(), "S-7");
  EXPECT_TRUE(QVProtocol::HasEncryptKey());

  engine::LogCapture log;
  auto frames = QVProtocol::ParseRspCmd(frame::BuildReplyFrame(3, 1001, protocol::Encode(err)));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "server full"));
  EXPECT_EQ(QVProtocol::GetErrorMsg(frames[0]), "server full");
  // A failed login after a good one does not end the session already held.
  EXPECT_EQ(QVProtocol::SessionId(), "S-7");
}

TEST_F(QVProtocolTest, OverlongLoginSessionIsRefused) {
  engine::LogCapture log;
  // 256 is one more than the single length byte of a request frame can express, so such a session
  // could not be sent back whole. The parser refuses it and keeps both the key and the default
  // session.
  QVProtocol::ParseRspCmd(frame::BuildReplyFrame(0, 1001, Granting(std::string(256, 'x'))));
  EXPECT_FALSE(QVProtocol::HasEncryptKey());
  EXPECT_EQ(QVProtocol::SessionId(), Settings().defaultSessionId);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "longer than 255"));
}

TEST_F(QVProtocolTest, MalformedRepliesKeepTheCompleteFramesAndLog) {
  const std::string good = frame::BuildReplyFrame(0, 10002, "one") + frame::BuildReplyFrame(0, 10002, "two");
  // The length must cover at least the code and the id, 5 bytes, so 3 is impossible. The last
  // bytes, 27 12, are the id 10002.
  std::string negative = Bytes({0x00, 0x00, 0x00, 0x03, 0, 0, 0, 0x27, 0x12});
  std::string huge = Bytes({0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x27, 0x12, 'x'});
  // The lowest 32-bit value is a case of its own, because taking 5 from it would overflow a signed
  // int.
  std::string minimum = Bytes({0x80, 0x00, 0x00, 0x00, 0, 0, 0, 0x27, 0x12});
  struct Case {
    const char* name;
    std::string tail;
    const char* log;
  } cases[] = {
      {"truncated header", Bytes({0, 0, 0}), "Not enough header's data"},
      {"truncated body", frame::BuildReplyFrame(0, 10002, "three").substr(0, 11), "Not enough body's data"},
      {"ends after a header", frame::BuildReplyFrame(0, 10002, "three").substr(0, 9), "Not enough body's data"},
      {"length below 5", negative, "body's length < 0"},
      {"INT32_MIN length", minimum, "body's length < 0"},
      {"hostile length", huge, "over the limit"},
  };
  // Each broken tail follows the same two good frames. Cutting the "three" frame to 11 bytes
  // leaves its 9-byte header and 2 of 5 body bytes; cutting it to 9 leaves the header alone.
  for (const Case& c : cases) {
    engine::LogCapture log;
    auto frames = QVProtocol::ParseRspCmd(good + c.tail);
    ASSERT_EQ(frames.size(), 2u) << c.name;
    EXPECT_EQ(frames[1].cmd, "two") << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.log)) << c.name << "\n" << log.Dump();
  }
}

TEST_F(QVProtocolTest, AReplyOfTooManyFramesIsCutAtTheBound) {
  // 100,000 empty frames: 900,000 bytes that would become 100,000 frames.
  std::string data;
  // An empty frame costs only 9 bytes on the wire but becomes a whole record in memory, so a small
  // reply could grow large without a bound on the count.
  const std::string empty = frame::BuildReplyFrame(0, 10002, "");
  for (int i = 0; i < 100000; ++i) data += empty;
  engine::LogCapture log;
  auto frames = QVProtocol::ParseRspCmd(data);
  EXPECT_EQ(frames.size(), frame::kMaxReplyFrames);
  // What is kept stays proportional to the body.
  EXPECT_LT(frames.capacity() * sizeof(QVProtocol::RspMsgCntx), 2 * data.size());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "too many frames")) << log.Dump();
}

TEST_F(QVProtocolTest, RandomBytesNeverCrash) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  engine::LogCapture log;  // keep the expected errors off the console
  for (int round = 0; round < 2000; ++round) {
    std::string data(rng() % 64, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    // Small lengths now and then so that some frames parse.
    if (data.size() >= 4 && rng() % 2) data[0] = data[1] = data[2] = 0;
    auto frames = QVProtocol::ParseRspCmd(data);
    size_t total = 0;
    for (const auto& f : frames) {
      EXPECT_EQ(f.cmdLen, f.cmd ? static_cast<int32_t>(f.cmd->size()) : 0);
      // Each frame used up 9 header bytes plus its body, so the sum may not exceed the input. A
      // parser that read past the end or counted bytes twice would break this.
      total += 9 + static_cast<size_t>(f.cmdLen);
    }
    EXPECT_LE(total, data.size());
  }
}

}  // namespace
}  // namespace QVNetworkProtocol
