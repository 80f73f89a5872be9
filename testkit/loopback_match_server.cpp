#include "testkit/loopback_match_server.h"

#include <utility>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"

namespace testkit {

using QVNetworkProtocol::ProtocolId;

namespace {

constexpr std::int32_t Id(ProtocolId id) { return static_cast<std::int32_t>(id); }
constexpr std::int32_t kWon = 1, kLost = 2;  // a battle end's result

}  // namespace

LoopbackMatchServer::LoopbackMatchServer(std::int64_t randomSeed)
    : LoopbackSeatServer("LoopbackMatchServer", "match-seat-", randomSeed) {}

LoopbackMatchServer::~LoopbackMatchServer() { Stop(); }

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

void LoopbackMatchServer::SetHouseSeat(int seat, HousePlayer player) {
  if (seat < 0 || seat >= kSeats) {
    engine::Debug::LogError("LoopbackMatchServer: no seat " + std::to_string(seat) + " for the house player");
    return;
  }
  std::lock_guard lock(mutex_);
  seats_[seat].house.emplace(std::move(player));
  seats_[seat].ready = true;
}

void LoopbackMatchServer::Handle(int fd, int& seat, std::int32_t id, const std::string& body) {
  if (id == Id(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    protocol::PVPLoginCS login;
    seat = -1;
    if (protocol::Decode(body, login) && login.token) {
      for (int s = 0; s < kSeats; ++s)
        if (*login.token == SeatToken(s) && !seats_[s].house) seat = s;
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
    // A seat the server has ended already (its foe left) reports its end as
    // well; the battle counted it when it ended it.
    if (std::exchange(seats_[seat].ended, true)) return;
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
  Queue(seat, cmd);
  // The house answers the phase this action opens, once per phase.
  for (int s = 0; s < kSeats; ++s)
    if (seats_[s].house && seats_[s].actions.empty()) Queue(s, seats_[s].house->AnswerOneToOne(cmd));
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

void LoopbackMatchServer::Queue(int seat, const protocol::PVPActionCS& cmd) {
  protocol::PVPAction& action = seats_[seat].actions.emplace_back();
  action.type = cmd.type;
  action.actionBattleIndex = seat + firstIndex_;
  action.skillId = cmd.skillId;
  action.cardId = cmd.cardId;
}

// A player who leaves a battle he logged in to before its end (the escape
// button closes the channel) has lost it; a player still in it has won and
// is told the battle is over.
void LoopbackMatchServer::Closed(int fd, int seat) {
  for (Seat& s : seats_)
    if (s.fd == fd) s.fd = -1;
  if (seat < 0 || seat >= kSeats || seats_[seat].ended) return;
  auto count = [this](int at, std::int32_t result) {
    seats_[at].ended = true;
    protocol::PVPBattleEndCS end;
    end.result = result;
    if (endReport_) deferred_.push_back([report = endReport_, at, end] { report(at, end); });
    return end;
  };
  count(seat, kLost);
  const int other = 1 - seat;
  Seat& stays = seats_[other];
  if (stays.house || stays.ended || stays.fd < 0) return;
  SendTo(stays.fd, 0, Id(ProtocolId::E_REAL_PVP_BATTLE_END_10021), protocol::Encode(count(other, kWon)));
}

}  // namespace testkit
