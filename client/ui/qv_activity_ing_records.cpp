/*
 * Turns the server's activity list and activity states into the records the windows read, keyed by
 * position in the message. Missing texts become empty strings, and the per-tier lists go through
 * Tiers, which fills at most twenty slots. Building the list rows also writes the all-day activity
 * id into the UI system, so that call has an effect beyond its result; building states has none.
 */
#include "client/ui/qv_activity_ing_records.h"

#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"

namespace qvui {

namespace {

// Slots beyond the source's size keep the value they had. With logDropped each surplus element
// logs its own error, so 25 elements give five.
template <class Src, class Dst, class Convert>
void Tiers(const Src& from, Dst& to, Convert convert, bool logDropped = false) {
  for (size_t i = 0; i < from.size(); ++i) {
    if (i < kActivityTiers) to[i] = convert(from[i]);
    else if (logDropped) engine::Debug::LogError("activity rewards: more than 20 tiers, the rest dropped");
  }
}

std::string Text(const std::optional<std::string>& t) { return t.value_or(""); }

}  // namespace

int ActivityPanelStyle(int type) {
  // These kinds are settled before the ranges below, where 19, 25, 28, 41 and 42 would fall under
  // "above 10" and get 3. Kind 25 thus gives 2, while 33 gives 3.
  switch (type) {
    case 19: case 28: case 41: case 42: return 1;
    case 20: return 3;
    case 25: return 2;
    default: break;
  }
  if (type == 1 || type == 5 || type == 6 || type > 10) return 3;
  if (type >= 2 && type <= 4) return 1;
  return 2;
}

std::map<int, ActivityIngXml_1> BuildActivityIngRows(const protocol::GetActivityListSC& list, bool logDropped) {
  std::map<int, ActivityIngXml_1> rows;
  int ordinary = 0, other = 0;
  for (size_t i = 0; i < list.activityList.size(); ++i) {
    const protocol::Activity& a = list.activityList[i];
    ActivityIngXml_1 row;
    row.activityId = a.activityId;
    row.activityType = a.activityType;
    row.XnlDate_19 = ActivityPanelStyle(a.activityType);
    // Class 0 has its own counter and all other classes share the second: classes 0, 0, 1, 0, 2, 1
    // get the orders 1, 2, 1, 3, 2, 3.
    row.tabOrder = a.activityClass == 0 ? ++ordinary : ++other;
    // A list without a kind 12 leaves the earlier id in place.
    if (a.activityType == 12) QVUISystem::Instance()->m_ActivityAllDayGetId = a.activityId;
    row.activityName = Text(a.activityName);
    row.activityIcon = Text(a.activityIcon);
    row.activityDateDescription = Text(a.activityDateDescription);
    row.activityStartDate = Text(a.activityStartDate);
    row.activityEndDate = Text(a.activityEndDate);
    row.timeInDay_1 = Text(a.timeInDay_1);
    row.timeInDay_2 = Text(a.timeInDay_2);
    row.timeInDay_3 = Text(a.timeInDay_3);
    row.activityIntro = Text(a.activityIntro);
    row.activityTips = Text(a.activityTips);
    row.activityCondition = a.activityCondition;
    row.activitySpeArgs = a.activitySpeArgs;
    row.XnlDate_18 = a.activityClass;
    Tiers(a.rewardDrops, row.rewardDrops, [](const auto& d) { return std::optional<protocol::DropItems>(d); });
    // Only the requirements pass logDropped on; surplus drops and texts of the same activity are
    // cut silently.
    Tiers(a.rewardRequire, row.XnlDate_17, [](int v) { return v; }, logDropped);
    Tiers(a.requireText, row.XnlDate_20, Text);
    Tiers(a.requireStr, row.XnlDate_21, Text);
    rows.emplace(static_cast<int>(i), std::move(row));
  }
  return rows;
}

ActivityIngXml_3 MakeActivityIngState(const protocol::ActivityState& s) {
  ActivityIngXml_3 row;
  row.activityId = s.activityId;
  row.progress = s.progress;
  row.isOpen = s.isOpen;
  row.ext = s.ext;
  const bool open = s.isOpen;
  // Only the award states depend on open; the limits and counts below are copied for closed
  // activities too, without a tier limit.
  Tiers(s.awardState, row.XmlDate, [open](int v) { return open ? v : 0; });
  row.maxTimes.assign(s.awardTimesLimit.begin(), s.awardTimesLimit.end());
  row.getTimes.assign(s.hasaAwardTimes.begin(), s.hasaAwardTimes.end());
  return row;
}

std::map<int, ActivityIngXml_3> BuildActivityIngStates(const protocol::GetActivityStateSC& states) {
  std::map<int, ActivityIngXml_3> rows;
  for (size_t i = 0; i < states.activityState.size(); ++i)
    rows.emplace(static_cast<int>(i), MakeActivityIngState(states.activityState[i]));
  return rows;
}

}  // namespace qvui
