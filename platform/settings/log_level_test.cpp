#include "platform/settings/log_level.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Each case leaves the level, the flag's hold and the stored setting as it
// found them.
class LogLevelChoice : public ::testing::Test {
 protected:
  void TearDown() override {
    ForgetLogFlags();
    Debug::SetLevel(LogLevel::Info);
  }

  // Runs TakeLogFlags over `args` (after a program name); returns what is left.
  static std::vector<std::string> Take(std::vector<std::string> args, LogFlags* flags) {
    std::vector<char*> argv{const_cast<char*>("prog")};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    *flags = TakeLogFlags(argc, argv.data());
    std::vector<std::string> left;
    for (int i = 1; i < argc; ++i) left.emplace_back(argv[i]);
    EXPECT_EQ(argv[argc], nullptr);
    return left;
  }
};

TEST_F(LogLevelChoice, FlagsAreTakenOutAndSetTheLevel) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::optional<LogLevel> level;  // chosen by the flags
    std::vector<std::string> left;  // what the program's own parsing sees
  };
  const Case cases[] = {
      {{"--data", "d"}, true, std::nullopt, {"--data", "d"}},
      {{"--verbose"}, true, LogLevel::Trace, {}},
      {{"--data", "d", "--log-level", "warning", "--review"}, true, LogLevel::Warning, {"--data", "d", "--review"}},
      {{"--log-level=error"}, true, LogLevel::Error, {}},
      {{"--verbose", "--log-level", "info"}, true, LogLevel::Info, {}},
      {{"--log-level", "loud", "--seed", "3"}, false, std::nullopt, {"--seed", "3"}},
      {{"--log-level=", "--verbose"}, false, LogLevel::Trace, {}},
      {{"--port", "9", "--log-level"}, false, std::nullopt, {"--port", "9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Debug::SetLevel(LogLevel::Info);
    ForgetLogFlags();
    LogFlags flags;
    EXPECT_EQ(Take(c.args, &flags), c.left);
    EXPECT_EQ(flags.ok, c.ok);
    EXPECT_EQ(flags.level, c.level);
    EXPECT_EQ(Debug::Level(), c.level.value_or(LogLevel::Info));
  }
}

// The stored level applies unless a flag chose one this run; a stored name
// that is no level is said and changes nothing.
TEST_F(LogLevelChoice, StoredLevelYieldsToTheFlag) {
  SettingsStore store;  // memory only
  ApplyStoredLogLevel(store);
  EXPECT_EQ(Debug::Level(), LogLevel::Info) << "nothing stored: the default";

  ASSERT_TRUE(store.SetString(kLogLevelKey, "trace"));
  ApplyStoredLogLevel(store);
  EXPECT_EQ(Debug::Level(), LogLevel::Trace);

  LogFlags flags;
  Take({"--log-level", "error"}, &flags);
  ApplyStoredLogLevel(store);
  EXPECT_EQ(Debug::Level(), LogLevel::Error) << "the flag outranks the store";

  ForgetLogFlags();
  Debug::SetLevel(LogLevel::Info);
  ASSERT_TRUE(store.SetString(kLogLevelKey, "chatty"));
  {
    LogCapture log;
    ApplyStoredLogLevel(store);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the stored log level \"chatty\" is none of")) << log.Dump();
  }
  EXPECT_EQ(Debug::Level(), LogLevel::Info);
}

}  // namespace
}  // namespace engine
