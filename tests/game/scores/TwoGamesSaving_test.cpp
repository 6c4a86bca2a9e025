// Two games, in two processes sharing one scores/ directory, finishing at the same
// moment round after round: each offers a result better than any before it, and both
// start saving together. Every result must be kept, and the replays on disk must be
// exactly those of the table's entries.
//
// The rounds run here are few; for a long run, with its figures printed:
//   INKFLY_SAVE_ROUNDS=500 build/ci/tests/inkfly_unit_tests --gtest_filter='TwoGames*'

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/scores/LocalScoreTable.h"
#include "game/scores/ScoreFixtures.h"
#include "support/ChildProcess.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int roundsFromEnvironment(const char* variable, int otherwise) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : otherwise;
}

// The result game `k` (0 or 1) offers in round `r`: better than every earlier one.
ScoreEntry resultOf(int round, int k) {
  return {2 * round + k + 1, "game" + std::to_string(k), 1800000000 + round,
          static_cast<std::uint32_t>(1000000 + 2 * round + k)};
}

// When a game's save began and ended, for telling the rounds whose saves overlapped.
struct SaveTimes {
  std::int64_t begin = 0, end = 0;
};

std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// The two game processes; killed and reaped if the test ends early.
struct Games {
  pid_t pids[2] = {-1, -1};
  ~Games() {
    for (pid_t pid : pids) {
      if (pid <= 0) continue;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

TEST(TwoGamesSaving, EveryResultIsKeptWhenTwoGamesSaveAtTheSameMoment) {
  const int rounds = roundsFromEnvironment("INKFLY_SAVE_ROUNDS", 30);
  test::ScratchDirectory dir;
  int go[2][2], done[2][2];  // per game: the start of each round, and its save's times
  for (int k = 0; k < 2; ++k) ASSERT_TRUE(::pipe(go[k]) == 0 && ::pipe(done[k]) == 0);
  Games games;
  for (int k = 0; k < 2; ++k) {
    games.pids[k] = ::fork();
    if (games.pids[k] != 0) continue;
    // Only its own ends stay open, so that a read sees the end when the test is gone.
    for (int j = 0; j < 2; ++j) {
      ::close(go[j][1]);
      ::close(done[j][0]);
      if (j == k) continue;
      ::close(go[j][0]);
      ::close(done[j][1]);
    }
    for (int round = 0; round < rounds; ++round) {
      char start;
      if (::read(go[k][0], &start, 1) != 1) ::_exit(1);
      const ScoreEntry result = resultOf(round, k);
      test::writeBytes(result.replayPath(), test::Bytes(8, 0));  // the game's recording
      SaveTimes times;
      times.begin = now();
      LocalScoreTable().insert(result);
      times.end = now();
      if (::write(done[k][1], &times, sizeof times) != sizeof times) ::_exit(1);
    }
    ::_exit(0);
  }
  for (int k = 0; k < 2; ++k) {
    ::close(go[k][0]);
    ::close(done[k][1]);
  }

  int overlapping = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 2; ++k) ASSERT_EQ(::write(go[k][1], "g", 1), 1);  // both at once
    SaveTimes times[2];
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(::read(done[k][0], &times[k], sizeof times[k]), ssize_t{sizeof times[k]});
    }
    overlapping += times[0].begin < times[1].end && times[1].begin < times[0].end;
    const ScoreSet table = LocalScoreTable().entries();
    ASSERT_EQ(table.count(resultOf(round, 0)), 1u) << "round " << round << " lost game 0";
    ASSERT_EQ(table.count(resultOf(round, 1)), 1u) << "round " << round << " lost game 1";
  }
  for (pid_t& game : games.pids) {
    int status = 0;
    ::waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    game = -1;
  }

  // The table holds the last five rounds' results, and the replays are theirs only.
  std::set<std::string> expected, replays;
  for (int round = std::max(0, rounds - 5); round < rounds; ++round) {
    for (int k = 0; k < 2; ++k) expected.insert(resultOf(round, k).replayPath());
  }
  for (const auto& entry : fs::directory_iterator("scores")) {
    const std::string name = "scores/" + entry.path().filename().string();
    if (name.find("replay-") != std::string::npos) replays.insert(name);
  }
  EXPECT_EQ(replays, expected);
  EXPECT_EQ(LocalScoreTable().entries().size(), std::min(2 * rounds, 10));
  std::printf(
      "two games saving: %d rounds, %d results offered, all kept; the two saves "
      "overlapped in time in %d rounds\n",
      rounds, 2 * rounds, overlapping);
}

}  // namespace
}  // namespace inkfly
