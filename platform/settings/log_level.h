#pragma once
// The log's level as a user picks it: a value kept in the settings store,
// outranked for one run by a flag every program takes the same way.

#include <optional>

#include "platform/engine/log.h"
#include "platform/settings/settings_store.h"

namespace engine {

// The stored level: "error", "warning", "info" or "trace".
inline constexpr const char* kLogLevelKey = "LogLevel";

struct LogFlags {
  bool ok = true;                  // false: an unknown level or a missing value (said on stderr)
  std::optional<LogLevel> level;   // the level the flags chose, if any
};

// Takes `--log-level LEVEL`, `--log-level=LEVEL` and `--verbose` (the same as
// trace) out of argv, so the program's own parsing sees only the rest, and
// sets the level they name; the last flag wins. A level chosen here outranks
// the stored one for the rest of the run.
LogFlags TakeLogFlags(int& argc, char** argv);

// Sets the level `store` keeps under kLogLevelKey, unless a flag chose one.
// A name that is no level is a warning, and the level stays as it was.
void ApplyStoredLogLevel(const SettingsStore& store);

// The usage text of the flags, for the programs' own usage lines.
inline constexpr const char* kLogFlagsUsage = "[--log-level error|warning|info|trace] [--verbose]";

// Forgets that a flag chose the level (tests only).
void ForgetLogFlags();

}  // namespace engine
