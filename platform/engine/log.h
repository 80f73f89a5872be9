#pragma once
// The engine's debug log: plain lines at four levels. Thread-safe. Tests swap
// the sink with LogCapture to read what was logged.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Least to most severe. Trace: the step-by-step account of a battle or a
// frame, for whoever asks; Info: a milestone a user reads; Warning and Error:
// faults, always written unless the user picks a higher level.
enum class LogLevel { Trace, Info, Warning, Error };

// "trace", "info", "warning", "error"; nullopt for any other name.
std::optional<LogLevel> ParseLogLevel(std::string_view name);
std::string_view LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Debug {
 public:
  static void Trace(std::string_view text);
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Replaces the sink (nullptr restores the default, which writes to stderr).
  // Returns the previous sink.
  static LogSink SetSink(LogSink sink);

  // The least level written: Info by default, so traces are dropped unless
  // asked for (a LogCapture writes every level while it lives). Busy call
  // sites ask TraceEnabled before they build a line: inline, so asking costs
  // those callers a load, not a call.
  static void SetLevel(LogLevel least);
  static LogLevel Level() { return least_.load(std::memory_order_relaxed); }
  static bool Writes(LogLevel level) { return level >= Level(); }
  static bool TraceEnabled() { return Writes(LogLevel::Trace); }

 private:
  static inline std::atomic<LogLevel> least_{LogLevel::Info};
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
  LogLevel previousLevel_ = LogLevel::Info;
};

// How many lines the log has written so far, at any level (only those of the
// levels written): a cache asks it to keep only what was made without a word
// in the log, so a later make that would log again still does.
std::uint64_t LogLinesWritten();

}  // namespace engine
