// The real game ended at its game-over screen the moment its result is saved: killed
// outright (as by a crash or a power switch, for what is on disk), or asked to end by
// SIGTERM. Either way the table's new entry has a replay that plays back to its score.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "game/replay/ScratchDirectory.h"
#include "game/scores/ScoreFile.h"
#include "game/solo/HeadlessPlayback.h"
#include "support/GameProcess.h"

namespace inkfly::test {
namespace {

namespace fs = std::filesystem;

std::uint32_t countInHeader(const Bytes& replay) {
  return replay[4] | replay[5] << 8 | replay[6] << 16 | std::uint32_t{replay[7]} << 24;
}

TEST(GameOverKill, AGameEndedAsItsResultIsSavedKeepsAReplayThatPlaysBackToTheEntry) {
  struct Case {
    int signal;
    int exitStatus;
  };
  for (const Case& c : {Case{SIGKILL, 128 + SIGKILL}, Case{SIGTERM, 0}}) {
    SCOPED_TRACE(strsignal(c.signal));
    GameWorkspace workspace;
    GameProcess game(workspace.path(), {"USERNAME=tester"});
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    game.key("Return");  // One Player
    ASSERT_TRUE(game.waitForOutput("FPS: "));
    // Steer right for a while, then let the balls catch the firefly: an idle one is
    // caught within a few hundred ticks (at most 15 a second).
    game.keyDown("d");
    sleepMs(1500);
    game.keyUp("d");
    const fs::path table = workspace.scores() / "scores.dat";
    for (int waited = 0; !fs::exists(table) && waited < 180000 && game.running(); waited += 10) {
      sleepMs(10);
    }
    ASSERT_TRUE(fs::exists(table)) << "the firefly was never hit";
    game.sendSignal(c.signal);
    ASSERT_TRUE(game.waitForExit());
    EXPECT_EQ(game.exitStatus(), c.exitStatus) << game.standardError();

    const Bytes saved = readBytes(table);
    const ScoreSet entries = parseScoreFile(saved.data(), saved.size());
    ASSERT_EQ(entries.size(), 1u);
    const ScoreEntry entry = *entries.begin();
    EXPECT_EQ(entry.name, "tester");
    const fs::path replay = workspace.scores() / fs::path(entry.replayPath()).filename();
    const Bytes recorded = readBytes(replay);
    ASSERT_GE(recorded.size(), 8u);
    const std::uint32_t count = countInHeader(recorded);
    EXPECT_GT(count, 30u);
    EXPECT_GE(recorded.size(), 8u + 8u * count);
    if (c.signal == SIGTERM) {
      EXPECT_EQ(recorded.size(), 8u + 8u * count) << "the game's end wrote the final count";
    }
    const PlaybackOutcome played = playBackHeadless(replay.string(), kDefaultMaxTicks);
    ASSERT_TRUE(played.result) << played.error;
    EXPECT_EQ(played.result->seed, entry.seed);
    EXPECT_EQ(played.result->scoreAtGameOver, entry.score);
  }
}

}  // namespace
}  // namespace inkfly::test
