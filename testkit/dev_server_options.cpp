#include "testkit/dev_server_options.h"

#include "client/net/qv_platform_data_mgr.h"

namespace testkit {

std::optional<DevServerOptions> ReadDevServerOptions(const std::vector<std::string>& args) {
  DevServerOptions options{DevServer::DefaultDataDir(), QVPlatformDataMgr::SharedInstance()->GetGameVersion()};
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
    if (args[i] == "--data" && hasValue)
      options.dataDir = args[++i];
    else if (args[i] == "--version" && hasValue)
      options.gameVersion = args[++i];
    else
      return std::nullopt;
  }
  return options;
}

void ApplyDevServerOptions(DevServer& server, const DevServerOptions& options) {
  server.SetCurrentGameVersion(options.gameVersion, "", "");
}

}  // namespace testkit
