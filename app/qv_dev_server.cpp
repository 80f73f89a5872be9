// The local dev server on loopback: prints its account-server URL and serves
// until stdin closes or a line "quit" arrives. Its PvE, item and Four Kings
// rules come from the packed sample tables: the build's, or those of the
// folder given with --data.
#include <iostream>
#include <string>

#include "platform/settings/log_level.h"
#include "testkit/dev_server.h"

int main(int argc, char** argv) {
  if (!engine::TakeLogFlags(argc, argv).ok) return 2;
  std::string dataDir = testkit::DevServer::DefaultDataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else {
      std::cerr << "usage: qv_dev_server [--data <folder of the packed tables>] " << engine::kLogFlagsUsage << "\n";
      return 2;
    }
  }
  testkit::DevServer server(dataDir);
  server.RunClockOnRealTime();  // the online gift counts down as time passes
  if (!server.Start()) {
    std::cerr << "qv_dev_server: could not listen on 127.0.0.1\n";
    return 1;
  }
  std::cout << "login url: " << server.LoginUrl() << "\n"
            << "game url:  " << server.GameUrl() << "\n"
            << "tables:    " << dataDir << "\n"
            << "accounts:  tavik/not-a-real-pw-1 (new trainer), quenra/not-a-real-pw-2 (plays already),\n"
            << "           morwick/not-a-real-pw-3 (long-time player, level 58, guild Emberhold)\n"
            << std::flush;
  std::string line;
  while (std::getline(std::cin, line))
    if (line == "quit") break;
  server.Stop();
  return 0;
}
