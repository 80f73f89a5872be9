/*
 * Stores the server's badge progress and decides, with the personality table's conditions, when a
 * badge is finished and announced. A 2400 push enters through the reply route: badgeInfoSync 0
 * replaces the stored list, any other value merges progress into it, and both then set the worn
 * badge. Finished is not stored but worked out from the table at each question. A merge touches
 * only badges already stored, so a full push has to come first.
 */
#include "client/player/qv_badge_data_mgr.h"

#include <algorithm>
#include <memory>

#include "client/core/qv_app_state.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_creature_screens.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"

namespace {

std::unique_ptr<QVBadgeDataMgr>& Slot() {
  static std::unique_ptr<QVBadgeDataMgr> instance;
  return instance;
}

}  // namespace

// Lives outside the instance, so Release leaves it as it was.
bool& QVBadgeDataMgr::topGadeisShow() {
  static bool shown = false;
  return shown;
}

QVBadgeDataMgr* QVBadgeDataMgr::GetInstance() {
  if (!Slot()) Slot() = std::make_unique<QVBadgeDataMgr>();
  return Slot().get();
}

void QVBadgeDataMgr::Release() { Slot().reset(); }

void QVBadgeDataMgr::InstallReplyRoutes() {
  // Only the address matters: it names this class as the owner of the route.
  static const char owner = 0;
  QVReplyRoutes::Add(QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_GET_BADGE_INFO_2400), &owner,
                     [](const QVReplyFrame& frame) {
                       protocol::BadgeInfoSyncS push;
                       // A push that does not decode leaves list and worn badge untouched.
                       if (!QVReplyRoutes::Decode(frame, push, "QVBadgeDataMgr", "badge push (2400)")) return;
                       QVBadgeDataMgr* mgr = GetInstance();
                       if (push.badgeInfoSync == 0)
                         mgr->GetBadgeDataInfo(push);
                       else
                         mgr->UpdateBadgeInfo(push);
                       mgr->SetUseBadge(push.useBadgeId);
                     });
}

const LocalDataProto::QVBadgeInfo* QVBadgeDataMgr::GetLocalBadgeInfo(int32_t badgeId) {
  return QVPersonalityDataMgr::SharedInstance()->GetBadgeInfoById(badgeId);
}

// Goes from badge id to the row's unlock id, then to the condition with that id. The result points
// into the loaded table, so it must not be kept across a reload.
const LocalDataProto::QVBadgeConditionInfo* QVBadgeDataMgr::GetLocalBadgeConditionInfo(int32_t badgeId) {
  const LocalDataProto::QVBadgeInfo* row = GetLocalBadgeInfo(badgeId);
  if (!row) return nullptr;
  for (const auto& c : QVPersonalityDataMgr::SharedInstance()->Data().m_badgeConditonList)
    if (c.m_unLockId == row->m_badgeUnlockId) return &c;
  return nullptr;
}

bool QVBadgeDataMgr::IsKind(int32_t badgeId, Badgetype kind) {
  const LocalDataProto::QVBadgeInfo* row = GetLocalBadgeInfo(badgeId);
  return row && row->m_badgeType == kind;
}

void QVBadgeDataMgr::GetBadgeDataInfo(const protocol::BadgeInfoSyncS& push) {
  m_pbBadgeDataList.clear();
  for (const auto& b : push.badgeInfo) {
    // Only id and progress are taken over; other fields, such as needCount, keep their defaults.
    protocol::BadgeInfo& kept = m_pbBadgeDataList.emplace_back();
    kept.badgeId = b.badgeId;
    kept.progress = b.progress;
  }
}

void QVBadgeDataMgr::UpdateBadgeInfo(const protocol::BadgeInfoSyncS& push) {
  // Stored order drives the loop, so a pushed badge missing from the list is ignored. With 1, 2, 3
  // stored and 3, 2 both finished by one push, 3 is visited last and is the one kept.
  for (auto& stored : m_pbBadgeDataList) {
    for (const auto& b : push.badgeInfo) {
      if (b.badgeId != stored.badgeId) continue;
      // Must be read before the progress is overwritten, or the change to finished could not be
      // seen.
      const bool wasFinished = IsFinished(stored);
      stored.progress = b.progress;
      // Announced once: further progress on a finished badge is no news.
      if (!wasFinished && IsFinished(stored)) m_waitBadge = b;
    }
  }
  // May still hold a badge finished in battle by an earlier push; the next change push outside
  // battle then announces it.
  if (!m_waitBadge) return;
  if (QVAppState::m_staBattleRunning) return;  // the city announces it after the battle
  if (!topGadeisShow()) QVCreatureScreens::Get().AnnounceBadge(m_waitBadge->badgeId);
  // Runs whether or not the window was opened, so a badge finished while topGadeisShow() is true
  // is dropped.
  m_waitBadge.reset();
}

void QVBadgeDataMgr::SetUseBadge(int32_t useBadgeId) {
  if (useBadgeId == 0) {
    m_taskBadgeInfo.reset();
    return;
  }
  // Only the id is filled in; progress has to be read from the stored list.
  protocol::BadgeInfo worn;
  worn.badgeId = useBadgeId;
  m_taskBadgeInfo = worn;
}

bool QVBadgeDataMgr::IsFinished(const protocol::BadgeInfo& badge) const {
  const LocalDataProto::QVBadgeConditionInfo* c = GetLocalBadgeConditionInfo(badge.badgeId);
  return c && badge.progress >= c->m_unLockArges_1;
}

const protocol::BadgeInfo* QVBadgeDataMgr::GetPbBadgeInfo(int32_t badgeId) const {
  auto it = std::find_if(m_pbBadgeDataList.begin(), m_pbBadgeDataList.end(),
                         [&](const protocol::BadgeInfo& b) { return b.badgeId == badgeId; });
  // Points into the list, so the next full push invalidates it.
  return it == m_pbBadgeDataList.end() ? nullptr : &*it;
}

bool QVBadgeDataMgr::IsFinishBadge(int32_t badgeId) const {
  const protocol::BadgeInfo* b = GetPbBadgeInfo(badgeId);
  return b && IsFinished(*b);
}

int QVBadgeDataMgr::GetFinishBadgeCount() const {
  return static_cast<int>(std::count_if(m_pbBadgeDataList.begin(), m_pbBadgeDataList.end(),
                                        [this](const protocol::BadgeInfo& b) { return IsFinished(b); }));
}
