/*
 * Keeps one LogTool component reachable through a static pointer and closes the static writer and
 * file; F_Log drops its text.
 */
#include "client/ui/qv_log_tool.h"

#include "platform/engine/game_object.h"

LogTool* LogTool::m_logTool = nullptr;
std::unique_ptr<std::filebuf> LogTool::m_fileStream;
QVDateTime LogTool::m_startTime;
std::unique_ptr<std::ostream> LogTool::m_sw;

LogTool* LogTool::Instance() {
  if (!m_logTool) m_logTool = engine::GameObject::Create("LogTool")->AddComponent<LogTool>();
  return m_logTool;
}

void LogTool::F_Log(const std::string& /*text*/) {}

void LogTool::F_Close() {
  if (!m_fileStream) return;
  // The writer works on the file buffer, so it must be flushed and freed first.
  if (m_sw) m_sw->flush();
  m_sw.reset();
  m_fileStream->close();
  m_fileStream.reset();
}

void LogTool::OnDestroy() {
  if (m_logTool == this) m_logTool = nullptr;
}

void QVDontDestroyOnLoad::Awake() { engine::DontDestroyOnLoad(gameObject()); }
