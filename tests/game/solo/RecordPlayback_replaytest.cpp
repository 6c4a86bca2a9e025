// A live game recorded through the game's own recorder plays back exactly: the same
// state hash after every tick and the same score at game over.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "game/replay/ScratchDirectory.h"
#include "game/solo/HeadlessPlayback.h"
#include "game/solo/StateHash.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

// A seed whose game under test::sweepTheField lasts about 300 ticks and destroys two
// balls.
constexpr std::uint32_t kSeed = 9;
constexpr int kMaxTicks = 1500;     // the scripted game is over long before
constexpr int kTicksAfterOver = 30;  // the table is looked at before a key ends the game

struct LiveGame {
  std::vector<std::uint64_t> hashes;  // after every tick
  std::int32_t scoreAtGameOver = -1;
  std::uint32_t seed = 0;
  std::string replay;
};

LiveGame playLive() {
  LiveGame game;
  // Live: recorded through the ReplayRecorder. The file name follows the seed actually
  // used.
  auto scene = test::newGame(kSeed, test::sweepTheField);
  game.seed = scene->seed;
  game.replay = scene->replayName;
  int overAt = -1;
  for (int tick = 1; tick <= kMaxTicks; ++tick) {
    scene->update();
    game.hashes.push_back(hashState(*scene));
    if (overAt < 0 && scene->isOver()) overAt = tick;
    if (overAt >= 0 && tick == overAt + kTicksAfterOver) break;
  }
  game.scoreAtGameOver = scene->scoreAtGameOver;
  return game;  // the scene goes: the recorder completes the file, which the table keeps
}

TEST(RecordPlayback, APlaybackRetracesTheLiveGameTickByTick) {
  test::ScratchDirectory dir;  // with an empty "scores/": the game enters the empty table
  const LiveGame live = playLive();
  // The game was worth recording: it ended, with kills.
  ASSERT_GT(live.scoreAtGameOver, 0);
  ASSERT_TRUE(std::filesystem::exists(live.replay));

  std::vector<std::uint64_t> played;
  const PlaybackOutcome outcome =
      playBackHeadless(live.replay, kMaxTicks, [&](std::int64_t, const SoloMode& scene) {
        played.push_back(hashState(scene));
      });
  ASSERT_TRUE(outcome.result) << outcome.error;
  EXPECT_EQ(outcome.result->seed, live.seed);
  EXPECT_EQ(outcome.result->ticks, static_cast<std::int64_t>(live.hashes.size()));
  EXPECT_EQ(outcome.result->scoreAtGameOver, live.scoreAtGameOver);
  ASSERT_EQ(played.size(), live.hashes.size());
  for (std::size_t n = 0; n < played.size(); ++n) {
    ASSERT_EQ(played[n], live.hashes[n]) << "the playback parts from the game at tick " << n + 1;
  }
  EXPECT_EQ(outcome.result->hash, live.hashes.back());
}

}  // namespace
}  // namespace inkfly
