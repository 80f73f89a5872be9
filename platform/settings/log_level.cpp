/*
 * Sets the log level from command-line flags or, failing that, from the settings store.
 * TakeLogFlags remembers in a file-wide variable that a flag chose the level, and
 * ApplyStoredLogLevel then leaves it alone, so the flags should be taken first.
 */
#include "platform/settings/log_level.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {
namespace {

bool g_chosenByFlag = false;

bool Unknown(std::string_view name) {
  std::fprintf(stderr, "error: unknown log level \"%.*s\" (error, warning, info or trace)\n",
               static_cast<int>(name.size()), name.data());
  return false;
}

}  // namespace

LogFlags TakeLogFlags(int& argc, char** argv) {
  LogFlags flags;
  // The next slot to keep. It never passes i, so arguments are shifted down without overwriting
  // unread ones: "prog --verbose --data d" becomes "prog --data d" with kept at 3.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<std::string_view> name;
    if (arg == "--verbose") {
      name = LogLevelName(LogLevel::Trace);
    } else if (arg == "--log-level") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "error: --log-level needs a level (error, warning, info or trace)\n");
        flags.ok = false;
        continue;
      }
      name = argv[++i];
    } else if (arg.starts_with("--log-level=")) {
      name = arg.substr(std::string_view("--log-level=").size());
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    // A bad name clears ok but keeps a level chosen by another flag.
    if (auto level = ParseLogLevel(*name)) flags.level = level;
    else flags.ok = Unknown(*name);
  }
  argc = kept;
  argv[kept] = nullptr;
  if (flags.level) {
    Debug::SetLevel(*flags.level);
    g_chosenByFlag = true;
  }
  return flags;
}

void ApplyStoredLogLevel(const SettingsStore& store) {
  if (g_chosenByFlag) return;
  const std::string stored = store.GetString(kLogLevelKey);
  if (stored.empty()) return;
  if (auto level = ParseLogLevel(stored)) {
    Debug::SetLevel(*level);
    return;
  }
  Debug::LogWarning("the stored log level \"" + stored + "\" is none of error, warning, info or trace; keeping " +
                    std::string(LogLevelName(Debug::Level())));
}

void ForgetLogFlags() { g_chosenByFlag = false; }

}  // namespace engine
