#pragma once
// A loopback real-time battle server for one match of two players: each
// player logs in with its seat's token, both are told to play once both are
// ready, and the server relays the round: once it holds the next action of
// every seat it sends all of them, in seat order, to both players. The
// shared seed goes out with the match reply the test hands each player.
// Binds 127.0.0.1 on a port the OS chooses.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/loopback_house_player.h"
#include "testkit/loopback_seat_server.h"

namespace testkit {

class LoopbackMatchServer : public LoopbackSeatServer {
 public:
  static constexpr int kSeats = 2;

  explicit LoopbackMatchServer(std::int64_t randomSeed);
  ~LoopbackMatchServer() override;

  bool Start() { return Listen(); }

  // Rounds relayed so far.
  size_t RelayedRounds() const;

  // Call before Start. The teams (10011) a logged-in player asks for; none
  // set: the ask goes unanswered.
  void SetTeams(protocol::PVPGetBattleSC teams);
  // The battle index of seat 0 in relayed actions (seat 1 has the next).
  void SetFirstBattleIndex(std::int32_t index);
  // A seat's end of battle (10021), called on a server thread outside the
  // server's lock.
  using EndReport = std::function<void(int seat, const protocol::PVPBattleEndCS&)>;
  void OnBattleEnd(EndReport report);
  // Seats logged in so far.
  size_t LoggedInSeats() const;
  // Call before Start: the server plays the seat itself; it takes no login,
  // is ready at once and answers each action of the other seat.
  void SetHouseSeat(int seat, HousePlayer player);

 private:
  struct Seat {
    int fd = -1;
    bool ready = false;
    bool ended = false;  // its end reported, or counted when it left
    std::deque<protocol::PVPAction> actions;
    std::optional<HousePlayer> house;
  };
  void Handle(int fd, int& seat, std::int32_t id, const std::string& body) override;
  void Closed(int fd, int seat) override;
  void Queue(int seat, const protocol::PVPActionCS& cmd);  // needs mutex_

  std::array<Seat, kSeats> seats_;
  size_t rounds_ = 0;
  std::optional<protocol::PVPGetBattleSC> teams_;
  std::int32_t firstIndex_ = 0;
  EndReport endReport_;
  size_t logins_ = 0;
};

}  // namespace testkit
