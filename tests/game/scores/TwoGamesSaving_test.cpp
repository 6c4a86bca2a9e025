// Two games, in two processes, finishing at the same moment round after round: each
// offers a result better than any before it, and both start saving together. Every
// result must be kept. They share one table in two ways: one scores/ directory (the
// replays on disk must then be exactly those of the table's entries), or two data
// directories whose scores/scores.dat are links to one table elsewhere, with the first
// game's save held just before its rename so that the two saves overlap.
//
// The rounds run here are few; for a long run, with its figures printed:
//   INKFLY_SAVE_ROUNDS=500 build/ci/tests/inkfly_game_tests --gtest_filter='TwoGames*'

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

#include "game/base/RegularFile.h"
#include "game/scores/LocalScoreTable.h"
#include "game/scores/ScoreFile.h"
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

// Where each game runs, and whether the first game's save is held before its rename.
struct Layout {
  fs::path dirs[2];     // the working directory of each game
  bool holdFirstSave;   // game 0 waits 20 ms between writing and renaming
};

// Plays `rounds` rounds; returns how many of them had the two saves overlap in time.
// `table` is the table both games save, as seen from the test's directory.
int playRounds(const Layout& layout, int rounds, const fs::path& table) {
  int go[2][2], done[2][2];  // per game: the start of each round, and its save's times
  for (int k = 0; k < 2; ++k) {
    if (::pipe(go[k]) != 0 || ::pipe(done[k]) != 0) ADD_FAILURE() << "pipe";
  }
  Games games;
  for (int k = 0; k < 2; ++k) {
    std::fflush(nullptr);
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
    fs::current_path(layout.dirs[k]);
    for (int round = 0; round < rounds; ++round) {
      char start;
      if (::read(go[k][0], &start, 1) != 1) ::_exit(1);
      const ScoreEntry result = resultOf(round, k);
      // The game's recording, locked while the game lives, as a recording game's is.
      test::writeBytes(result.replayPath(), test::Bytes(8, 0));
      RegularFile recording = RegularFile::openForWriting(result.replayPath());
      if (!recording.tryLockExclusive()) ::_exit(2);
      SaveTimes times;
      times.begin = now();
      LocalScoreTable scores;
      if (k == 0 && layout.holdFirstSave) {
        scores.setBeforeRenameHook([] { ::usleep(20000); });
      }
      scores.insert(result);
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
    for (int k = 0; k < 2; ++k) EXPECT_EQ(::write(go[k][1], "g", 1), 1);  // both at once
    SaveTimes times[2];
    for (int k = 0; k < 2; ++k) {
      if (::read(done[k][0], &times[k], sizeof times[k]) != ssize_t{sizeof times[k]}) {
        ADD_FAILURE() << "game " << k << " stopped in round " << round;
        return overlapping;
      }
    }
    overlapping += times[0].begin < times[1].end && times[1].begin < times[0].end;
    const test::Bytes bytes = test::readBytes(table);
    const ScoreSet entries = parseScoreFile(bytes.data(), bytes.size());
    for (int k = 0; k < 2; ++k) {
      if (entries.count(resultOf(round, k)) != 1) {
        ADD_FAILURE() << "round " << round << " lost game " << k;
        return overlapping;
      }
    }
  }
  for (pid_t& game : games.pids) {
    int status = 0;
    ::waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    game = -1;
  }
  return overlapping;
}

TEST(TwoGamesSaving, EveryResultIsKeptWhenTwoGamesSaveAtTheSameMoment) {
  const int rounds = roundsFromEnvironment("INKFLY_SAVE_ROUNDS", 30);
  test::ScratchDirectory dir;
  const fs::path here = fs::current_path();
  const int overlapping = playRounds({{here, here}, false}, rounds, "scores/scores.dat");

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
      "two games saving: %d rounds, %d results offered, %s; the two saves overlapped in "
      "time in %d rounds\n",
      rounds, 2 * rounds, HasFailure() ? "NOT all kept" : "all kept", overlapping);
}

// Each data directory locks the table it really writes, not a lock of its own beside
// its link: otherwise the second rename drops the first game's entry.
TEST(TwoGamesSaving, TwoDataDirectoriesLinkedToOneTableKeepEveryResult) {
  const int rounds = roundsFromEnvironment("INKFLY_SAVE_ROUNDS", 10);
  test::ScratchDirectory dir;
  const fs::path here = fs::current_path();
  fs::create_directories("shared");
  for (const char* data : {"a", "b"}) {
    fs::create_directories(fs::path(data) / "scores");
    fs::create_symlink("../../shared/scores.dat", fs::path(data) / "scores" / "scores.dat");
  }
  const int overlapping =
      playRounds({{here / "a", here / "b"}, true}, rounds, "shared/scores.dat");
  EXPECT_TRUE(fs::is_symlink("a/scores/scores.dat") && fs::is_symlink("b/scores/scores.dat"));
  EXPECT_TRUE(fs::exists("shared/scores.lock")) << "the lock lies beside the table";
  std::printf(
      "two data directories saving one linked table: %d rounds, %d results offered, %s; "
      "the two saves overlapped in time in %d rounds\n",
      rounds, 2 * rounds, HasFailure() ? "NOT all kept" : "all kept", overlapping);
}

}  // namespace
}  // namespace inkfly
