#include "testkit/loopback_royal_server.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"

namespace testkit {

using QVNetworkProtocol::ProtocolId;

namespace {

constexpr std::int32_t Id(ProtocolId id) { return static_cast<std::int32_t>(id); }
constexpr std::int32_t kTurnEnd = 3;
constexpr std::int32_t kDoNothing = 999;

}  // namespace

LoopbackRoyalServer::LoopbackRoyalServer(std::int64_t randomSeed, protocol::PVPGetBattleSC teams)
    : LoopbackSeatServer("LoopbackRoyalServer", "royal-seat-", randomSeed), teams_(std::move(teams)) {
  for (const protocol::PVPTeam& team : teams_.teams) {
    // A team without a player has nobody to seat.
    if (team.players.empty()) {
      engine::Debug::LogError("LoopbackRoyalServer: a team without a player is left out");
      continue;
    }
    Seat& seat = seats_.emplace_back();
    const protocol::PVPPlayer& player = team.players.front();
    seat.playerId = player.playerId;
    seat.name = player.name;
    seat.battleIndex = player.battleIndex;
    for (const protocol::Card& card : player.defCards) {
      const auto id = static_cast<std::int32_t>(card.id & 0xffffffff);
      seat.cards.insert(id);
      if (card.hp <= 0) seat.fainted.insert(id);
    }
  }
}

LoopbackRoyalServer::~LoopbackRoyalServer() { Stop(); }

bool LoopbackRoyalServer::Start() {
  if (seats_.size() < 2 || seats_.size() > 4) {
    engine::Debug::LogError(fmt::format("LoopbackRoyalServer: {} seats; a royal match has two to four", seats_.size()));
    return false;
  }
  return Listen();
}

void LoopbackRoyalServer::SetHouseSeat(int seat, HousePlayer player) {
  std::lock_guard lock(mutex_);
  if (seat < 0 || seat >= seats()) {
    engine::Debug::LogError(fmt::format("LoopbackRoyalServer: no seat {} for the house player", seat));
    return;
  }
  Seat& s = seats_[static_cast<size_t>(seat)];
  s.house.emplace(std::move(player));
  s.connected = true;
  s.ready = true;
}

std::vector<LoopbackRoyalServer::Placement> LoopbackRoyalServer::TakePlacements() {
  std::lock_guard lock(mutex_);
  return std::exchange(placements_, {});
}

std::int32_t LoopbackRoyalServer::GainAt(int place) const {
  return place >= 0 && static_cast<size_t>(place) < teams_.dmScores.size() ? teams_.dmScores[static_cast<size_t>(place)] : 0;
}

void LoopbackRoyalServer::Place(Seat& s) {
  if (s.place >= 0) return;
  s.place = static_cast<int>(std::count_if(seats_.begin(), seats_.end(), [&](const Seat& o) { return &o != &s && Live(o); }));
  placements_.push_back({s.playerId, s.place, GainAt(s.place)});
}

size_t LoopbackRoyalServer::Scripts() const {
  std::lock_guard lock(mutex_);
  return scripts_;
}

std::vector<int> LoopbackRoyalServer::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

bool LoopbackRoyalServer::ResultSent() const {
  std::lock_guard lock(mutex_);
  return resultSent_;
}

void LoopbackRoyalServer::Handle(int fd, int& seat, std::int32_t id, const std::string& body) {
  if (id == Id(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    protocol::PVPLoginCS login;
    seat = -1;
    if (protocol::Decode(body, login) && login.token) {
      for (int s = 0; s < seats(); ++s)
        if (*login.token == SeatToken(s) && !seats_[static_cast<size_t>(s)].connected) seat = s;
    }
    if (seat < 0) {
      SendTo(fd, 1, id, {});
      return;
    }
    Seat& own = seats_[static_cast<size_t>(seat)];
    own.fd = fd;
    own.connected = true;
    SendTo(fd, 0, id, protocol::Encode(protocol::PVPLoginSC()));
    return;
  }
  if (seat < 0) return;  // nothing before a login
  Seat& own = seats_[static_cast<size_t>(seat)];
  if (id == Id(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011)) {
    SendTo(fd, 0, id, protocol::Encode(teams_));
    return;
  }
  if (id == Id(ProtocolId::E_REAL_PVP_READY_TO_PLAY_10012)) {
    own.ready = true;
    StartIfAllReady();
    return;
  }
  if (id != Id(ProtocolId::E_REAL_PVP_ACTION_REQ_10013)) return;
  protocol::PVPActionCS cmd;
  if (!protocol::Decode(body, cmd)) {
    SendTo(fd, 1, id, {});
    return;
  }
  SendTo(fd, 0, id, {});
  for (const protocol::PVPRoundKilled& k : cmd.killed) {
    for (Seat& s : seats_) {
      if (s.battleIndex != k.targetBattleIndex || !s.cards.contains(k.targetCardId)) continue;
      s.fainted.insert(k.targetCardId);
      if (s.fainted.size() == s.cards.size() && !s.out) {
        Place(s);
        s.out = true;
      }
    }
  }
  const protocol::PVPActionCS cue = cmd;
  if (Live(own)) own.pending.push_back(std::move(cmd));
  AnswerForHouse(cue);
  RelayIfComplete();
}

void LoopbackRoyalServer::AnswerForHouse(const protocol::PVPActionCS& cue) {
  const int n = seats();
  for (int k = 0; k < n; ++k) {
    Seat& s = seats_[static_cast<size_t>(k)];
    if (!s.house || !Live(s) || !s.pending.empty()) continue;
    // Each of the server's players takes on the seat before its own still
    // fighting, person or not, as players spread over their foes: no seat
    // has every other aiming at it.
    std::int32_t target = 0;
    for (int step = 1; step < n && target == 0; ++step)
      if (const Seat& other = seats_[static_cast<size_t>((k - step + n) % n)]; Live(other)) target = other.battleIndex;
    s.pending.push_back(s.house->AnswerRoyal(cue, s.fainted, target));
  }
}

void LoopbackRoyalServer::StartIfAllReady() {
  if (started_) return;
  // A seat that left is not waited for; it is announced before the first script.
  for (const Seat& s : seats_)
    if (!s.left && !(s.connected && s.ready)) return;
  started_ = true;
  for (const Seat& s : seats_)
    if (s.connected) SendTo(s.fd, 0, Id(ProtocolId::E_REAL_PVP_READY_TO_PLAY_10012), {});
}

void LoopbackRoyalServer::RelayIfComplete() {
  if (!started_ || resultSent_) return;
  const auto standing = std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return s.connected && !s.out; });
  if (standing <= 1) {
    protocol::PVPBattleResult2 result;
    result.battleType = 5;
    for (Seat& s : seats_)
      if (Live(s)) Place(s);
    for (const Seat& s : seats_) {
      protocol::PVPBattleResultItem& item = result.items.emplace_back();
      item.playerId = s.playerId;
      item.name = s.name;
      item.index = s.battleIndex;
      item.result = s.place == 0 ? 1 : 2;
      // The score before the battle, the royal level it stands at, and what its place gives.
      for (const protocol::PVPTeam& team : teams_.teams)
        for (const protocol::PVPPlayer& p : team.players)
          if (p.battleIndex == s.battleIndex) {
            item.score = p.score;
            item.level = p.pvpLevel;
          }
      item.gainScore = GainAt(s.place);
    }
    result.endDesc = "one seat is left";
    resultSent_ = true;
    const std::string bytes = protocol::Encode(result);
    for (const Seat& s : seats_)
      if (s.connected) SendTo(s.fd, 0, Id(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1905), bytes);
    return;
  }
  bool anyLive = false;
  for (const Seat& s : seats_) {
    if (!Live(s)) continue;
    anyLive = true;
    if (s.pending.empty()) return;
  }
  if (!anyLive) return;
  // Departures reach everyone at the same point: just before the script.
  protocol::PVPOfflineSC offline;
  for (Seat& s : seats_) {
    if (s.connected || s.dropNoticed) continue;
    s.dropNoticed = true;
    offline.battleIndexes.push_back(s.battleIndex);
  }
  protocol::PVPRoundActionsSC script;
  bool roundEnd = true;
  for (Seat& s : seats_) {
    if (!Live(s)) continue;
    const protocol::PVPActionCS cmd = s.pending.front();
    s.pending.erase(s.pending.begin());
    protocol::PVPAction& action = script.actions.emplace_back();
    action.type = cmd.type;
    action.actionBattleIndex = s.battleIndex;
    action.skillId = cmd.skillId;
    action.targetBattleIndex = cmd.targetBattleIndex;
    action.targetBattleIndexes = cmd.targetBattleIndexes;
    action.cardId = cmd.cardId;
    roundEnd = roundEnd && (cmd.type == kTurnEnd || cmd.type == kDoNothing);
  }
  if (roundEnd) {
    for (Seat& s : seats_) {
      if (s.connected || s.out || s.dropListed || !s.dropNoticed) continue;
      s.dropListed = true;
      script.indexes.push_back(s.battleIndex);
    }
  }
  ++scripts_;
  const std::string offlineBytes = protocol::Encode(offline);
  const std::string bytes = protocol::Encode(script);
  protocol::PVPBattleScoreRankingsSC rankings;
  if (roundEnd) {
    std::vector<std::pair<size_t, std::int32_t>> order;  // seat, cards still up
    for (size_t s = 0; s < seats_.size(); ++s)
      order.emplace_back(s, static_cast<std::int32_t>(seats_[s].cards.size() - seats_[s].fainted.size()));
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (size_t r = 0; r < order.size(); ++r) {
      protocol::PVPBattleScoreRank& rank = rankings.rankings.emplace_back();
      rank.battleIndex = seats_[order[r].first].battleIndex;
      rank.ranking = static_cast<std::int32_t>(r) + 1;
      rank.score = order[r].second;
    }
  }
  const std::string rankBytes = protocol::Encode(rankings);
  for (const Seat& s : seats_) {
    if (!s.connected) continue;
    if (!offline.battleIndexes.empty()) SendTo(s.fd, 0, Id(ProtocolId::E_REAL_PVP_OFFLINE_10022), offlineBytes);
    SendTo(s.fd, 0, Id(ProtocolId::E_REAL_PVP_ACTION_LIST_10014), bytes);
    if (roundEnd) SendTo(s.fd, 0, Id(ProtocolId::E_REAL_PVP_RANKING_10031), rankBytes);
  }
  if (onScript_) onScript_(scripts_);
}

void LoopbackRoyalServer::Drop(int seat) {
  Seat& s = seats_[static_cast<size_t>(seat)];
  const bool wasLive = Live(s);
  if (wasLive && started_ && !resultSent_) Place(s);
  s.connected = false;
  s.left = true;
  s.fd = -1;
  s.pending.clear();
  StartIfAllReady();
  if (!wasLive) {
    s.dropNoticed = true;  // out already: nobody is told
    return;
  }
  dropped_.push_back(seat);
  RelayIfComplete();
}

void LoopbackRoyalServer::Closed(int fd, int seat) {
  if (seat >= 0 && seats_[static_cast<size_t>(seat)].fd == fd) Drop(seat);
}

}  // namespace testkit
