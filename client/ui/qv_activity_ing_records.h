#pragma once
// The ongoing-activity records built from the server's activity list (6502)
// and states (6506, 6503): one builder for the UI system's reply handler and
// the window's manager. Main thread only.

#include <map>

#include "client/config/qv_data_holders.h"
#include "generated/protocol/messages.h"

namespace qvui {

inline constexpr size_t kActivityTiers = 20;

// The panel layout (1 to 3) of an activity kind.
int ActivityPanelStyle(int activityType);

// The list records by list position; tabs number their activities from 1.
// Sets the UI system's all-day activity (the last kind 12). With `logDropped`
// each reward requirement past the twentieth is logged as an error.
std::map<int, ActivityIngXml_1> BuildActivityIngRows(const protocol::GetActivityListSC& list, bool logDropped);

// One state record; a closed activity's award states read 0.
ActivityIngXml_3 MakeActivityIngState(const protocol::ActivityState& state);
std::map<int, ActivityIngXml_3> BuildActivityIngStates(const protocol::GetActivityStateSC& states);

// The ongoing-activities button's red dot: set on the city screen, else
// kept for the screen to show when it opens.
void ShowActivityDot();

// The first record of the activity, or null.
template <class Record>
Record* FindActivityRecord(std::map<int, Record>& records, int activityId) {
  for (auto& [key, r] : records)
    if (r.activityId == activityId) return &r;
  return nullptr;
}

}  // namespace qvui
