#pragma once
// The dev server's ongoing activities per trainer: the activity list pushed
// after the login data (6502), the states it answers (6506) and the claims,
// fund purchases and points exchanges it checks against them (6505, 6509,
// 7160). The server decides; the client changes nothing on its own word.

#include <cstdint>
#include <map>
#include <utility>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevActivityIngState {
  protocol::GetActivityListSC list;     // pushed after the login data when not empty
  protocol::GetActivityStateSC states;  // one per activity
  // (activity id, 1-based tier) -> the species a claim of that tier grants.
  std::map<std::pair<int32_t, int32_t>, int32_t> creatureTiers;
  int32_t fundPrice = 1000;  // diamonds
  // The server's day (days since the epoch) of the last recharge: a
  // recharge-days activity counts a day once.
  int64_t rechargedDay = -1;
};

// A list covering the three layouts and the kinds 1, 8, 12, 14, 15, 22, 33
// and 39 in tab 0, one recharge activity in tab 1, with their states.
DevActivityIngState SampleActivityIng();

void InstallDevActivityIng(DevServer& server);
// A recharge of `crystals` on the server's `day`: the open activities that
// count recharges (kinds 1 and 33) go on by them, those that count recharge
// days (kind 5) by one on a day not counted yet, and a tier the progress
// reaches becomes claimable.
void DevCountRecharge(DevActivityIngState& s, int32_t crystals, int64_t day);

}  // namespace testkit
