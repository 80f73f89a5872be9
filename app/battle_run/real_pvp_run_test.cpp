// Two client processes play one real-time PvP battle through the loopback
// match server and must agree on the battle state at every turn end.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/loopback_match_server.h"

namespace {

#ifdef QV_RTPVP_CLIENT

// The client's log goes to `log`, so a failing run can be read afterwards.
pid_t StartClient(const protocol::PVPMatchResultSC& match, int seat, const std::string& out, const std::string& log) {
  const std::vector<std::string> args = {QV_RTPVP_CLIENT,
                                         "--port", std::to_string(match.port),
                                         "--token", match.token.value_or(""),
                                         "--seed", std::to_string(match.randomSeed),
                                         "--seat", std::to_string(seat),
                                         "--turns", "0",
                                         "--seconds", "300",
                                         "--speed", "4",
                                         "--out", out};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::dup2(fd, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for both clients; one that has not ended by the deadline is killed.
std::vector<int> WaitExits(const std::vector<pid_t>& pids, std::chrono::seconds deadline) {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!done.wait_for(lock, deadline, [&] { return finished; }))
      for (pid_t pid : pids) ::kill(pid, SIGKILL);
  });
  std::vector<int> codes;
  for (pid_t pid : pids) {
    int status = 0;
    const bool waited = ::waitpid(pid, &status, 0) == pid;
    codes.push_back(waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  {
    std::lock_guard lock(mutex);
    finished = true;
  }
  done.notify_all();
  watchdog.join();
  return codes;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string Tail(const std::string& path, std::size_t lines) {
  const std::vector<std::string> all = ReadLines(path);
  std::string out;
  for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + "\n";
  return out;
}

// The whole battle: the first creatures faint, both players switch in the
// next one, and the last faint ends it. Both must agree on every turn end
// and on who won.
TEST(RealPvpLockstep, TwoProcessesPlayTheWholeBattleInStep) {
  testkit::LoopbackMatchServer server(20240611);
  ASSERT_TRUE(server.Start());
  const std::string dir = ::testing::TempDir();
  std::vector<pid_t> pids;
  std::string out[2], log[2];
  for (int seat = 0; seat < 2; ++seat) {
    // By process: other runs of this test may share the directory.
    const std::string base = dir + "rtpvp_" + std::to_string(::getpid()) + "_seat" + std::to_string(seat);
    out[seat] = base + ".txt";
    log[seat] = base + ".log";
    std::remove(out[seat].c_str());
    pids.push_back(StartClient(server.MatchResult(seat), seat, out[seat], log[seat]));
    ASSERT_GT(pids.back(), 0);
  }
  const std::vector<int> codes = WaitExits(pids, std::chrono::seconds(240));
  server.Stop();
  for (int seat = 0; seat < 2; ++seat)
    EXPECT_EQ(codes[seat], 0) << "seat " << seat << " log tail:\n" << Tail(log[seat], 40);

  std::vector<std::string> a = ReadLines(out[0]);
  std::vector<std::string> b = ReadLines(out[1]);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  const std::string endA = a.back(), endB = b.back();
  a.pop_back();
  b.pop_back();
  EXPECT_TRUE((endA == "won" && endB == "lost") || (endA == "lost" && endB == "won")) << endA << " / " << endB;
  EXPECT_EQ(a, b);
  EXPECT_GE(a.size(), 3u) << "the battle should run several turns";
  // Beyond the turn rounds: at least the switch round of a wave end.
  EXPECT_GT(server.RelayedRounds(), 2 * a.size());
}

#endif

}  // namespace
