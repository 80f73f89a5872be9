// The local dev server on loopback: prints its account-server URL and serves
// until stdin closes or a line "quit" arrives.
#include <iostream>
#include <string>

#include "testkit/dev_server.h"

int main() {
  testkit::DevServer server;
  server.RunClockOnRealTime();  // the online gift counts down as time passes
  if (!server.Start()) {
    std::cerr << "qv_dev_server: could not listen on 127.0.0.1\n";
    return 1;
  }
  std::cout << "login url: " << server.LoginUrl() << "\n"
            << "game url:  " << server.GameUrl() << "\n"
            << "accounts:  tavik/not-a-real-pw-1 (new trainer), quenra/not-a-real-pw-2 (plays already),\n"
            << "           morwick/not-a-real-pw-3 (long-time player, level 58, guild Emberhold)\n"
            << std::flush;
  std::string line;
  while (std::getline(std::cin, line))
    if (line == "quit") break;
  server.Stop();
  return 0;
}
