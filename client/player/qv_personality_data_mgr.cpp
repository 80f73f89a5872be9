/*
 * Serves lookups on the personality table that the config load keeps in QVConfigTables, and can
 * replace that table with a copy whose mounts carry their substitute names and models. Lookups
 * read the current root on each call, so they follow a reload or a swap. The manager itself keeps
 * only a weak reference to the copy it last installed.
 */
#include "client/player/qv_personality_data_mgr.h"

#include "client/config/qv_config_load.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/log.h"

namespace {

std::unique_ptr<QVPersonalityDataMgr>& Slot() {
  static std::unique_ptr<QVPersonalityDataMgr> instance;
  return instance;
}

}  // namespace

QVPersonalityDataMgr* QVPersonalityDataMgr::SharedInstance() {
  if (!Slot()) Slot() = std::make_unique<QVPersonalityDataMgr>();
  return Slot().get();
}

void QVPersonalityDataMgr::Release() { Slot().reset(); }

std::shared_ptr<const LocalDataProto::QVPersonalityInfo> QVPersonalityDataMgr::Root() const {
  return QVConfigTables::Instance().personality;
}

// The reference, like a row pointer found through it, belongs to the table: hold Root() to keep it
// valid across a reload or a swap.
const LocalDataProto::QVPersonalityInfo& QVPersonalityDataMgr::Data() const {
  static const LocalDataProto::QVPersonalityInfo empty;
  const auto& root = QVConfigTables::Instance().personality;
  return root ? *root : empty;
}

const LocalDataProto::QVBadgeInfo* QVPersonalityDataMgr::GetBadgeInfoById(int32_t badgeId) const {
  for (const auto& row : Data().m_badgeInfoList)
    if (row.m_badgeId == badgeId) return &row;
  return nullptr;
}

std::string QVPersonalityDataMgr::GetTitleResName(int32_t titleId) const {
  for (const auto& row : Data().m_TitleList)
    if (row.m_titleID == titleId) return row.m_titleResource;
  return {};
}

void QVPersonalityDataMgr::ChangeMountToFake() {
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  if (!platform || !platform->IsFakeModel()) return;
  SwapMountsToFake();
}

void QVPersonalityDataMgr::SwapMountsToFake() {
  auto& root = QVConfigTables::Instance().personality;
  if (!root) {
    engine::Debug::LogWarning("QVPersonalityDataMgr: no personality table loaded; the mounts keep their names");
    return;
  }
  // A reload installs a different root, which no longer equals m_swapped, so the new table gets
  // its own swap.
  if (m_swapped.lock() == root) return;  // this table has its substitutes already
  // Readers may still hold the old root, so the names change in a copy.
  auto swapped = std::make_shared<LocalDataProto::QVPersonalityInfo>(*root);
  for (auto& mount : swapped->m_MountList) {
    if (!mount.m_mountNameFake.empty()) mount.m_mountName = mount.m_mountNameFake;
    if (!mount.m_mountResourceFake.empty()) mount.m_mountResource = mount.m_mountResourceFake;
  }
  root = swapped;
  m_swapped = swapped;
}
