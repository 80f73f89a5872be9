#pragma once
// The badges the player earns: the badge rows of the personality table and
// the badge waiting to be announced. Least form: the server's badge updates
// are not read here yet. Main thread only.

#include <cstdint>
#include <optional>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVBadgeDataMgr {
 public:
  static QVBadgeDataMgr* GetInstance();
  // Drops the shared instance (a fresh process for tests).
  static void Release();

  // The badge row of the id, or null (no table, or no such row).
  static const LocalDataProto::QVBadgeInfo* GetLocalBadgeInfo(int32_t badgeId);

  // The badge earned but not yet announced.
  std::optional<protocol::BadgeInfo> m_waitBadge;
  void ReleaseBadgeId() { m_waitBadge.reset(); }
};
