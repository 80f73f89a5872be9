#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
}  // namespace engine
