// The statistics of a game: small scripted games, each of which must produce exactly
// the counts its script sets up, on top of those of a game where nothing happens.

#include "game/solo/GameStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::paint;

constexpr int kMetal = static_cast<int>(BallKind::kMetal);
constexpr int kRocket = static_cast<int>(BallKind::kRocket);
constexpr int kVortex = static_cast<int>(BallKind::kVortex);
constexpr int kSpark = static_cast<int>(BallKind::kSpark);

// Makes every ball of the scene active at once.
void activateAll(SoloMode& scene) {
  for (auto& ball : scene.balls) ball->delay = 0.0f;
}

Ball* addMetal(SoloMode& scene, float x, float y) {
  scene.balls.push_back(std::make_unique<MetalBall>(x, y, 1.0f));
  scene.balls.back()->delay = 0.0f;
  return scene.balls.back().get();
}

// The two sparks of the pair the scene made last.
std::pair<Spark*, Spark*> lastPair(SoloMode& scene) {
  auto b = scene.balls.rbegin();
  auto* second = dynamic_cast<Spark*>(b->get());
  auto* first = dynamic_cast<Spark*>((++b)->get());
  return {first, second};
}

TEST(GameStats, CountWhatAScriptedGameMustProduce) {
  // The whole cycle of a vortex: active until its age passes 4.5 pi seconds.
  const int vortexCycle = static_cast<int>(std::ceil(4.5 * 3.141592653589793 * 30));
  const struct Case {
    const char* name;
    std::function<void(SoloMode&)> setup;  // on a bare field, before the first tick
    int ticks;
    std::function<void(GameStats&)> expect;  // on top of a game where nothing happens
  } cases[] = {
      {"a metal ball killed by ink",
       [](SoloMode& s) {
         s.spawnMetalBall(1.0f);
         activateAll(s);
         const Vector2 p = s.balls.back()->position();
         paint(s, p.x, p.y, 3, 0.5f);
       },
       1,
       [](GameStats& e) {
         e.spawned[kMetal] = 1;
         e.killed[kMetal] = 1;
       }},
      {"four kills in one tick: a combo of four",
       [](SoloMode& s) {
         for (int n = 0; n < 4; ++n) s.spawnMetalBall(1.0f);
         activateAll(s);
         for (const auto& ball : s.balls) paint(s, ball->x, ball->y, 2, 0.5f);
       },
       1,
       [](GameStats& e) {
         e.spawned[kMetal] = 4;
         e.killed[kMetal] = 4;
         e.highestCombo = 4;
       }},
      {"two touching balls are linked once",
       [](SoloMode& s) {
         addMetal(s, 60.5f, 60.5f);
         addMetal(s, 65.5f, 60.5f);
       },
       3,
       [](GameStats& e) {
         e.linksMade = 1;
         e.longestActive[kMetal] = 3;
       }},
      {"a spark pair that meets",
       [](SoloMode& s) {
         s.spawnSparkPair(60.0f, 60.0f);
         activateAll(s);
         lastPair(s).second->setPosition(64.0f, 60.0f);
       },
       2,  // the partner goes in the tick of the meeting, the spark that met in the next
       [](GameStats& e) {
         e.spawned[kSpark] = 2;
         e.sparkPairsMade = 1;
         e.sparkPairsMet = 1;
         e.highestCombo = 2;  // removals worth nothing still count in the chain
       }},
      {"a spark pair defused by killing one spark",
       [](SoloMode& s) {
         s.spawnSparkPair(60.0f, 60.0f);
         activateAll(s);
         paint(s, 60.0f, 60.0f, 3, 0.5f);
       },
       1,  // the partner goes in the same tick, after it
       [](GameStats& e) {
         e.spawned[kSpark] = 2;
         e.killed[kSpark] = 1;
         e.sparkPairsMade = 1;
         e.sparkPairsDefused = 1;
         e.highestCombo = 2;
       }},
      {"a vortex through its whole cycle",
       [](SoloMode& s) {
         s.spawnVortexBall(1.0f);
         activateAll(s);
       },
       vortexCycle + 1,  // its cycle ends in tick `vortexCycle`; removed in the next
       [vortexCycle](GameStats& e) {
         e.spawned[kVortex] = 1;
         e.vortexCyclesEnded = 1;
         e.longestActive[kVortex] = vortexCycle;
       }},
      {"a rocket turning the short way across pi",
       [](SoloMode& s) {
         s.balls.push_back(std::make_unique<RocketBall>(150.0f, 60.0f));
         auto& rocket = static_cast<RocketBall&>(*s.balls.back());
         rocket.delay = 0.0f;
         rocket.heading = 3.1f;
         rocket.headingSet = true;
         s.firefly->x = static_cast<float>(150 + 60 * std::cos(-3.1));
         s.firefly->y = static_cast<float>(60 + 60 * std::sin(-3.1));
       },
       1,
       [](GameStats& e) {
         e.rocketTurnsAcrossPi = 1;
         e.longestActive[kRocket] = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto scene = bareField();
    c.setup(*scene);
    for (int tick = 0; tick < c.ticks; ++tick) scene->update();
    GameStats expected;
    c.expect(expected);
    EXPECT_EQ(formatStats(scene->stats), formatStats(expected));
    EXPECT_EQ(scene->stats.ticks, c.ticks);
  }
}

// A game from level 1 that moves on to level 2, where the firefly is hit; the game is
// over on the 31st tick after the hit.
TEST(GameStats, CountTheLevelsTheFatalHitAndTheGameOver) {
  auto scene = test::newGame(9);
  scene->effects.clear();  // no start ring
  scene->hitTimer = 1e9f;
  scene->update();  // level 1 releases its metal ball
  ASSERT_EQ(scene->balls.size(), 1u);
  activateAll(*scene);
  const Vector2 p = scene->balls.front()->position();
  paint(*scene, p.x, p.y, 3, 0.5f);
  int ticks = 1;
  while (scene->levelNumber == 1 && ticks < 100) {
    scene->update();
    ++ticks;
  }
  ASSERT_EQ(scene->levelNumber, 2);
  scene->hitTimer = 0.0f;
  paint(*scene, scene->firefly->x, scene->firefly->y, 3, -1.0f);
  const int hitTick = ticks + 1;
  while (!scene->isOver() && ticks < 200) {
    scene->update();
    ++ticks;
  }

  GameStats expected;
  expected.spawned[kMetal] = 1;  // level 2 releases nothing: it never runs with the firefly dead
  expected.killed[kMetal] = 1;
  expected.highestLevel = 2;
  expected.hitTick = hitTick;
  expected.levelAtHit = 2;
  expected.gameOverTick = hitTick + 31;
  EXPECT_EQ(formatStats(scene->stats), formatStats(expected));
}

}  // namespace
}  // namespace inkfly
