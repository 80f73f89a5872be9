// Two client processes play one real-time PvP battle through the loopback
// match server and must agree on the battle state at every turn end.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/loopback_match_server.h"

namespace {

#ifdef QV_RTPVP_CLIENT

pid_t StartClient(const protocol::PVPMatchResultSC& match, int seat, int turns, const std::string& out) {
  const std::vector<std::string> args = {QV_RTPVP_CLIENT,
                                         "--port", std::to_string(match.port),
                                         "--token", match.token.value_or(""),
                                         "--seed", std::to_string(match.randomSeed),
                                         "--seat", std::to_string(seat),
                                         "--turns", std::to_string(turns),
                                         "--out", out};
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

int WaitExit(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(RealPvpLockstep, TwoProcessesAgreeOnEveryTurnEnd) {
  testkit::LoopbackMatchServer server(20240611);
  ASSERT_TRUE(server.Start());
  const std::string dir = ::testing::TempDir();
  const std::string out[2] = {dir + "rtpvp_seat0.txt", dir + "rtpvp_seat1.txt"};
  // The turns before the first faint; the wave-end switch round is not yet played through here.
  constexpr int kTurns = 4;
  pid_t pids[2];
  for (int seat = 0; seat < 2; ++seat) {
    std::remove(out[seat].c_str());
    pids[seat] = StartClient(server.MatchResult(seat), seat, kTurns, out[seat]);
    ASSERT_GT(pids[seat], 0);
  }
  EXPECT_EQ(WaitExit(pids[0]), 0);
  EXPECT_EQ(WaitExit(pids[1]), 0);
  server.Stop();

  const std::vector<std::string> a = ReadLines(out[0]);
  const std::vector<std::string> b = ReadLines(out[1]);
  EXPECT_GE(a.size(), 3u) << "the battle should run several turns";
  EXPECT_EQ(a, b);
  EXPECT_GE(server.RelayedRounds(), a.size());
}

#endif

}  // namespace
