#include "client/player/qv_badge_data_mgr.h"

#include <memory>

#include "client/config/qv_config_load.h"

namespace {

std::unique_ptr<QVBadgeDataMgr>& Slot() {
  static std::unique_ptr<QVBadgeDataMgr> instance;
  return instance;
}

}  // namespace

QVBadgeDataMgr* QVBadgeDataMgr::GetInstance() {
  if (!Slot()) Slot() = std::make_unique<QVBadgeDataMgr>();
  return Slot().get();
}

void QVBadgeDataMgr::Release() { Slot().reset(); }

const LocalDataProto::QVBadgeInfo* QVBadgeDataMgr::GetLocalBadgeInfo(int32_t badgeId) {
  const auto& table = QVConfigTables::Instance().personality;
  if (!table) return nullptr;
  for (const auto& row : table->m_badgeInfoList)
    if (row.m_badgeId == badgeId) return &row;
  return nullptr;
}
