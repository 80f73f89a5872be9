#pragma once
// The engine's debug log: plain lines at three levels. Thread-safe. Tests swap
// the sink with LogCapture to read what was logged.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Replaces the sink (nullptr restores the default, which writes to stderr).
  // Returns the previous sink.
  static LogSink SetSink(LogSink sink);

  // Info lines on or off (on by default; a LogCapture turns them on while it
  // lives). Headless runs that read only warnings and errors turn them off,
  // and busy call sites ask InfoEnabled before they build a line: inline, so
  // asking costs those callers a load, not a call.
  static void SetInfoEnabled(bool on);
  static bool InfoEnabled() { return infoLines_.load(std::memory_order_relaxed); }

 private:
  static inline std::atomic<bool> infoLines_{true};
};

struct LogRecord {
  LogLevel level;
  std::string text;
};

// Collects every log line for its lifetime; restores the previous sink after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  // True when some line (of any level, or of `level`) contains `needle`.
  bool Contains(std::string_view needle) const;
  bool Contains(LogLevel level, std::string_view needle) const;
  size_t Count(LogLevel level) const;
  std::string Dump() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
  LogSink previous_;
  bool previousInfo_ = true;
};

}  // namespace engine
