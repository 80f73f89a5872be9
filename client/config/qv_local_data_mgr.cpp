#include "client/config/qv_local_data_mgr.h"

#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

QVLocalDataMgr* QVLocalDataMgr::Instance() {
  static auto* self = new QVLocalDataMgr();
  return self;
}

void QVLocalDataMgr::F_Init() {
  const char* name = "RuneSys";
  std::shared_ptr<const LocalDataProto::QVLocalRuneSys> sys;
  try {
    sys = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalRuneSys>(std::string("/Xml/RC2/") + name + ".pb");
  } catch (const std::exception& e) {
    engine::Debug::LogError("[" + std::to_string(engine::Time::frameCount()) + "]序列化文件时，存在问题pbFileName:" + name +
                            " (" + e.what() + ")");
  }
  if (!sys) sys = std::make_shared<LocalDataProto::QVLocalRuneSys>();
  v_LocalRuneSys = sys;
  QVConfigTables::Instance().runeSys = sys;
}

void QVLocalDataMgr::SetRuneSysForTests(std::shared_ptr<const LocalDataProto::QVLocalRuneSys> sys) {
  v_LocalRuneSys = std::move(sys);
}
