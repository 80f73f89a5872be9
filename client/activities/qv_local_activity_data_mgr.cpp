/*
 * Keeps one store, built on first use, that holds the activity table and the latest server
 * replies. The table arrives through a config load step, and the lookups at the end read it or
 * give a neutral answer while it is absent. Clearing the replies leaves the table in place.
 */
#include "client/activities/qv_local_activity_data_mgr.h"

#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

namespace {

// The holder is allocated once and not deleted, so no destructor tears the store down at exit.
std::unique_ptr<QVLocalActivityDataMgr>& Slot() {
  static auto* slot = new std::unique_ptr<QVLocalActivityDataMgr>();
  return *slot;
}

}  // namespace

QVLocalActivityDataMgr* QVLocalActivityDataMgr::Instance() {
  if (!Slot()) Slot() = std::make_unique<QVLocalActivityDataMgr>();
  return Slot().get();
}

void QVLocalActivityDataMgr::ResetForTests() { Slot().reset(); }

void QVLocalActivityDataMgr::InstallLoader(QVInstallRecord& record) {
  // The store is looked up when the step runs, so one recreated after a reset still gets the
  // table.
  QVConfigLoad::SetLoader(record, kLoadStep, [] { Instance()->LoadLoaclActivityData(); });
}

void QVLocalActivityDataMgr::ClearServerReplies() {
  m_activitySwitchInfo.reset();
  m_activityListData.reset();
  m_activityStateDatas.reset();
  m_zqflDisposerInfoSC.reset();
  m_battlePassInfo.reset();
}

void QVLocalActivityDataMgr::LoadLoaclActivityData() {
  m_localActivityData = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalActiviyInfo>(kTableFile);
}

const std::vector<LocalDataProto::QVLocalOnLineReward>& QVLocalActivityDataMgr::GetAllOnlineReward() const {
  static const std::vector<LocalDataProto::QVLocalOnLineReward> none;
  if (!m_localActivityData) {
    engine::Debug::LogWarning("QVLocalActivityDataMgr: the activity table is not loaded; no online gifts");
    return none;
  }
  return m_localActivityData->m_onlineRewardList;
}

const LocalDataProto::QVLocalOnLineReward* QVLocalActivityDataMgr::GetOnlineRewardByOnLineTime(int onLineTime) const {
  for (const auto& tier : GetAllOnlineReward())
    if (tier.m_OnlineTime == onLineTime) return &tier;
  return nullptr;
}

bool QVLocalActivityDataMgr::IsZqflClaimed() const {
  return !m_zqflDisposerInfoSC || m_zqflDisposerInfoSC->isGetReward == 2;
}
