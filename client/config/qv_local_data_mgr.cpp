/*
 * Creates the single manager on first use and hands each newly read rune root to both the manager
 * and QVConfigTables, which then share one object.
 */
#include "client/config/qv_local_data_mgr.h"

#include "client/config/qv_config_load.h"

QVLocalDataMgr* QVLocalDataMgr::Instance() {
  static auto* self = new QVLocalDataMgr();
  return self;
}

void QVLocalDataMgr::F_Init() {
  auto sys = LoadInfo<LocalDataProto::QVLocalRuneSys>(PD_RuneSys);
  v_LocalRuneSys = sys;
  QVConfigTables::Instance().runeSys = sys;
}

void QVLocalDataMgr::SetRuneSysForTests(std::shared_ptr<const LocalDataProto::QVLocalRuneSys> sys) {
  v_LocalRuneSys = std::move(sys);
}
