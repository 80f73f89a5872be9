#pragma once
// The rune tables: read during the login's table loading into a new root
// that replaces the old one. A failed read is logged and leaves an empty
// record, so the rune screens show nothing instead of failing. Main thread
// only.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "client/config/qv_config_load.h"
#include "generated/config/records.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

class QVLocalDataMgr {
 public:
  // The rune table's file name.
  static constexpr const char* PD_RuneSys = "RuneSys";

  static QVLocalDataMgr* Instance();

  // None before the first F_Init.
  std::shared_ptr<const LocalDataProto::QVLocalRuneSys> v_LocalRuneSys;

  // Reads "/Xml/RC2/RuneSys.pb"; never throws.
  void F_Init();

  // A new T read from "/Xml/RC2/<pbFileName>.pb"; never throws: a failure is
  // logged and the record keeps the rows decoded before the fault.
  template <class T>
  static std::shared_ptr<T> LoadInfo(std::string_view pbFileName) {
    const std::string name(pbFileName);
    const std::string file = "/Xml/RC2/" + name + ".pb";
    auto instance = std::make_shared<T>();
    std::string error;
    try {
      if (!LocalDataProto::Decode(qv_config_load_detail::ReadTableBytes(file), *instance, &error, file))
        qv_config_load_detail::FailDecode(file, error);
    } catch (const std::exception& e) {
      engine::Debug::LogError("[" + std::to_string(engine::Time::frameCount()) + "]序列化文件时，存在问题pbFileName:" +
                              name + " (" + e.what() + ")");
    }
    return instance;
  }

  // Tests: the tables as given (none forgets them).
  void SetRuneSysForTests(std::shared_ptr<const LocalDataProto::QVLocalRuneSys> sys);
};
