#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(LogCapture, CollectsLinesByLevelAndRestoresPreviousSink) {
  std::vector<std::string> outer;
  auto old = Debug::SetSink([&](LogLevel, std::string_view t) { outer.emplace_back(t); });
  {
    LogCapture capture;
    Debug::Log("scene loaded");
    Debug::LogWarning("slow frame");
    Debug::LogError("bad table row 3");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "row 3"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "row 3"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(outer.empty());
  }
  Debug::Log("after");
  Debug::SetSink(std::move(old));
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0], "after");
}

// Which lines the log writes at each level a user can pick: the level and
// every more severe one; the default drops traces only.
TEST(LogLevels, EachLevelWritesItselfAndWhatIsMoreSevere) {
  struct Case {
    std::optional<LogLevel> least;  // nullopt: the default
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {std::nullopt, {"milestone", "warning: slow frame", "error: bad row"}},
      {LogLevel::Trace, {"trace: step 1", "milestone", "warning: slow frame", "error: bad row"}},
      {LogLevel::Info, {"milestone", "warning: slow frame", "error: bad row"}},
      {LogLevel::Warning, {"warning: slow frame", "error: bad row"}},
      {LogLevel::Error, {"error: bad row"}},
  };
  const LogLevel before = Debug::Level();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.least ? std::string(LogLevelName(*c.least)) : "default");
    std::vector<std::string> written;
    auto old = Debug::SetSink([&](LogLevel level, std::string_view t) {
      const std::string_view prefix = level == LogLevel::Info ? "" : LogLevelName(level);
      written.push_back(prefix.empty() ? std::string(t) : std::string(prefix) + ": " + std::string(t));
    });
    Debug::SetLevel(c.least.value_or(before));
    EXPECT_EQ(Debug::TraceEnabled(), c.least == LogLevel::Trace);
    Debug::Trace("step 1");
    Debug::Log("milestone");
    Debug::LogWarning("slow frame");
    Debug::LogError("bad row");
    Debug::SetLevel(before);
    Debug::SetSink(std::move(old));
    EXPECT_EQ(written, c.written);
  }
}

TEST(LogLevels, NamesReadBackAndOthersAreNoLevel) {
  for (LogLevel level : {LogLevel::Trace, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    EXPECT_EQ(ParseLogLevel(LogLevelName(level)), level);
  for (std::string_view name : {"", "verbose", "TRACE", "warn", "info "}) EXPECT_EQ(ParseLogLevel(name), std::nullopt) << name;
}

// A capture reads every level, traces too, and gives the level back after.
TEST(LogCapture, ReadsTracesAndRestoresTheLevel) {
  Debug::SetLevel(LogLevel::Error);
  {
    LogCapture capture;
    Debug::Trace("step 2");
    EXPECT_TRUE(capture.Contains(LogLevel::Trace, "step 2"));
    EXPECT_EQ(capture.Dump(), "trace: step 2\n");
  }
  EXPECT_EQ(Debug::Level(), LogLevel::Error);
  Debug::SetLevel(LogLevel::Info);
}

TEST(LogCapture, SafeFromSeveralThreads) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) Debug::Log("x");
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(capture.Count(LogLevel::Info), 800u);
}

// A thread that logged before a new sink was set writes its next line to the
// new one, not to the sink it saw first.
TEST(LogSink, ThreadThatLoggedBeforeSeesTheNewSink) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  auto old = Debug::SetSink([&](LogLevel, std::string_view t) { first.emplace_back(t); });
  std::promise<void> logged, swapped;
  std::thread worker([&] {
    Debug::LogWarning("before");
    logged.set_value();
    swapped.get_future().wait();
    Debug::LogWarning("after");
  });
  logged.get_future().wait();
  Debug::SetSink([&](LogLevel, std::string_view t) { second.emplace_back(t); });
  swapped.set_value();
  worker.join();
  Debug::SetSink(std::move(old));
  EXPECT_EQ(first, std::vector<std::string>{"before"});
  EXPECT_EQ(second, std::vector<std::string>{"after"});
}

// A sink that logs, or sets another sink, while it writes a line: the line
// it logs goes to the sink then set, and the sink it replaced finishes its
// line first.
TEST(LogSink, SinkThatLogsOrReplacesItself) {
  std::vector<std::string> seen;
  std::vector<std::string> next;
  auto old = Debug::SetSink(nullptr);
  Debug::SetSink([&](LogLevel, std::string_view t) {
    seen.emplace_back(t);
    if (t == "nested") return;
    if (t == "swap") {
      Debug::SetSink([&](LogLevel, std::string_view u) { next.emplace_back(u); });
      seen.emplace_back("still here");
      Debug::LogWarning("from the old sink");
      return;
    }
    Debug::LogWarning("nested");
  });
  Debug::LogWarning("outer");
  Debug::LogWarning("swap");
  Debug::LogWarning("last");
  Debug::SetSink(std::move(old));
  EXPECT_EQ(seen, (std::vector<std::string>{"outer", "nested", "swap", "still here"}));
  EXPECT_EQ(next, (std::vector<std::string>{"from the old sink", "last"}));
}

// A line written by a thread's last object to end, after the sink the thread
// kept is gone and the sink was changed, still reaches the sink.
TEST(LogSinkChange, ALineFromAThreadsLastEndReachesTheSink) {
  std::vector<std::string> lines;
  auto old = Debug::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  std::thread([&lines] {
    struct LogsAtEnd {
      ~LogsAtEnd() { Debug::LogWarning("thread end"); }
    };
    thread_local LogsAtEnd atEnd;  // made before the thread's first line: it ends after the kept sink
    (void)&atEnd;
    Debug::LogWarning("running");
    Debug::SetSink([&lines](LogLevel, std::string_view t) { lines.push_back("new: " + std::string(t)); });
  }).join();
  Debug::SetSink(std::move(old));
  EXPECT_EQ(lines, (std::vector<std::string>{"running", "new: thread end"}));
}

// A replaced sink whose end logs is let go when this thread next logs: its
// line reaches the sink then set, after the line that let it go.
TEST(LogSink, ReplacedSinkThatLogsAsItGoes) {
  struct LogsAtEnd {
    ~LogsAtEnd() { Debug::LogWarning("old sink gone"); }
  };
  std::vector<std::string> lines;
  auto old = Debug::SetSink(nullptr);
  {
    auto noisy = std::make_shared<LogsAtEnd>();
    Debug::SetSink([noisy](LogLevel, std::string_view) {});
  }
  Debug::LogWarning("to the old sink");  // this thread now keeps it
  (void)Debug::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  Debug::LogWarning("to the new sink");
  Debug::SetSink(std::move(old));
  EXPECT_EQ(lines, (std::vector<std::string>{"to the new sink", "old sink gone"}));
}

}  // namespace
}  // namespace engine
