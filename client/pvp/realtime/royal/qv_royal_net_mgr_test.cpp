// The royal dispatcher: one table for both links, the seed on every match
// result, one connection per token, and failed replies never read as their
// message.

#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"

#include <gtest/gtest.h>

#include "client/battle/state/qv_game_utils.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/events/messenger.h"

namespace {

using QVNetworkProtocol::MsgNode;
using QVNetworkProtocol::QVProtocol;
using events::Messenger;

class RoyalNetMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Messenger::Reset();
    QVRoyalNetMgr::ForgetConnectedToken();
    QVRoyalNetMgr::s_channelForTests = [this](const QVRoyalNetMgr::ChannelCall& call) {
      switch (call.kind) {
        case QVRoyalNetMgr::ChannelCall::Connect:
          connects.push_back(call.host + ":" + std::to_string(call.port) + "/" + call.token);
          break;
        case QVRoyalNetMgr::ChannelCall::Send: sent.emplace_back(call.msgId, call.body); break;
        case QVRoyalNetMgr::ChannelCall::Close: ++closes; break;
      }
    };
    Messenger::AddListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, this,
                                                     [this](const protocol::PVPGetBattleSC&) { ++teams; });
    Messenger::AddListener<protocol::PVPBattleResult2>(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, this,
                                                       [this](const protocol::PVPBattleResult2&) { ++results; });
    Messenger::AddListener<>(QVMacro::E_REAL_PVP_EXIT_MATCH, this, [this] { ++exits; });
    mgr = engine::GameObject::Create("RoyalLobby")->AddComponent<QVRoyalNetMgr>();
  }
  void TearDown() override {
    QVRoyalNetMgr::s_channelForTests = nullptr;
    QVRoyalNetMgr::ForgetConnectedToken();
    engine::Engine::Reset();
    Messenger::Reset();
  }

  static MsgNode Node(std::int32_t id, std::string body, std::uint8_t code = 0) {
    MsgNode n;
    n.msgType = id;
    n.retCode = code;
    n.msg = std::move(body);
    n.msgLen = static_cast<std::int32_t>(n.msg.size());
    return n;
  }
  static std::string Match(std::int32_t code, const char* token, std::int64_t seed) {
    protocol::PVPMatchResultSC m;
    m.code = code;
    m.host = "127.0.0.1";
    m.port = 7001;
    m.token = token;
    m.randomSeed = seed;
    return protocol::Encode(m);
  }
  static void Tcp(const MsgNode& n) { Messenger::Broadcast<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, n); }
  static void Http(std::int32_t id, std::string body, std::uint8_t code = 0) {
    QVProtocol::RspMsgCntx rsp;
    rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(id);
    rsp.code = code;
    rsp.cmdLen = static_cast<std::int32_t>(body.size());
    rsp.cmd = std::move(body);
    Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, rsp);
  }
  static std::int64_t StateAfterSeed(std::int64_t seed) {
    QVGameUtils::CreateGameRandom(seed);
    const std::int64_t s = QVGameUtils::F_GetRandomSeed();
    QVGameUtils::CreateGameRandom(seed + 1);
    return s;
  }

  QVRoyalNetMgr* mgr = nullptr;
  std::vector<std::string> connects;
  std::vector<std::pair<std::int32_t, std::string>> sent;
  int closes = 0, teams = 0, results = 0, exits = 0;

 private:
};

TEST_F(RoyalNetMgrTest, MatchResultSeedsEveryTimeAndConnectsOncePerToken) {
  const std::int64_t want = StateAfterSeed(91);
  Http(1902, Match(0, "tk-a", 91));
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), want);
  ASSERT_EQ(connects, std::vector<std::string>{"127.0.0.1:7001/tk-a"});

  // The same token again: seeded again, not connected again.
  const std::int64_t again = StateAfterSeed(92);
  Http(1902, Match(0, "tk-a", 92));
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), again);
  EXPECT_EQ(connects.size(), 1u);

  // A code other than 0 and 1 seeds and stores the token, nothing more.
  const std::int64_t other = StateAfterSeed(93);
  Http(1902, Match(3, "tk-b", 93));
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), other);
  EXPECT_EQ(mgr->Token(), "tk-b");
  EXPECT_EQ(connects.size(), 1u);

  // Another real-time window seeing the first match does not connect twice.
  EXPECT_FALSE(QVRoyalNetMgr::ConnectOnce("127.0.0.1", 7001, "tk-a"));
  EXPECT_EQ(connects.size(), 1u);

  // A failed match stores its token: the same token with code 0 later does
  // not connect.
  Http(1902, Match(1, "tk-f", 95));
  Http(1902, Match(0, "tk-f", 95));
  EXPECT_EQ(connects.size(), 1u);

  // Once the dispatcher is gone a match result connects nothing.
  engine::DestroyImmediate(mgr->gameObject());
  EXPECT_EQ(QVRoyalNetMgr::Instance(), nullptr);
  Http(1902, Match(0, "tk-c", 94));
  EXPECT_EQ(connects.size(), 1u);
}

TEST_F(RoyalNetMgrTest, BothLinksShareOneTable) {
  protocol::PVPGetBattleSC battle;
  battle.dmScores = {5, 10, 20, 40};
  Tcp(Node(10011, protocol::Encode(battle)));
  Http(10011, protocol::Encode(battle));
  EXPECT_EQ(teams, 2);

  protocol::PVPBattleResult2 result;
  result.battleType = 6;
  Tcp(Node(1905, protocol::Encode(result)));
  EXPECT_EQ(results, 0);
  result.battleType = 5;
  Http(1905, protocol::Encode(result));
  result.battleType = 7;
  Tcp(Node(1905, protocol::Encode(result)));
  EXPECT_EQ(results, 2);

  Tcp(Node(4321, std::string()));  // outside the table
  EXPECT_EQ(teams + results + exits, 4);
}

TEST_F(RoyalNetMgrTest, LoginAsksForTheTeamsOrGivesUpCleanly) {
  protocol::PVPLoginSC login;
  Tcp(Node(10001, protocol::Encode(login)));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 10011);
  EXPECT_EQ(sent[0].second, QVProtocol::PBSerialize(0));
  EXPECT_EQ(closes, 0);

  // Refused: no teams asked, the channel closed, the lobby back to idle; the
  // token may connect again afterwards.
  Http(1902, Match(0, "tk-r", 5));
  login.state = 2;
  Tcp(Node(10001, protocol::Encode(login)));
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(QVRoyalNetMgr::ConnectOnce("127.0.0.1", 7001, "tk-r"));
}

TEST_F(RoyalNetMgrTest, FailedRepliesAreNeverReadAsTheirMessage) {
  protocol::ErrSC err;
  err.msg = "the arena is closed";
  // An error text that happens to decode as teams must not reach the lobby.
  Tcp(Node(10011, protocol::Encode(err), 4));
  Tcp(Node(10012, protocol::Encode(err), 4));
  EXPECT_EQ(teams, 0);
  EXPECT_EQ(exits, 2);

  const std::int64_t before = QVGameUtils::F_GetRandomSeed();
  Http(1902, protocol::Encode(err), 9);
  EXPECT_EQ(QVGameUtils::F_GetRandomSeed(), before);
  EXPECT_TRUE(connects.empty());
  EXPECT_EQ(exits, 3);
}

}  // namespace
