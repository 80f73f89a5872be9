#pragma once
// The dev server's own players: made-up trainers who take the seats a
// real-time queue leaves empty once its oldest player has waited a few
// seconds of the server's clock, so that one person plays every real-time
// mode to its end. The battle server plays their seats (HousePlayer); they
// have no account, so nothing is counted for them.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;
struct DevAccount;

// How long a queue waits for people before the server's players sit down.
inline constexpr int64_t kHouseSeatWaitMs = 5000;

// Whether the server's players sit down by a player who joined at
// `joinedMs`: the wait is over, and his own client is asking, so that the
// match reply rides on the reply in hand; never on his cancel, which takes
// him out of the queue first. Needs the server's lock.
bool DevHouseSeatDue(const DevServer& server, const std::string& waiting, int64_t joinedMs);

// The n-th player of the server, met by `like`: the same level, and one
// creature of a sample species for each of `likeTeam`'s at its level (three
// at the trainer's level without a team), at full HP by the species table,
// with the skills its species has grown by then; `raised`: its creatures
// raised as a trainer's of their level are (a gym's seasoned members).
// The same arguments give the same player. Needs the server's lock.
protocol::PVPPlayer DevHouseRival(const DevServer& server, int n, const DevAccount& like,
                                  const std::vector<protocol::Card>& likeTeam, int32_t battleIndex, bool raised = false);
// The skills real-time battles do not allow, by the player table, which the
// server's players keep off as a player's client refuses them.
std::set<int32_t> DevHouseBarredSkills(const DevServer& server);
// The n-th player's id and name, the same in every mode and on every board.
int32_t DevHousePlayerId(int n);
const char* DevHousePlayerName(int n);

}  // namespace testkit
