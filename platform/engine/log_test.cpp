#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <memory>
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

// Every line after a change of the sink reaches the new one, whichever
// thread changed it, also when it was changed from inside the old one's
// call (which must live on until it returns).
TEST(LogSinkChange, TheNextLineReachesTheNewSink) {
  enum class From { ThisThread, AnotherThread, InsideTheOldSink };
  const struct {
    const char* name;
    From from;
  } cases[] = {
      {"this thread", From::ThisThread},
      {"another thread", From::AnotherThread},
      {"inside the old sink's call", From::InsideTheOldSink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> first, second;
    auto toSecond = [&second](LogLevel, std::string_view t) { second.emplace_back(t); };
    auto old = Debug::SetSink([&, keep = std::make_shared<std::string>("old sink")](LogLevel, std::string_view t) {
      first.emplace_back(t);
      if (c.from != From::InsideTheOldSink || t != "change") return;
      Debug::SetSink(toSecond);
      Debug::LogWarning("inside");
      first.emplace_back(*keep);  // the replaced sink's own state is still there
    });
    Debug::LogWarning("before");
    if (c.from == From::ThisThread) {
      Debug::SetSink(toSecond);
    } else if (c.from == From::AnotherThread) {
      std::thread([&] { Debug::SetSink(toSecond); }).join();
    } else {
      Debug::LogWarning("change");
    }
    Debug::LogWarning("after");
    Debug::SetSink(std::move(old));
    const std::vector<std::string> expectFirst =
        c.from == From::InsideTheOldSink ? std::vector<std::string>{"before", "change", "old sink"}
                                         : std::vector<std::string>{"before"};
    const std::vector<std::string> expectSecond =
        c.from == From::InsideTheOldSink ? std::vector<std::string>{"inside", "after"}
                                         : std::vector<std::string>{"after"};
    EXPECT_EQ(first, expectFirst);
    EXPECT_EQ(second, expectSecond);
  }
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

}  // namespace
}  // namespace engine
