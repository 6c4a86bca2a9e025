// A live game killed (SIGKILL) at random moments around its game over, round after
// round, in a process of its own: wherever the kill falls (before the result is
// offered, while the replay is synced, while the table is written, after), what is on
// disk agrees. Either there is no table, or its entry's replay holds, under the count
// in its header, exactly the records of the game up to its end, so that it plays back
// to the entry's score.
//
// The rounds run here are few; for a long run, with its figures printed:
//   INKFLY_KILL_ROUNDS=100 build/ci/tests/inkfly_unit_tests --gtest_filter='KillAround*'

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "game/replay/ReplayFile.h"
#include "game/replay/ScratchDirectory.h"
#include "game/scores/ScoreFile.h"
#include "game/solo/HeadlessPlayback.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSeed = 9;  // with test::sweepTheField: about 300 ticks, two kills
constexpr int kTicksAfterOver = 30;

// The game, in a child process: it writes 'd' to `signal` when the firefly is hit (31
// ticks before the game is over), 'o' when it is over, and ends 30 ticks later as a
// player pressing a key would.
[[noreturn]] void playLive(int signal) {
  auto scene = test::newGame(kSeed, test::sweepTheField);
  bool dead = false;
  int afterOver = -1;
  while (afterOver < kTicksAfterOver) {
    scene->update();
    if (scene->dead && !dead && ::write(signal, "d", 1) != 1) ::_exit(1);
    dead = scene->dead;
    if (scene->isOver() && afterOver++ < 0 && ::write(signal, "o", 1) != 1) ::_exit(1);
  }
  scene.reset();
  ::_exit(0);
}

struct Round {
  pid_t game = -1;
  int signal = -1;  // the read end of the game's pipe
};

Round startGame() {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t game = ::fork();
  if (game == 0) {
    ::close(fds[0]);
    playLive(fds[1]);
  }
  ::close(fds[1]);
  return {game, fds[0]};
}

char next(const Round& round) {
  char c = 0;
  return ::read(round.signal, &c, 1) == 1 ? c : 0;
}

std::uint32_t countInHeader(const test::Bytes& replay) {
  return replay[4] | replay[5] << 8 | replay[6] << 16 | std::uint32_t{replay[7]} << 24;
}

TEST(KillAroundGameOver, TableAndReplayAgreeWhereverTheKillFalls) {
  const char* asked = std::getenv("INKFLY_KILL_ROUNDS");
  const int rounds = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 3;

  // One game played to its end: its replay, entry and timing are what every killed
  // round is held against.
  test::ScratchDirectory reference;
  const Round whole = startGame();
  ASSERT_EQ(next(whole), 'd');
  const auto hit = Clock::now();
  ASSERT_EQ(next(whole), 'o');
  const auto untilOver = Clock::now() - hit;
  int status = 0;
  ::waitpid(whole.game, &status, 0);
  ::close(whole.signal);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const test::Bytes table = test::readBytes("scores/scores.dat");
  const ScoreSet entries = parseScoreFile(table.data(), table.size());
  ASSERT_EQ(entries.size(), 1u);
  const ScoreEntry entry = *entries.begin();
  const test::Bytes replay = test::readBytes(entry.replayPath());
  const std::uint32_t finalCount = countInHeader(replay);
  const std::uint32_t countAtOver = finalCount - kTicksAfterOver;
  const PlaybackOutcome played = playBackHeadless(entry.replayPath(), kDefaultMaxTicks);
  ASSERT_TRUE(played.result) << played.error;
  ASSERT_EQ(played.result->scoreAtGameOver, entry.score);

  // Kills from the hit to twice as long after it: about half before the game is over.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> delay(
      0, 2 * std::chrono::duration_cast<std::chrono::microseconds>(untilOver).count());
  int beforeTheTable = 0, withTheTable = 0, leftovers = 0;
  for (int n = 0; n < rounds; ++n) {
    SCOPED_TRACE(n);
    test::ScratchDirectory dir;
    const Round round = startGame();
    ASSERT_EQ(next(round), 'd');
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(round.game, SIGKILL);
    ::waitpid(round.game, nullptr, 0);
    ::close(round.signal);

    for (const auto& file : fs::directory_iterator("scores")) {
      leftovers += file.path().filename().string().find(".tmp-") != std::string::npos;
    }
    if (!fs::exists("scores/scores.dat")) {
      ++beforeTheTable;
      continue;
    }
    ++withTheTable;
    const test::Bytes saved = test::readBytes("scores/scores.dat");
    const ScoreSet savedEntries = parseScoreFile(saved.data(), saved.size());
    ASSERT_EQ(savedEntries.size(), 1u);
    const ScoreEntry& savedEntry = *savedEntries.begin();
    EXPECT_EQ(saved.size(), table.size()) << "the table whole";
    EXPECT_EQ(savedEntry.score, entry.score);
    EXPECT_EQ(savedEntry.name, entry.name);
    EXPECT_EQ(savedEntry.seed, entry.seed);
    const test::Bytes kept = test::readBytes(entry.replayPath());
    ASSERT_GE(kept.size(), 8u);
    const std::uint32_t count = countInHeader(kept);
    EXPECT_TRUE(count == countAtOver || count == finalCount) << count;
    ASSERT_GE(kept.size(), 8u + 8u * count) << "the records under the count are on disk";
    EXPECT_EQ(test::Bytes(kept.begin(), kept.begin() + 4),
              test::Bytes(replay.begin(), replay.begin() + 4))
        << "its seed";
    EXPECT_EQ(test::Bytes(kept.begin() + 8, kept.begin() + 8 + 8 * count),
              test::Bytes(replay.begin() + 8, replay.begin() + 8 + 8 * count))
        << "the game's own records: it plays back to the entry's score";
  }
  std::printf(
      "kills around game over: %d rounds; %d before the table was saved, %d after it "
      "(every table whole, every replay its entry's); %d temporary files left by a "
      "kill during a save\n",
      rounds, beforeTheTable, withTheTable, leftovers);
}

}  // namespace
}  // namespace inkfly
