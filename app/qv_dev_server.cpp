// The local dev server on loopback: prints its account-server URL and serves
// until stdin closes or a line "quit" arrives. Its PvE, item and Four Kings
// rules come from the packed sample tables: the build's, or those of the
// folder given with --data; its current game version is this build's
// client's, or the one given with --version.
#include <iostream>
#include <string>
#include <vector>

#include "platform/settings/log_level.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"

int main(int argc, char** argv) {
  if (!engine::TakeLogFlags(argc, argv).ok) return 2;
  const auto options = testkit::ReadDevServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << testkit::kDevServerUsage << " " << engine::kLogFlagsUsage << "\n";
    return 2;
  }
  const std::string& dataDir = options->dataDir;
  testkit::DevServer server(dataDir);
  testkit::ApplyDevServerOptions(server, *options);
  server.RunClockOnRealTime();  // the online gift counts down as time passes
  if (!server.Start()) {
    std::cerr << "qv_dev_server: could not listen on 127.0.0.1\n";
    return 1;
  }
  std::cout << "login url: " << server.LoginUrl() << "\n"
            << "game url:  " << server.GameUrl() << "\n"
            << "tables:    " << dataDir << "\n"
            << "version:   " << options->gameVersion << "\n"
            << "play with: qv_play --server " << server.http().Url("") << "\n"
            << "accounts:  tavik/not-a-real-pw-1 (new trainer), quenra/not-a-real-pw-2 (plays already),\n"
            << "           morwick/not-a-real-pw-3 (long-time player, level 58, guild Emberhold)\n"
            << std::flush;
  std::string line;
  while (std::getline(std::cin, line))
    if (line == "quit") break;
  server.Stop();
  return 0;
}
