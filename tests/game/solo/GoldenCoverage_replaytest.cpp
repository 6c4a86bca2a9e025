// The golden games together go through every rule of the one-player game that a
// replay could get wrong, as their statistics (checked against their playback by the
// golden replay tests) show: a fault in any of these rules changes one of them.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/GoldenReplays.h"

namespace inkfly {
namespace {

using test::GoldenReplay;

// Ticks a ball of each kind must have been active in one of the games.
constexpr std::int32_t kLongLife = 300;
// The long game: this many ticks or more, the firefly alive on this level or beyond.
constexpr std::int64_t kLongGame = 5000;
constexpr std::int32_t kDeepLevel = 9;

TEST(GoldenCoverage, TheGoldenGamesTogetherGoThroughEveryRule) {
  const std::vector<GoldenReplay> manifest = test::readGoldenManifest();
  std::map<std::string, std::string> blocks = test::readGoldenStats();
  ASSERT_EQ(blocks.size(), manifest.size()) << "one statistics block per golden game";

  GameStats all;  // the most of each, over the games
  all.highestCombo = 0;
  bool longGame = false;
  for (const GoldenReplay& game : manifest) {
    SCOPED_TRACE(game.file);
    ASSERT_EQ(game.problem, "");
    const std::optional<GameStats> stats = test::parseStats(blocks[game.file]);
    ASSERT_TRUE(stats) << blocks[game.file];
    ASSERT_EQ(formatStats(*stats), blocks[game.file]);  // read back whole
    for (int k = 0; k < kBallKinds; ++k) {
      all.longestActive[k] = std::max(all.longestActive[k], stats->longestActive[k]);
    }
    all.vortexCyclesEnded += stats->vortexCyclesEnded;
    all.rocketTurnsAcrossPi += stats->rocketTurnsAcrossPi;
    all.sparkPairsMet += stats->sparkPairsMet;
    all.sparkPairsDefused += stats->sparkPairsDefused;
    all.linksMade += stats->linksMade;
    all.highestCombo = std::max(all.highestCombo, stats->highestCombo);
    // Alive at its 5,000th tick, on level 9 or beyond by then.
    longGame = longGame || (game.ticks >= kLongGame && stats->highestLevel >= kDeepLevel &&
                            (stats->hitTick == 0 || stats->hitTick > kLongGame));
  }
  for (BallKind kind :
       {BallKind::kMetal, BallKind::kSpin, BallKind::kRocket, BallKind::kHorn, BallKind::kVortex}) {
    EXPECT_GE(all.longestActive[static_cast<int>(kind)], kLongLife) << kindName(kind);
  }
  EXPECT_GE(all.vortexCyclesEnded, 1) << "a vortex through a whole cycle of pouring and wiping";
  EXPECT_GE(all.rocketTurnsAcrossPi, 1) << "a rocket turning the short way across +-pi";
  EXPECT_GE(all.sparkPairsMet, 1) << "a spark pair that meets";
  EXPECT_GE(all.sparkPairsDefused, 1) << "a spark pair defused by killing one spark";
  EXPECT_GE(all.linksMade, 1) << "balls linked on contact";
  EXPECT_GE(all.highestCombo, 4) << "a combo of four: the white blast reward";
  EXPECT_TRUE(longGame) << "a game of " << kLongGame << " ticks or more with the firefly alive "
                        << "on level " << kDeepLevel << " or beyond";
}

}  // namespace
}  // namespace inkfly
