/*
 * Keeps the activity data and the reward dot up to date from four server replies, whether or not
 * the windows that show them are open. Install ties each reply id to a handler, which decodes the
 * frame and writes to the local activity data, the ongoing-activities manager or the entry
 * manager's raid mirror. The dot depends on order: RewardDue reads the rows that the list reply
 * stores, so states that arrive before the list raise no dot.
 */
#include "client/activities/qv_activity_replies_part.h"

#include <algorithm>
#include <memory>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_activity_mgr.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/core/qv_reply_routes.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_activity_ing_records.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"

namespace {

using QVNetworkProtocol::ProtocolId;

// Only the address matters: it marks the routes as belonging to this part, and Uninstall must pass
// the same one.
const char kOwner = 0;

constexpr int32_t Id(ProtocolId id) { return static_cast<int32_t>(id); }
constexpr int32_t kList = Id(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6502);
constexpr int32_t kStateUpdate = Id(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6503);
constexpr int32_t kStates = Id(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6506);
constexpr int32_t kDragonRaid = Id(ProtocolId::E_RECHARGE_ACTIVITY_MSG_1241);

template <class T>
bool Decode(const QVReplyFrame& frame, T& msg, const char* what) {
  return QVReplyRoutes::Decode(frame, msg, "QVActivityRepliesPart", what);
}

void Skipped(const char* what) { engine::Debug::Log(std::string("QVActivityRepliesPart: ") + what + " not available; skipped"); }

// The server's lists may be shorter than the number of tiers; a missing entry counts as 0.
int At(const std::vector<int32_t>& list, size_t i) { return i < list.size() ? list[i] : 0; }

// Whether the state has a reward to claim; `needOpen` makes the award-state
// rules ask for an open activity too.
bool RewardDue(const protocol::ActivityState& s, bool needOpen) {
  QVActivityIngMgr* mgr = QVActivityIngMgr::Instance();
  if (!mgr) return false;
  // The keys are list positions, so the rows are searched by activity id. Several rows may carry
  // the same id, and one with a reward due is enough.
  for (const auto& [key, e] : mgr->m_ActivityIngXml_1) {
    if (e.activityId != s.activityId || e.activityType == 14 || e.XnlDate_18 != 0) continue;
    if (e.activityType == 39 || e.activityType == 40) {
      // A tier is due when its threshold is set, lies strictly below ext and has a claim left.
      // With threshold 5, limit 3 and 2 taken, ext 6 is due but ext 5 is not.
      for (size_t j = 0; j < qvui::kActivityTiers; ++j)
        if (e.XnlDate_17[j] >= 1 && At(s.awardTimesLimit, j) - At(s.hasaAwardTimes, j) >= 1 &&
            e.XnlDate_17[j] < s.ext)
          return true;
      // These two types are settled by their tiers alone: neither needOpen nor the award states
      // are looked at.
      continue;
    }
    if (needOpen && !s.isOpen) continue;
    // An award state of 1 is due for every type that gets here; type 33 also accepts higher
    // values, so a 2 counts for it alone.
    const bool anyDue = std::any_of(s.awardState.begin(), s.awardState.end(), [&](int v) {
      return e.activityType == 33 ? v >= 1 : v == 1;
    });
    if (anyDue) return true;
  }
  return false;
}

void OnList(const QVReplyFrame& frame) {
  auto msg = std::make_shared<protocol::GetActivityListSC>();
  if (!Decode(frame, *msg, "activity list")) return;
  // Built before the message is handed on. The local data keeps the message even when there is no
  // manager to take the rows.
  std::map<int, ActivityIngXml_1> rows = qvui::BuildActivityIngRows(*msg, true);
  QVLocalActivityDataMgr::Instance()->SetActivityListData(msg);
  if (QVActivityIngMgr* mgr = QVActivityIngMgr::Instance()) mgr->m_ActivityIngXml_1 = std::move(rows);
  else Skipped("the ongoing-activities rows");
}

// The update replaces the whole state of its own activity, found by id (the
// map's keys are list positions, not activity ids).
void OnStateUpdate(const QVReplyFrame& frame) {
  protocol::UpdateActivityStateSC msg;
  if (!Decode(frame, msg, "activity state") || !msg.activityState) return;
  const protocol::ActivityState& s = *msg.activityState;
  // More award states than tiers: the whole update is dropped before anything is written.
  if (s.awardState.size() > qvui::kActivityTiers) return;
  if (QVActivityIngMgr* mgr = QVActivityIngMgr::Instance()) {
    // An activity without a record is not added, but it can still raise the dot below.
    if (ActivityIngXml_3* kept = qvui::FindActivityRecord(mgr->m_ActivityIngXml_3, s.activityId))
      *kept = qvui::MakeActivityIngState(s);
  } else {
    Skipped("the ongoing-activities states");
  }
  // The open check here covers types 39 and 40 too, which needOpen would not reach.
  if (s.isOpen && RewardDue(s, false)) qvui::ShowActivityDot();
}

void OnStates(const QVReplyFrame& frame) {
  auto msg = std::make_shared<protocol::GetActivityStateSC>();
  if (!Decode(frame, *msg, "activity states")) return;
  QVLocalActivityDataMgr::Instance()->SetActivityStates(msg);
  // Stops at the first reward due, since one is enough for the dot.
  for (const protocol::ActivityState& s : msg->activityState)
    if (RewardDue(s, true)) return qvui::ShowActivityDot();
}

void OnDragonRaid(const QVReplyFrame& frame) {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  if (parent && parent->FindChild(QVActivityMgr::kUIName)) return;  // the open entry window takes it
  protocol::GetDragonRaidInfoSC msg;
  if (!Decode(frame, msg, "dragon raid")) return;
  if (QVActivityMgr* entry = QVActivityMgr::Instance())
    QVActivityMgr::FillDragonRaid(entry->m_DragonDate1, msg, "QVActivityRepliesPart");
  else
    Skipped("the dragon raid record");
}

}  // namespace

void QVActivityRepliesPart::Install() {
  QVReplyRoutes::Add(kList, &kOwner, OnList);
  QVReplyRoutes::Add(kStateUpdate, &kOwner, OnStateUpdate);
  QVReplyRoutes::Add(kStates, &kOwner, OnStates);
  QVReplyRoutes::Add(kDragonRaid, &kOwner, OnDragonRaid);
}

void QVActivityRepliesPart::Uninstall() {
  // The ids must match those in Install; a route added there and left out here would stay
  // registered.
  for (int32_t id : {kList, kStateUpdate, kStates, kDragonRaid}) QVReplyRoutes::Remove(id, &kOwner);
}
