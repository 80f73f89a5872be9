// Two client processes play one real-time PvP battle through the loopback
// match server and must agree on the battle state at every turn end; four
// play one royal battle through the loopback royal server.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle_run/battle_run.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"
#include "testkit/loopback_match_server.h"
#include "testkit/loopback_royal_server.h"

namespace {

#ifdef QV_RTPVP_CLIENT

// A client process; its log goes to `log`, so a failing run can be read afterwards.
pid_t StartProcess(const std::vector<std::string>& args, const std::string& log) {
  // Everything the child needs is made before the fork: the dev server's
  // threads may hold the allocator's lock at that moment, so the child only
  // makes calls that take no lock until it runs the client.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::dup2(fd, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

pid_t StartClient(const protocol::PVPMatchResultSC& match, int seat, int frameRate, const std::string& out,
                  const std::string& log, int turns = 0) {
  return StartProcess({QV_RTPVP_CLIENT,
                       "--port", std::to_string(match.port),
                       "--token", match.token.value_or(""),
                       "--seed", std::to_string(match.randomSeed),
                       "--seat", std::to_string(seat),
                       "--turns", std::to_string(turns),
                       "--seconds", "300",
                       "--speed", "4",
                       "--frame-rate", std::to_string(frameRate),
                       "--out", out},
                      log);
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
// and on who won, each at the frame rate of its own settings.
void PlayTheWholeBattleInStep(const int (&frameRates)[2]) {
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
    pids.push_back(StartClient(server.MatchResult(seat), seat, frameRates[seat], out[seat], log[seat]));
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

TEST(RealPvpLockstep, TwoProcessesPlayTheWholeBattleInStep) { PlayTheWholeBattleInStep({30, 30}); }

// One player on the settings' lowest frame rate, the other on the highest.
TEST(RealPvpLockstep, PlayersAtDifferentFrameRatesStayInStep) { PlayTheWholeBattleInStep({30, 50}); }

// One player leaves after the first turn (his client ends and its channel
// closes): the battle server ends the battle, and the player still in it
// sees it end as his win instead of waiting for a foe who is gone.
TEST(RealPvpLockstep, ThePlayerLeftInTheBattleWinsWhenHisFoeLeaves) {
  testkit::LoopbackMatchServer server(20240612);
  ASSERT_TRUE(server.Start());
  const std::string base = ::testing::TempDir() + "rtpvp_left_" + std::to_string(::getpid()) + "_seat";
  std::vector<pid_t> pids;
  std::string out[2], log[2];
  for (int seat = 0; seat < 2; ++seat) {
    out[seat] = base + std::to_string(seat) + ".txt";
    log[seat] = base + std::to_string(seat) + ".log";
    std::remove(out[seat].c_str());
    pids.push_back(StartClient(server.MatchResult(seat), seat, 30, out[seat], log[seat], seat == 1 ? 1 : 0));
    ASSERT_GT(pids.back(), 0);
  }
  const std::vector<int> codes = WaitExits(pids, std::chrono::seconds(240));
  server.Stop();
  EXPECT_EQ(codes[1], 0) << "the leaver's log tail:\n" << Tail(log[1], 40);
  ASSERT_EQ(codes[0], 0) << "the staying player's battle did not end; log tail:\n" << Tail(log[0], 40);
  const std::vector<std::string> stays = ReadLines(out[0]);
  ASSERT_FALSE(stays.empty());
  EXPECT_EQ(stays.back(), "won");
}

// Two whole clients, each logged in to one dev server with its own account,
// press start in the ranked window: the matchmaker pairs them with one seed,
// both log in to the battle server, present the opponent, launch the battle
// with the medal snapshot taken first, fight it to the end, get opposite
// results and come back to the idle window.
TEST(RealPvpMatch, TwoClientsAreMatchedFightToTheEndAndReturnToIdle) {
  testkit::DevServer dev;
  testkit::DevAccount other{"orrin", "not-a-real-pw-3", 0, 0, 0, "Orrin", 12, 0, {}};
  dev.AddAccount(std::move(other));
  const char* accounts[2] = {"quenra", "orrin"};
  const char* passwords[2] = {"not-a-real-pw-2", "not-a-real-pw-3"};
  // One creature each, far apart in level: a short battle.
  const std::string teams[2] = {"1,0,0,0,0,0", "101,0,0,0,0,0"};
  for (int i = 0; i < 2; ++i)
    dev.EditAccount(accounts[i], [&](testkit::DevAccount& acc) {
      acc.userState = 0;
      acc.game.creatures = {i == 0 ? battle_sim::TeamCard(1, 1001, 40) : battle_sim::TeamCard(101, 1004, 3)};
      acc.pvp.season.score = 1000;
      acc.pvp.season.remainingChallengeTimes = 3;
      acc.pvp.season.isSettlementTime = true;
    });
  testkit::MoveDevClockTo(dev, 20 * 60 + 30);  // in the day's live battle hours
  ASSERT_TRUE(dev.Start());
  const std::string dir = ::testing::TempDir();
  std::vector<pid_t> pids;
  std::string out[2], log[2];
  for (int i = 0; i < 2; ++i) {
    const std::string base = dir + "rtpvp_match_" + std::to_string(::getpid()) + "_" + accounts[i];
    out[i] = base + ".txt";
    log[i] = base + ".log";
    std::remove(out[i].c_str());
    pids.push_back(StartProcess({QV_RTPVP_CLIENT, "--login", dev.LoginUrl(), "--game", dev.GameUrl(), "--account",
                                 accounts[i], "--password", passwords[i], "--team", teams[i], "--seconds", "240", "--speed", "4",
                                 "--out", out[i]},
                                log[i]));
    ASSERT_GT(pids.back(), 0);
  }
  const std::vector<int> codes = WaitExits(pids, std::chrono::seconds(280));
  std::map<std::string, std::string> seen[2];
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(codes[i], 0) << accounts[i] << " log tail:\n" << Tail(log[i], 40);
    for (const std::string& line : ReadLines(out[i])) {
      const auto space = line.find(' ');
      if (space != std::string::npos) seen[i][line.substr(0, space)] = line.substr(space + 1);
    }
  }
  EXPECT_NE(seen[0]["seed"], "none");
  EXPECT_EQ(seen[0]["seed"], seen[1]["seed"]) << "one seed for both";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(seen[i]["launched"], "1");
    EXPECT_EQ(seen[i]["medal_before"], "0") << "the snapshot comes before the battle";
    EXPECT_EQ(seen[i]["idle"], "1") << accounts[i] << " back to the idle window";
  }
  EXPECT_TRUE((seen[0]["result"] == "1" && seen[1]["result"] == "2") ||
              (seen[0]["result"] == "2" && seen[1]["result"] == "1"))
      << seen[0]["result"] << " / " << seen[1]["result"];
  EXPECT_EQ(testkit::DevPvpMatchCount(dev), 1u);
  EXPECT_EQ(testkit::DevPvpLastMatchLogins(dev), 2u);
  dev.Stop();
}

// ---- the royal battle: four processes, one battle ----

protocol::PVPGetBattleSC RoyalTeams() {
  const char* names[] = {"Brannoc", "Vessa", "Tumbrel", "Ilkari"};
  protocol::PVPGetBattleSC teams;
  teams.dmScores = {0, 4, 9, 16};
  for (std::int32_t k = 0; k < 4; ++k) {
    protocol::PVPPlayer& p = teams.teams.emplace_back().players.emplace_back();
    p.playerId = 900 + k;
    p.name = names[k];
    p.battleIndex = k + 1;
    for (std::int32_t i = 0; i < 2; ++i)
      p.defCards.push_back(battle_sim::TeamCard(10 * (k + 1) + i, (k + i) % 2 ? 1004 : 1001, 6 + k));
  }
  return teams;
}

struct RoyalRun {
  std::vector<pid_t> pids;
  std::vector<std::string> out, log;
};

RoyalRun StartRoyalClients(const testkit::LoopbackRoyalServer& server, const char* tag) {
  RoyalRun run;
  for (int seat = 0; seat < server.seats(); ++seat) {
    const std::string base =
        ::testing::TempDir() + "royal_" + tag + "_" + std::to_string(::getpid()) + "_seat" + std::to_string(seat);
    run.out.push_back(base + ".txt");
    run.log.push_back(base + ".log");
    std::remove(run.out.back().c_str());
    const protocol::PVPMatchResultSC match = server.MatchResult(seat);
    run.pids.push_back(StartProcess({QV_RTPVP_CLIENT, "--royal", "--port", std::to_string(match.port), "--token",
                                     match.token.value_or(""), "--seed", std::to_string(match.randomSeed),
                                     "--player-id", std::to_string(900 + seat), "--seconds", "400", "--speed", "4",
                                     "--out", run.out.back()},
                                    run.log.back()));
  }
  return run;
}

// The lines of a client's record starting with `key`.
std::vector<std::string> Lines(const std::string& path, const std::string& key) {
  std::vector<std::string> found;
  for (const std::string& line : ReadLines(path))
    if (line.rfind(key + " ", 0) == 0) found.push_back(line.substr(key.size() + 1));
  return found;
}

// The own item of a settlement record ("index result gain"), or "".
std::string OwnSettlement(const std::string& path, int seat) {
  for (const std::string& line : Lines(path, "settled"))
    if (line.rfind(std::to_string(seat + 1) + " ", 0) == 0) return line;
  return {};
}

class RoyalLockstep : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }
};

// Every process opens the lobby, is handed its match reply and is taken by
// the lobby into the battle; each sees the same generator state and creature
// states at every phase start for as long as it follows the battle and shows
// a settlement holding its own item.
TEST_F(RoyalLockstep, FourProcessesPlayOneRoyalBattleToItsEndInStep) {
  testkit::LoopbackRoyalServer server(20261219, RoyalTeams());
  ASSERT_TRUE(server.Start());
  RoyalRun run = StartRoyalClients(server, "all");
  const std::vector<int> codes = WaitExits(run.pids, std::chrono::seconds(420));
  server.Stop();
  EXPECT_TRUE(server.ResultSent());
  std::vector<std::vector<std::string>> rounds;
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(codes[seat], 0) << "seat " << seat << " log tail:\n" << Tail(run.log[seat], 40);
    // Through the lobby: the battle opens after the teams' presentation.
    EXPECT_EQ(Lines(run.out[seat], "opened").size(), 1u) << "seat " << seat;
    rounds.push_back(Lines(run.out[seat], "round"));
    EXPECT_FALSE(OwnSettlement(run.out[seat], seat).empty()) << "seat " << seat;
  }
  size_t longest = 0;
  for (int seat = 1; seat < 4; ++seat) {
    const auto& a = rounds[0];
    const auto& b = rounds[static_cast<size_t>(seat)];
    const size_t common = std::min(a.size(), b.size());
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + common),
              std::vector<std::string>(b.begin(), b.begin() + common))
        << "seats 0 and " << seat;
    longest = std::max({longest, a.size(), b.size()});
  }
  EXPECT_GE(longest, 4u) << "the battle should run several rounds";
}

// A process killed mid-battle: the others are told it left (a notice, then
// the next round's end) and still finish.
TEST_F(RoyalLockstep, TheOthersFinishWhenOneProcessIsKilled) {
  testkit::LoopbackRoyalServer server(20261220, RoyalTeams());
  std::atomic<pid_t> victim = 0;
  server.OnScript([&victim](size_t scripts) {
    if (scripts == 3 && victim.load() > 0) ::kill(victim.load(), SIGKILL);
  });
  ASSERT_TRUE(server.Start());
  RoyalRun run = StartRoyalClients(server, "kill");
  victim = run.pids[3];
  const std::vector<int> codes = WaitExits(run.pids, std::chrono::seconds(420));
  server.Stop();
  EXPECT_EQ(server.Dropped().empty() ? -1 : server.Dropped().front(), 3);
  for (int seat = 0; seat < 3; ++seat) {
    EXPECT_EQ(codes[seat], 0) << "seat " << seat << " log tail:\n" << Tail(run.log[seat], 40);
    const std::vector<std::string> offline = Lines(run.out[seat], "offline");
    EXPECT_NE(std::find(offline.begin(), offline.end(), "4"), offline.end()) << "seat " << seat;
    // The next round's end names it again, among the players who left.
    const std::vector<std::string> left = Lines(run.out[seat], "left");
    EXPECT_NE(std::find(left.begin(), left.end(), "4"), left.end()) << "seat " << seat;
    EXPECT_FALSE(OwnSettlement(run.out[seat], seat).empty()) << "seat " << seat;
  }
}

#endif


}  // namespace
