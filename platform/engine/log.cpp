#include "platform/engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

// Shared, so a line takes a reference instead of copying the sink.
std::shared_ptr<const LogSink>& CurrentSink() {
  static std::shared_ptr<const LogSink> sink;
  return sink;
}

// Bumped under the mutex with each new sink: a thread's kept reference is
// good while the number it was taken at holds.
std::atomic<std::uint64_t> g_sinkVersion{0};

// The sink a thread last took, so a line costs no lock and no shared count
// while the sink stays. `depth` > 0 while this thread is inside a sink: a
// line logged from there takes a reference of its own, as the kept one is in
// use.
struct KeptSink {
  std::uint64_t version = ~std::uint64_t{0};
  std::shared_ptr<const LogSink> sink;
  int depth = 0;
  // Lines logged later in the thread's end (static destructors of the main
  // thread) take the way with a reference of their own.
  ~KeptSink() {
    sink.reset();
    depth = 1 << 20;
  }
};
thread_local KeptSink t_kept;

std::atomic<std::uint64_t> g_lines{0};

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return "trace: ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

// Counts the thread in the sink while it writes a line.
struct Inside {
  int& depth;
  explicit Inside(int& d) : depth(d) { ++depth; }
  ~Inside() { --depth; }
};

// A line the kept sink cannot take as it stands: the sink changed since the
// thread last took it, or the line comes from inside a sink, or there is none.
[[gnu::noinline]] void WriteTakingTheSink(LogLevel level, std::string_view text, KeptSink& kept) {
  const LogSink* call = nullptr;
  std::shared_ptr<const LogSink> own;
  std::shared_ptr<const LogSink> replaced;  // let go after the lock and the line: its end may log
  if (kept.depth == 0) {
    std::lock_guard lock(SinkMutex());
    replaced = std::exchange(kept.sink, CurrentSink());
    kept.version = g_sinkVersion.load(std::memory_order_relaxed);
    call = kept.sink.get();
  } else {
    std::lock_guard lock(SinkMutex());
    own = CurrentSink();
    call = own.get();
  }
  if (call) {
    Inside inside(kept.depth);
    (*call)(level, text);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
  if (!Writes(level)) return;
  g_lines.fetch_add(1, std::memory_order_relaxed);
  KeptSink& kept = t_kept;
  if (kept.depth == 0 && kept.sink && kept.version == g_sinkVersion.load(std::memory_order_acquire)) {
    Inside inside(kept.depth);
    (*kept.sink)(level, text);
    return;
  }
  WriteTakingTheSink(level, text, kept);
}

void Debug::Trace(std::string_view text) { Write(LogLevel::Trace, text); }
void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

LogSink Debug::SetSink(LogSink sink) {
  std::shared_ptr<const LogSink> next = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
  std::shared_ptr<const LogSink> old;
  {
    std::lock_guard lock(SinkMutex());
    old = std::exchange(CurrentSink(), std::move(next));
    g_sinkVersion.fetch_add(1, std::memory_order_release);
  }
  return old ? *old : LogSink{};
}

void Debug::SetLevel(LogLevel least) { least_.store(least); }

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
  for (LogLevel level : {LogLevel::Trace, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LogLevelName(level)) return level;
  return std::nullopt;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return "trace";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
std::uint64_t LogLinesWritten() { return g_lines.load(std::memory_order_relaxed); }

LogCapture::LogCapture() {
  previousLevel_ = Debug::Level();
  Debug::SetLevel(LogLevel::Trace);
  previous_ = Debug::SetSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    records_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Debug::SetSink(std::move(previous_));
  Debug::SetLevel(previousLevel_);
}

std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

bool LogCapture::Contains(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  for (const auto& r : records_)
    if (r.text.find(needle) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  for (const auto& r : records_)
    if (r.level == level && r.text.find(needle) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& r : records_) n += r.level == level;
  return n;
}

std::string LogCapture::Dump() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const auto& r : records_) {
    out += Prefix(r.level);
    out += r.text;
    out += '\n';
  }
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace engine
