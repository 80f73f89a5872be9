#include "platform/engine/log.h"
#include "platform/engine/log_count.h"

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

std::atomic<bool> g_info{true};
std::atomic<std::uint64_t> g_lines{0};
// Counts the sink's changes, from 1: a thread's kept copy of 0 is none.
std::atomic<std::uint64_t> g_sinkVersion{1};

// Set when the thread's kept sink is gone at the thread's end: lines written
// later (by other objects' ends) read the sink under the lock.
thread_local bool t_sinkGone = false;

// The sink a thread read last and the change it read it at. A replaced sink
// is let go by a thread at its next line or its end.
struct ThreadSink {
  std::uint64_t version = 0;
  std::shared_ptr<const LogSink> sink;
  int depth = 0;  // calls of the sink under way on this thread
  ~ThreadSink() { t_sinkGone = true; }
};
thread_local ThreadSink t_sink;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

void Emit(const LogSink* sink, LogLevel level, std::string_view text) {
  if (sink) {
    (*sink)(level, text);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Info && !g_info.load(std::memory_order_relaxed)) return;
  g_lines.fetch_add(1, std::memory_order_relaxed);
  // Each thread keeps the sink it last read and reads it again, under the
  // lock, only after a change. A line written from inside the sink's call
  // after a change takes its own copy: the one being called stays alive.
  const auto readUnderLock = [level, text] {
    std::shared_ptr<const LogSink> sink;
    {
      std::lock_guard lock(SinkMutex());
      sink = CurrentSink();
    }
    Emit(sink.get(), level, text);
  };
  if (t_sinkGone) return readUnderLock();
  ThreadSink& mine = t_sink;
  const std::uint64_t version = g_sinkVersion.load(std::memory_order_acquire);
  if (mine.version != version) {
    if (mine.depth > 0) return readUnderLock();
    std::shared_ptr<const LogSink> replaced;  // let go after the lock: its end may log
    std::lock_guard lock(SinkMutex());
    replaced = std::exchange(mine.sink, CurrentSink());
    mine.version = g_sinkVersion.load(std::memory_order_relaxed);
  }
  struct Depth {
    int& n;
    explicit Depth(int& at) : n(at) { ++n; }
    ~Depth() { --n; }
  } inCall(mine.depth);
  Emit(mine.sink.get(), level, text);
}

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

void Debug::SetInfoEnabled(bool on) { g_info.store(on); }
bool Debug::InfoEnabled() { return g_info.load(std::memory_order_relaxed); }
std::uint64_t LogLinesWritten() { return g_lines.load(std::memory_order_relaxed); }

LogCapture::LogCapture() {
  previousInfo_ = Debug::InfoEnabled();
  Debug::SetInfoEnabled(true);
  previous_ = Debug::SetSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    records_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Debug::SetSink(std::move(previous_));
  Debug::SetInfoEnabled(previousInfo_);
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
