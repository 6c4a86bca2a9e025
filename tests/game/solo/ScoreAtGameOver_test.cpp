// The result of a one-player game is the score at the moment the game ended: kills
// after it still count on screen but neither reach the table nor the result.

#include <gtest/gtest.h>

#include <memory>

#include "game/balls/MetalBall.h"
#include "game/solo/StateHash.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

TEST(ScoreAtGameOver, IsTheScoreGameOverFoundAndKillsAfterItDoNotChangeIt) {
  auto scene = test::newGame(5);
  scene->level.reset();
  scene->effects.clear();  // no start ring
  scene->score = 40;
  test::paint(*scene, 150, 112, 3, -1.0f);  // the firefly is hit on the first tick
  int ticks = 0;
  while (!scene->isOver() && ticks < 100) {
    EXPECT_EQ(scene->scoreAtGameOver, -1);
    scene->update();
    ++ticks;
  }
  ASSERT_TRUE(scene->isOver());
  scene->settleResult();
  EXPECT_EQ(scene->scoreAtGameOver, 40);
  ASSERT_TRUE(scene->table);
  ASSERT_EQ(scene->table->entries().size(), 1u);
  EXPECT_EQ(scene->table->entries().begin()->score, 40);

  // A ball left in the player's ink after the end is still destroyed and scored.
  scene->balls.push_back(std::make_unique<MetalBall>(60.5f, 60.5f, 1.0f));
  scene->balls.back()->delay = 0.0f;
  test::paint(*scene, 60.5f, 60.5f, 3, 0.5f);
  scene->update();
  EXPECT_TRUE(scene->balls.empty());
  EXPECT_EQ(scene->score, 45);
  EXPECT_EQ(scene->scoreAtGameOver, 40);
  EXPECT_EQ(scene->table->entries().size(), 1u);

  // The result is part of the state the replay checks compare.
  const std::uint64_t hash = hashState(*scene);
  scene->scoreAtGameOver = 45;
  EXPECT_NE(hashState(*scene), hash);
}

}  // namespace
}  // namespace inkfly
