#pragma once
// The player's badges: the server's progress on each (push 2400), the
// badge rows and conditions of the personality table, and the badge just
// finished that waits to be announced. A badge is announced once, when a
// change push makes it finished: outside battle at once (unless the peak
// level window shows), otherwise by the city after the battle. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVBadgeDataMgr {
 public:
  // A badge's kind, the table's `m_badgeType`.
  enum Badgetype : int32_t { E_COLLECT = 1, E_BATTLE = 2, E_CLUB = 3, E_ACTIVITY = 4 };

  static QVBadgeDataMgr* GetInstance();
  // Drops the shared instance (a fresh process for tests).
  static void Release();
  // Whether the top-grade window stands: a new badge waits until it closes.
  static bool& topGadeisShow();

  // Push 2400 reaches GetBadgeDataInfo / UpdateBadgeInfo by its kind.
  static void InstallReplyRoutes();

  // Table rows (of the loaded personality table), first match, or null.
  static const LocalDataProto::QVBadgeInfo* GetLocalBadgeInfo(int32_t badgeId);
  static const LocalDataProto::QVBadgeConditionInfo* GetLocalBadgeConditionInfo(int32_t badgeId);
  static bool IsCollectType(int32_t badgeId) { return IsKind(badgeId, E_COLLECT); }
  static bool IsBattleType(int32_t badgeId) { return IsKind(badgeId, E_BATTLE); }
  static bool IsClubType(int32_t badgeId) { return IsKind(badgeId, E_CLUB); }
  static bool IsActivityType(int32_t badgeId) { return IsKind(badgeId, E_ACTIVITY); }

  // A full push: the server list becomes the pushed badges (id and progress).
  void GetBadgeDataInfo(const protocol::BadgeInfoSyncS& push);
  // A change push: stored badges take the pushed progress; one that becomes
  // finished waits to be announced (the last in stored order wins).
  void UpdateBadgeInfo(const protocol::BadgeInfoSyncS& push);
  // Any push: the worn badge is the push's useBadgeId (0: none).
  void SetUseBadge(int32_t useBadgeId);

  // Progress at least the condition's first argument; false for a badge the
  // server list lacks or without a table or condition row.
  bool IsFinishBadge(int32_t badgeId) const;
  int GetFinishBadgeCount() const;
  const protocol::BadgeInfo* GetPbBadgeInfo(int32_t badgeId) const;

  const std::optional<protocol::BadgeInfo>& GetSelfBadgeInfo() const { return m_waitBadge; }
  void ReleaseBadgeId() { m_waitBadge.reset(); }
  // The worn badge, or none.
  const std::optional<protocol::BadgeInfo>& GettaskBadgeId() const { return m_taskBadgeInfo; }

  std::vector<protocol::BadgeInfo> m_pbBadgeDataList;
  // The badge earned but not yet announced.
  std::optional<protocol::BadgeInfo> m_waitBadge;
  std::optional<protocol::BadgeInfo> m_taskBadgeInfo;

 private:
  static bool IsKind(int32_t badgeId, Badgetype kind);
  bool IsFinished(const protocol::BadgeInfo& badge) const;
};
