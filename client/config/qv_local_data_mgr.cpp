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
  const std::string file = std::string("/Xml/RC2/") + name + ".pb";
  auto sys = std::make_shared<LocalDataProto::QVLocalRuneSys>();
  std::string error;
  // A table that breaks off keeps the rows read before the fault.
  try {
    if (!LocalDataProto::Decode(qv_config_load_detail::ReadTableBytes(file), *sys, &error, file))
      qv_config_load_detail::FailDecode(file, error);
  } catch (const std::exception& e) {
    engine::Debug::LogError("[" + std::to_string(engine::Time::frameCount()) + "]序列化文件时，存在问题pbFileName:" + name +
                            " (" + e.what() + ")");
  }
  v_LocalRuneSys = sys;
  QVConfigTables::Instance().runeSys = sys;
}

void QVLocalDataMgr::SetRuneSysForTests(std::shared_ptr<const LocalDataProto::QVLocalRuneSys> sys) {
  v_LocalRuneSys = std::move(sys);
}
