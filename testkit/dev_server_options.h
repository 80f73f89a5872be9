#pragma once
// The standalone dev server's command line: the folder of the packed tables
// and the game version its version check calls current. Without --version
// that is the client's own version, read where the client reads it, so a
// client of this build logs in without being sent to the update.

#include <optional>
#include <string>
#include <vector>

#include "testkit/dev_server.h"

namespace testkit {

struct DevServerOptions {
  std::string dataDir;
  std::string gameVersion;
};

// The options of `args` (the program's arguments after its name); nothing
// for an argument it does not know or one without its value.
std::optional<DevServerOptions> ReadDevServerOptions(const std::vector<std::string>& args);
inline constexpr const char* kDevServerUsage = "usage: qv_dev_server [--data <folder of the packed tables>] [--version <game version>]";

// The server's answers as the options ask.
void ApplyDevServerOptions(DevServer& server, const DevServerOptions& options);

}  // namespace testkit
