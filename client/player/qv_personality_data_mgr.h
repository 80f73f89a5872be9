#pragma once
// The personality table (titles, mounts, badges, champion chests, crystal
// mines): the root the config load decoded, swapped in only when a load
// succeeds, so a failed reload keeps the previous table for every reader.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "generated/config/records.h"

class QVPersonalityDataMgr {
 public:
  static QVPersonalityDataMgr* SharedInstance();
  static void Release();  // tests

  // The loaded table, or null before the first successful load.
  std::shared_ptr<const LocalDataProto::QVPersonalityInfo> Root() const;
  // The loaded table; an empty one before the first load.
  const LocalDataProto::QVPersonalityInfo& Data() const;

  // First match in table order, or null / the empty string.
  const LocalDataProto::QVBadgeInfo* GetBadgeInfoById(int32_t badgeId) const;
  std::string GetTitleResName(int32_t titleId) const;

  // In fake-content mode the mounts take their substitute names and models
  // (empty substitutes leave a field as it is); once per loaded table.
  void ChangeMountToFake();
  // The swap itself on the loaded table, whatever the mode (for the above and tests).
  void SwapMountsToFake();

 private:
  std::weak_ptr<const LocalDataProto::QVPersonalityInfo> m_swapped;
};
