#pragma once
// The dev server's royal battle lobby: the royal season line (1922), royal
// matching (1901 of type 4, other types go on to the one-to-one matchmaker)
// and its cancel (1903). Four queued players make one match: a loopback
// royal battle server holding their teams, and a match reply (1902: host,
// port, own seat token, one seed) riding on each one's next reply. Once the
// oldest has waited a few seconds of the server's clock, the server's own
// players (dev_house_players.h) fill the seats left. An
// account under an escape penalty is answered with the penalty (251048)
// instead of being queued.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevRoyalState {
  protocol::RoyalSDBattleSC season{};  // what 1922 answers
  std::string portrait = "head_01";    // the portrait sprite the boards show
  int32_t escapePenalty = 0;           // seconds left; above 0 refuses matching
  bool queued = false;
  // Logged for the tests.
  std::vector<protocol::PVPRequestMatchCS> matchRequests;
  int32_t cancels = 0;
};

// The score each place of a royal match gives, the winner's first: only the
// winner gains; the others lose, the first out the most.
inline constexpr std::array<std::int32_t, 4> kDevRoyalPlaceScores{40, -10, -20, -30};

void InstallDevRoyal(DevServer& server);
// Queues an account for royal matching as its 1901 would.
void DevRoyalQueue(DevServer& server, const std::string& account);
// The seats (battle indexes) given to the players of the next matches, in
// queue order, which is also the order of the teams reply; 1, 2, 3, 4 unless set.
void DevRoyalSetSeats(DevServer& server, std::vector<int32_t> battleIndexes);
// Royal matches made so far.
size_t DevRoyalMatchCount(DevServer& server);

}  // namespace testkit
