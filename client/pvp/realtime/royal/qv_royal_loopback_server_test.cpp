// The loopback royal battle server the royal tests play against, driven by
// players on raw sockets: seats that leave before the start are not waited
// for and not written to, and a team without a player takes no seat.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <optional>
#include <string>
#include <vector>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "client/protocol/codec.h"
#include "testkit/loopback_royal_server.h"
#include "testkit/loopback_socket.h"

namespace {

namespace frame = QVNetworkProtocol::frame;

constexpr std::int32_t kLogin = 10001, kReady = 10012, kResult = 1905;

// One player of the match on its own socket.
class Player {
 public:
  Player(const testkit::LoopbackRoyalServer& server, int seat) : key_(frame::DeriveBodyKey(QVNetworkProtocol::Settings().protocolKey, {})) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    protocol::PVPLoginCS login;
    login.token = server.MatchResult(seat).token;
    Send(kLogin, protocol::Encode(login));
  }
  ~Player() { Close(); }
  bool connected() const { return connected_; }
  void Send(std::int32_t id, std::string body) {
    frame::Scramble(body, key_);
    testkit::SendAll(fd_, frame::BuildChannelFrame(id, body));
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // The next frame of `id` the server sends, waiting on the socket for at
  // most `ms` without a frame; none when the wait runs out or the server closes.
  std::optional<frame::ReplyFrame> Next(std::int32_t id, int ms = 3000) {
    for (;;) {
      while (pending_.size() >= frame::kReplyHeaderLen) {
        const std::int32_t n = frame::GetInt32BE(pending_.data());
        if (n < 5 || pending_.size() < 4 + static_cast<size_t>(n)) break;
        frame::ReplyFrame f;
        f.code = static_cast<std::uint8_t>(pending_[4]);
        f.id = frame::GetInt32BE(pending_.data() + 5);
        f.body = pending_.substr(frame::kReplyHeaderLen, static_cast<size_t>(n) - 5);
        pending_.erase(0, 4 + static_cast<size_t>(n));
        frame::Scramble(f.body, key_);
        if (f.id == id) return f;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, ms) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<size_t>(got));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string key_, pending_;
};

protocol::PVPGetBattleSC Teams(std::vector<const char*> names) {
  protocol::PVPGetBattleSC teams;
  std::int32_t seat = 0;
  for (const char* name : names) {
    protocol::PVPTeam& team = teams.teams.emplace_back();
    if (!name) continue;  // a team without a player
    protocol::PVPPlayer& p = team.players.emplace_back();
    p.playerId = 700 + seat;
    p.name = name;
    p.battleIndex = ++seat;
    protocol::Card& card = p.defCards.emplace_back();
    card.id = 100 + seat;
    card.hp = 50;
  }
  return teams;
}

TEST(LoopbackRoyalServer, ASeatThatLeavesBeforeTheStartIsNotWaitedFor) {
  testkit::LoopbackRoyalServer server(42, Teams({"Ferrow", "Mossly", "Quarn"}));
  ASSERT_TRUE(server.Start());
  Player first(server, 0), second(server, 1), third(server, 2);
  for (Player* p : {&first, &second, &third}) {
    ASSERT_TRUE(p->connected());
    ASSERT_TRUE(p->Next(kLogin));
  }
  first.Send(kReady, {});
  second.Close();
  third.Send(kReady, {});
  EXPECT_TRUE(first.Next(kReady)) << "the start is not held for the seat that left";
  EXPECT_TRUE(third.Next(kReady));
  server.Stop();
}

TEST(LoopbackRoyalServer, ATeamWithoutAPlayerTakesNoSeat) {
  testkit::LoopbackRoyalServer server(42, Teams({"Ferrow", nullptr, "Tidel"}));
  ASSERT_EQ(server.seats(), 2);
  ASSERT_TRUE(server.Start());
  Player first(server, 0), second(server, 1);
  for (Player* p : {&first, &second}) {
    ASSERT_TRUE(p->Next(kLogin));
    p->Send(kReady, {});
  }
  ASSERT_TRUE(first.Next(kReady));
  ASSERT_TRUE(second.Next(kReady));
  // One seat goes: the other is told the result, both seats in it.
  second.Close();
  const auto result = first.Next(kResult);
  ASSERT_TRUE(result);
  protocol::PVPBattleResult2 decoded;
  ASSERT_TRUE(protocol::Decode(result->body, decoded));
  ASSERT_EQ(decoded.items.size(), 2u);
  EXPECT_EQ(decoded.items[0].name, "Ferrow");
  EXPECT_EQ(decoded.items[0].result, 1);
  EXPECT_EQ(decoded.items[1].name, "Tidel");
  EXPECT_EQ(decoded.items[1].result, 2);
  server.Stop();
}

}  // namespace
