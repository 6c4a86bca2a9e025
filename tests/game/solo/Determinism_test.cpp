// A one-player game is a pure function of its seed and its steering: two runs agree
// bit for bit, tick by tick, and the state hash notices the smallest difference.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "game/balls/MetalBall.h"
#include "game/base/Random.h"
#include "game/solo/StateHash.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

// Steering that wanders over the whole range, the same for every run.
Steering wander(int tick) {
  return {53.333336f * std::cos(tick / 23.0f), 53.333336f * std::sin(tick / 17.0f)};
}

struct Outcome {
  std::vector<std::uint64_t> hashes;     // every 50 ticks
  std::vector<std::uint32_t> positions;  // the balls', bit for bit, every 50 ticks
  std::uint32_t generator = 0;
  int levelNumber = 0;
};

Outcome play(std::uint32_t seed, int ticks, test::SteeringScript::Script script = wander) {
  Outcome run;
  auto scene = test::newGame(seed, std::move(script));
  for (int tick = 1; tick <= ticks; ++tick) {
    scene->update();
    if (tick % 50 != 0) continue;
    run.hashes.push_back(hashState(*scene));
    for (const auto& ball : scene->balls) {
      run.positions.push_back(std::bit_cast<std::uint32_t>(ball->x));
      run.positions.push_back(std::bit_cast<std::uint32_t>(ball->y));
    }
  }
  run.generator = randState();
  run.levelNumber = scene->levelNumber;
  return run;
}

TEST(Determinism, TwoRunsOfTheSameSeedAndSteeringAgreeAfter2000Ticks) {
  const Outcome first = play(20240601, 2000);
  const Outcome second = play(20240601, 2000);
  ASSERT_EQ(first.hashes.size(), second.hashes.size());
  for (std::size_t n = 0; n < first.hashes.size(); ++n) {
    ASSERT_EQ(first.hashes[n], second.hashes[n]) << "tick " << 50 * (n + 1);
  }
  EXPECT_EQ(first.positions, second.positions);
  EXPECT_FALSE(first.positions.empty());
  EXPECT_EQ(first.generator, second.generator);
  // The game got somewhere: past the first level, with balls drawn from the generator.
  EXPECT_GT(first.levelNumber, 1);
}

TEST(Determinism, AnotherSeedOrOtherSteeringTakesAnotherCourse) {
  const Outcome base = play(7, 50);
  const Outcome otherSeed = play(8, 50);
  const Outcome otherSteering = play(7, 50, [](int tick) { return wander(tick + 1); });
  EXPECT_NE(base.hashes.back(), otherSeed.hashes.back());
  EXPECT_NE(base.hashes.back(), otherSteering.hashes.back());
}

TEST(StateHash, NoticesTheSmallestChangeAnywhereInTheState) {
  auto scene = test::bareField(3);
  scene->balls.push_back(std::make_unique<MetalBall>(100.0f, 60.0f, 1.0f));
  scene->update();
  const std::uint64_t base = hashState(*scene);
  EXPECT_EQ(hashState(*scene), base);

  auto nudge = [](float& f) { f = std::nextafter(f, 1e9f); };
  const auto changed = [&](auto change, auto undo) {
    change();
    const bool differs = hashState(*scene) != base;
    undo();
    return differs;
  };
  Ball& ball = *scene->balls.front();
  float& cell = scene->flow->ink.value[150][100];
  float& velocity = scene->flow->v[3][220];
  const float ballX = ball.x, cellValue = cell, velocityValue = velocity;
  const float total = scene->flow->ink.total, comboTimer = scene->comboTimer;
  EXPECT_TRUE(changed([&] { nudge(ball.x); }, [&] { ball.x = ballX; }));
  EXPECT_TRUE(changed([&] { nudge(cell); }, [&] { cell = cellValue; }));
  EXPECT_TRUE(changed([&] { nudge(velocity); }, [&] { velocity = velocityValue; }));
  EXPECT_TRUE(
      changed([&] { nudge(scene->flow->ink.total); }, [&] { scene->flow->ink.total = total; }));
  EXPECT_TRUE(changed([&] { nudge(scene->comboTimer); }, [&] { scene->comboTimer = comboTimer; }));
  EXPECT_TRUE(changed([&] { ++scene->score; }, [&] { --scene->score; }));
  const std::uint32_t generator = randState();
  EXPECT_TRUE(changed([&] { inkfly::rand(); }, [&] { srand(generator); }));
  EXPECT_EQ(hashState(*scene), base);
}

TEST(StateHash, TakesEachWordByItsValueInTheFilesByteOrder) {
  // FNV-1a over the words 0x3F800000 (1.0f), 0xFFFFFFFF (-1), 1 (true) and 0x12345678,
  // computed apart from this code. The same words taken as a big-endian machine holds
  // them in memory would give 0x640D37A6EE26D3D1.
  StateHasher hash;
  hash.add(1.0f);
  hash.add(std::int32_t{-1});
  hash.add(true);
  hash.add(0x12345678u);
  EXPECT_EQ(hash.value(), 0xA09E5E046174CA91ull);
}

}  // namespace
}  // namespace inkfly
