#pragma once
// The trace log facade the battle code calls (it writes nothing) and the
// component that keeps its object across scene loads. Main thread only.

#include <fstream>
#include <memory>

#include "client/core/qv_date_time.h"
#include "platform/engine/component.h"

class LogTool : public engine::Component {
 public:
  ENGINE_CLONEABLE(LogTool)

  static LogTool* m_logTool;
  static std::unique_ptr<std::filebuf> m_fileStream;
  static QVDateTime m_startTime;
  static std::unique_ptr<std::ostream> m_sw;

  // The component, on a new object "LogTool" the first time.
  static LogTool* Instance();
  static void F_Log(const std::string& text);
  // Closes the writer, then the file, when a file is open.
  static void F_Close();

 protected:
  void OnApplicationQuit() override { F_Close(); }
  void OnDestroy() override;
};

class QVDontDestroyOnLoad : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDontDestroyOnLoad)

 protected:
  void Awake() override;
};
