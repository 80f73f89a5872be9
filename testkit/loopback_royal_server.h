#pragma once
// A loopback real-time battle server for one royal match of two to four
// players. Each player logs in with its seat's token and asks for the teams
// the test gave; once every seat is ready all are told to play. A phase's
// script (10014) goes out, the same bytes to every seat, once every live seat
// has sent its action; a round's end is answered with the round-end actions.
// A seat is out when its socket closes (the others get a 10022 just before
// the next script, and the next round's end answer names it in `indexes`)
// or when reported faintings cover its team; with one seat
// left the result (1905) goes to everyone still connected, each seat with the
// score its place gives (the teams' `dmScores`); the places are kept for the
// game server to credit (TakePlacements). Rankings (10031)
// follow every round's end. A seat may be the server's own (HousePlayer):
// it answers each phase a player opens. Binds 127.0.0.1 on a port the OS
// chooses.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/loopback_house_player.h"
#include "testkit/loopback_seat_server.h"

namespace testkit {

class LoopbackRoyalServer : public LoopbackSeatServer {
 public:
  // `teams` holds one team of one player per seat, seat k with battleIndex k + 1;
  // a team without a player takes no seat.
  LoopbackRoyalServer(std::int64_t randomSeed, protocol::PVPGetBattleSC teams);
  ~LoopbackRoyalServer() override;

  bool Start();

  int seats() const { return static_cast<int>(seats_.size()); }
  size_t Scripts() const;            // phases relayed so far
  std::vector<int> Dropped() const;  // seats whose socket closed while live, in order
  bool ResultSent() const;
  // Call before Start: told the count after every script sent, on a server
  // thread under the server's lock (it must not call back into the server).
  void OnScript(std::function<void(size_t scripts)> hook) { onScript_ = std::move(hook); }
  // Call before Start: the server plays the seat itself; it takes no login,
  // is ready at once and answers each phase the players open.
  void SetHouseSeat(int seat, HousePlayer player);
  // One player's place in the battle: 0 the winner, 3 the first out of four.
  struct Placement {
    std::int32_t playerId = 0;
    int place = 0;
    std::int32_t gainScore = 0;  // the teams' `dmScores` at that place, 0 without one
  };
  // The places decided since the last call, in the order they were decided:
  // a seat's when its team is out or its socket closes, the winner's with the result.
  std::vector<Placement> TakePlacements();

 private:
  struct Seat {
    int fd = -1;
    bool connected = false;
    bool ready = false;
    bool out = false;  // every card fainted, or gone
    bool dropNoticed = false;
    bool dropListed = false;  // named in a round's end answer
    bool left = false;        // its socket closed after the login
    std::int32_t playerId = 0;
    decltype(protocol::PVPPlayer::name) name;
    std::int32_t battleIndex = 0;
    std::set<std::int32_t> cards, fainted;
    std::vector<protocol::PVPActionCS> pending;
    std::optional<HousePlayer> house;
    int place = -1;  // decided when the seat is out, or with the result
  };
  void Handle(int fd, int& seat, std::int32_t id, const std::string& body) override;
  void Closed(int fd, int seat) override;
  void Drop(int seat);                                                               // needs mutex_
  void StartIfAllReady();                                                            // needs mutex_
  void RelayIfComplete();                                                            // needs mutex_
  void AnswerForHouse(const protocol::PVPActionCS& cue);                             // needs mutex_
  bool Live(const Seat& s) const { return s.connected && !s.out; }
  void Place(Seat& s);  // needs mutex_: the seat leaves the standing ones
  std::int32_t GainAt(int place) const;

  protocol::PVPGetBattleSC teams_;
  std::vector<Seat> seats_;
  bool started_ = false;  // everyone was told to play
  bool resultSent_ = false;
  size_t scripts_ = 0;
  std::vector<int> dropped_;
  std::function<void(size_t)> onScript_;
  std::vector<Placement> placements_;  // decided, not yet taken
};

}  // namespace testkit
