#include "testkit/loopback_match_server.h"

#include <unistd.h>

#include "client/protocol/codec.h"
#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "client/net/protocol_id.h"
#include "platform/engine/log.h"
#include "testkit/loopback_channel.h"

namespace testkit {

namespace frame = QVNetworkProtocol::frame;
using QVNetworkProtocol::ProtocolId;

namespace {

constexpr std::int32_t Id(ProtocolId id) { return static_cast<std::int32_t>(id); }

std::string SeatToken(int seat) { return "match-seat-" + std::to_string(seat); }

}  // namespace

LoopbackMatchServer::LoopbackMatchServer(std::int64_t randomSeed)
    : seed_(randomSeed), key_(frame::DeriveBodyKey(QVNetworkProtocol::Settings().protocolKey, {})) {}

LoopbackMatchServer::~LoopbackMatchServer() { Stop(); }

bool LoopbackMatchServer::Start() {
  if (!listener_.Open("LoopbackMatchServer")) return false;
  acceptThread_ = std::thread(&LoopbackMatchServer::Accept, this);
  return true;
}

void LoopbackMatchServer::Stop() {
  listener_.Wake();
  if (acceptThread_.joinable()) acceptThread_.join();
  for (std::thread& t : serveThreads_)
    if (t.joinable()) t.join();
  serveThreads_.clear();
  listener_.Close();
}

protocol::PVPMatchResultSC LoopbackMatchServer::MatchResult(int seat) const {
  protocol::PVPMatchResultSC reply;
  reply.code = 0;
  reply.host = "127.0.0.1";
  reply.port = listener_.port();
  reply.token = SeatToken(seat);
  reply.randomSeed = seed_;
  return reply;
}

size_t LoopbackMatchServer::RelayedRounds() const {
  std::lock_guard lock(mutex_);
  return rounds_;
}

void LoopbackMatchServer::SetTeams(protocol::PVPGetBattleSC teams) {
  std::lock_guard lock(mutex_);
  teams_ = std::move(teams);
}

void LoopbackMatchServer::SetFirstBattleIndex(std::int32_t index) {
  std::lock_guard lock(mutex_);
  firstIndex_ = index;
}

void LoopbackMatchServer::OnBattleEnd(EndReport report) {
  std::lock_guard lock(mutex_);
  endReport_ = std::move(report);
}

size_t LoopbackMatchServer::LoggedInSeats() const {
  std::lock_guard lock(mutex_);
  return logins_;
}

void LoopbackMatchServer::Accept() {
  channel::AcceptEach(listener_, [this](int fd) { serveThreads_.emplace_back(&LoopbackMatchServer::Serve, this, fd); });
}

void LoopbackMatchServer::SendTo(int fd, std::uint8_t code, std::int32_t id, const std::string& body) {
  channel::SendReply(fd, key_, code, id, body);
}

void LoopbackMatchServer::Handle(int fd, int& seat, std::int32_t id, const std::string& body) {
  if (id == Id(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    protocol::PVPLoginCS login;
    seat = -1;
    if (protocol::Decode(body, login) && login.token) {
      for (int s = 0; s < kSeats; ++s)
        if (*login.token == SeatToken(s)) seat = s;
    }
    if (seat < 0) {
      SendTo(fd, 1, id, {});
      return;
    }
    seats_[seat].fd = fd;
    ++logins_;
    SendTo(fd, 0, id, {});
    return;
  }
  if (seat < 0) return;  // nothing before a login
  if (id == Id(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011)) {
    if (teams_) SendTo(fd, 0, id, protocol::Encode(*teams_));
    return;
  }
  if (id == Id(ProtocolId::E_REAL_PVP_BATTLE_END_10021)) {
    protocol::PVPBattleEndCS end;
    if (!protocol::Decode(body, end)) {
      engine::Debug::LogError("LoopbackMatchServer: an end of battle that does not decode; ignored");
      SendTo(fd, 1, id, {});
      return;
    }
    SendTo(fd, 0, id, {});
    if (endReport_) deferred_.push_back([report = endReport_, seat, end] { report(seat, end); });
    return;
  }
  if (id == Id(ProtocolId::E_REAL_PVP_READY_TO_PLAY_10012)) {
    seats_[seat].ready = true;
    for (const Seat& s : seats_)
      if (!s.ready) return;
    for (const Seat& s : seats_) SendTo(s.fd, 0, id, {});
    return;
  }
  if (id != Id(ProtocolId::E_REAL_PVP_ACTION_REQ_10013)) return;
  protocol::PVPActionCS cmd;
  if (!protocol::Decode(body, cmd)) {
    SendTo(fd, 1, id, {});
    return;
  }
  SendTo(fd, 0, id, {});
  protocol::PVPAction& action = seats_[seat].actions.emplace_back();
  action.type = cmd.type;
  action.actionBattleIndex = seat + firstIndex_;
  action.skillId = cmd.skillId;
  action.cardId = cmd.cardId;
  for (const Seat& s : seats_)
    if (s.actions.empty()) return;
  protocol::PVPRoundActionsSC round;
  for (Seat& s : seats_) {
    round.actions.push_back(s.actions.front());
    s.actions.pop_front();
  }
  ++rounds_;
  const std::string relay = protocol::Encode(round);
  for (const Seat& s : seats_) SendTo(s.fd, 0, Id(ProtocolId::E_REAL_PVP_ACTION_LIST_10014), relay);
}

void LoopbackMatchServer::Serve(int fd) {
  int seat = -1;
  channel::ServeFrames(listener_, fd, key_, "LoopbackMatchServer", [&](std::int32_t id, std::string body) {
    std::vector<std::function<void()>> after;
    {
      std::lock_guard lock(mutex_);
      Handle(fd, seat, id, body);
      after.swap(deferred_);
    }
    for (auto& call : after) call();
  });
  std::lock_guard lock(mutex_);
  for (Seat& s : seats_)
    if (s.fd == fd) s.fd = -1;
  ::close(fd);
}

}  // namespace testkit
