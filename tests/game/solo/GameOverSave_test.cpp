// What a live game leaves on disk at game over: its replay, safe before the entry that
// points at it; and, when either cannot be saved, a message, no entry and no replay.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/replay/ReplayFile.h"
#include "game/replay/ScratchDirectory.h"
#include "game/scores/LocalScoreTable.h"
#include "game/scores/ScoreFile.h"
#include "game/solo/HeadlessPlayback.h"
#include "support/ChildProcess.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 9;  // with test::sweepTheField: about 300 ticks, two kills

std::uint32_t countInHeader(const test::Bytes& replay) {
  return replay[4] | replay[5] << 8 | replay[6] << 16 | std::uint32_t{replay[7]} << 24;
}

// A kill leaves on disk what the game had written out, not what it still held in its
// buffers; a copy of "scores/" taken right after the save holds exactly that.
TEST(GameOverSave, TheMomentTheEntryIsSavedItsReplayOnDiskPlaysBackToIt) {
  test::ScratchDirectory dir;
  auto scene = test::newGame(kSeed, test::sweepTheField);
  int ticks = 0;
  while (!scene->isOver() && ticks < 2000) {
    scene->update();
    ++ticks;
  }
  ASSERT_TRUE(scene->isOver());
  scene->settleResult();  // the save runs on the table's thread
  ASSERT_TRUE(scene->keepReplay);
  ASSERT_GT(scene->scoreAtGameOver, 0);
  fs::copy("scores", "killed");
  for (int n = 0; n < 20; ++n) scene->update();  // the table is shown; recording goes on

  const test::Bytes table = test::readBytes("killed/scores.dat");
  const ScoreSet entries = parseScoreFile(table.data(), table.size());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.begin()->score, scene->scoreAtGameOver);
  const std::string replay =
      "killed/" + fs::path(entries.begin()->replayPath()).filename().string();
  const test::Bytes recorded = test::readBytes(replay);
  EXPECT_EQ(countInHeader(recorded), static_cast<std::uint32_t>(ticks));
  EXPECT_EQ(recorded.size(), 8u + 8u * ticks);
  const PlaybackOutcome played = playBackHeadless(replay, kDefaultMaxTicks);
  ASSERT_TRUE(played.result) << played.error;
  EXPECT_EQ(played.result->seed, entries.begin()->seed);
  EXPECT_EQ(played.result->scoreAtGameOver, entries.begin()->score);
  EXPECT_EQ(played.result->ticks, ticks);

  const std::string kept = scene->replayName;
  scene.reset();
  EXPECT_EQ(countInHeader(test::readBytes(kept)), static_cast<std::uint32_t>(ticks + 20))
      << "the scene's end writes the final count";
}

// Each case plays a game to its end in a child process (so that a changed user or a
// file size limit stays there) and reports what it saw: 1 if the replay was kept, 2 if
// the game lists its result as not saved.
TEST(GameOverSave, AResultThatCannotBeSavedIsSaidListedAsNotSavedAndLeavesNoReplay) {
  struct Case {
    const char* what;
    bool withScores;
    std::function<void()> make;
    bool withoutWriteAccess;
    std::optional<rlim_t> replayLimit;  // a file size limit set once the game has begun
    std::string message;
  };
  const std::string replay = replayFileName(kSeed);
  const Case cases[] = {
      {"the table is a directory", true, [] { fs::create_directory("scores/scores.dat"); }, false,
       std::nullopt, "Couldn't save scores/scores.dat: not a regular file\n"},
      {"a disk that fills up with the replay", true, [] {}, false, 200,
       "Couldn't save " + replay + ": File too large\n"},
      // Neither the replay nor the lock file can be created: the lock fails first.
      {"scores/ cannot be written", true, [] {}, true, std::nullopt,
       "Couldn't save scores/scores.dat: cannot lock scores/scores.lock (Permission denied)\n"},
      {"no scores/", false, [] {}, false, std::nullopt,
       "Couldn't save scores/scores.dat: cannot lock scores/scores.lock (No such file or "
       "directory)\n"},
      {"scores/ cannot be written, but a lock file is there", true,
       [] { test::writeBytes("scores/scores.lock", {}); }, true, std::nullopt,
       "Couldn't save " + replay + ": Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir(c.withScores);
    c.make();
    const int seen = test::runInChild(
        [&c] {
          auto scene = test::newGame(kSeed);
          if (c.replayLimit) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
            const rlimit limit{*c.replayLimit, *c.replayLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
          }
          test::paint(*scene, scene->firefly->x, scene->firefly->y, 3, -1.0f);
          for (int tick = 0; tick < 200 && !scene->isOver(); ++tick) scene->update();
          scene->settleResult();
          const ScoreSet listed = scene->table->entries();
          const bool unsaved = listed.size() == 1 && !scene->table->isSaved(*listed.begin());
          return (scene->keepReplay ? 1 : 0) + (unsaved ? 2 : 0);
        },
        "child.err", c.withoutWriteAccess);
    EXPECT_EQ(seen, 2);
    const test::Bytes said = test::readBytes("child.err");
    EXPECT_EQ(std::string(said.begin(), said.end()), c.message);
    EXPECT_FALSE(fs::exists(replay)) << "no entry owns it";
    EXPECT_FALSE(fs::is_regular_file("scores/scores.dat"));
  }
}

}  // namespace
}  // namespace inkfly
