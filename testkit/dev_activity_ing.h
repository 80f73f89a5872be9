#pragma once
// The dev server's ongoing activities per trainer: the activity list pushed
// after the login data (6502), the states it answers (6506) and the claims,
// fund purchases and points exchanges it checks against them (6505, 6509,
// 7160). The server decides; the client changes nothing on its own word.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "generated/protocol/messages.h"
#include "testkit/dev_ledger.h"

namespace testkit {

class DevServer;

struct DevActivityIngState {
  protocol::GetActivityListSC list;     // pushed after the login data when not empty
  protocol::GetActivityStateSC states;  // one per activity
  int32_t fundPrice = 1000;  // diamonds
  // When an activity began (the server's date, ms); one not named counts the
  // whole ledger. Its stored progress and tiers are those before the ledger.
  std::map<int32_t, int64_t> beganMs;
  // The server day a daily activity's stored claims belong to; one not named
  // holds today's. A new day starts them afresh.
  std::map<int32_t, int64_t> claimsDay;
};

// A list covering the three layouts and the kinds 1, 8, 12, 14, 15, 22, 33
// and 39 in tab 0, one recharge activity in tab 1, with their states.
DevActivityIngState SampleActivityIng();
// An activity's dates as the server writes them, from its first day to its
// last on the server's calendar: "2 Jan to 9 Jan".
std::string DevActivityDatesText(int64_t firstDayMs, int64_t lastDayMs);
// Each activity of the list gets its own dates: from when it began (its
// `beganMs`, else the day before `nowMs`) for `days` days, its own count
// where `daysOf` names one.
void DevDateActivities(DevActivityIngState& s, int64_t nowMs, const std::map<int32_t, int32_t>& daysOf);

void InstallDevActivityIng(DevServer& server);
// The states as the server answers them on `nowMs`: the recharge activities
// go on by the ledger's purchases since each began: crystals bought (kinds 1
// and 33, the loop earning a claim at each threshold it passes), days
// recharged (kind 5) and the day's money (kind 12, a claim for each time the
// day's money holds a tier's amount, up to the tier's daily limit); a tier the
// progress reaches becomes claimable.
protocol::GetActivityStateSC DevActivityStates(const DevActivityIngState& s, const DevLedger& ledger, int64_t nowMs);

}  // namespace testkit
