// What every ball shares: the spawn delay, the ink kill test, clamping, drawing only
// when active.

#include "game/balls/Ball.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/balls/HornBall.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/SpinBall.h"
#include "game/balls/VortexBall.h"
#include "game/base/Random.h"
#include "game/base/TimeStep.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::paint;

struct Kind {
  std::string name;
  // Puts a new ball of the kind at (x, y) into the scene's list and returns it.
  std::function<Ball*(SoloMode&, float, float)> add;
};

template <typename B, typename... Args>
Ball* addBall(SoloMode& scene, Args... args) {
  scene.balls.push_back(std::make_unique<B>(args...));
  return scene.balls.back().get();
}

// A spark with its partner 100 units to its right.
Ball* addSpark(SoloMode& scene, float x, float y) {
  auto [a, b] = Spark::makePair(x, y, x + 100, y);
  Ball* first = a.get();
  scene.balls.push_back(std::move(a));
  scene.balls.push_back(std::move(b));
  return first;
}

const Kind kKinds[] = {
    {"metal", [](SoloMode& s, float x, float y) { return addBall<MetalBall>(s, x, y, 1.0f); }},
    {"spin", [](SoloMode& s, float x, float y) { return addBall<SpinBall>(s, x, y); }},
    {"rocket", [](SoloMode& s, float x, float y) { return addBall<RocketBall>(s, x, y); }},
    {"horn", [](SoloMode& s, float x, float y) { return addBall<HornBall>(s, x, y); }},
    {"vortex", [](SoloMode& s, float x, float y) { return addBall<VortexBall>(s, x, y); }},
    {"spark", addSpark},
};

TEST(Ball, EveryKindWaitsNineUpdatesAndActsOnTheTenth) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    auto scene = bareField();
    Ball* ball = kind.add(*scene, 80.0f, 60.0f);
    // Something for an active ball to react to: moving flow under it and ink nearby.
    for (int i = 70; i < 100; ++i) {
      for (int j = 50; j < 70; ++j) scene->flow->u[i][j] = 0.3f;
    }
    paint(*scene, 90, 60, 1, -0.05f);
    for (int n = 1; n <= 9; ++n) {
      ball->update(*scene);
      ASSERT_FALSE(ball->isActive()) << "update " << n;
      ASSERT_EQ(ball->age(), 0.0f);
      ASSERT_EQ(ball->position().x, 80.0f);
      ASSERT_EQ(ball->position().y, 60.0f);
    }
    EXPECT_GT(ball->delay, 0.0f);
    EXPECT_LT(ball->delay, 1e-6f);
    ball->update(*scene);
    EXPECT_TRUE(ball->isActive());
    EXPECT_EQ(ball->age(), kTimeStep);
    EXPECT_NE(ball->position().x, 80.0f);
  }
}

TEST(Ball, AnInactiveBallIsNeverDestroyedByInk) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    auto scene = bareField();
    Ball* ball = kind.add(*scene, 80.0f, 60.0f);
    paint(*scene, 80, 60, 2, 1.0f);
    EXPECT_FALSE(ball->isDestroyed(*scene));
    ball->delay = 0.0f;
    EXPECT_TRUE(ball->isDestroyed(*scene));
  }
}

TEST(Ball, OnlyPositiveInkAboveThreeThousandthsDestroys) {
  const struct {
    float ink;
    bool destroyed;
  } cases[] = {{0.003f, false}, {0.0030001f, true}, {0.5f, true}, {0.0f, false}, {-1.0f, false}};
  for (const Kind& kind : kKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(kind.name + " ink " + std::to_string(c.ink));
      auto scene = bareField();
      Ball* ball = kind.add(*scene, 80.4f, 60.6f);
      ball->delay = 0.0f;
      scene->flow->ink.setAt(80.4f, 60.6f, c.ink);
      EXPECT_EQ(ball->isDestroyed(*scene), c.destroyed);
    }
  }
}

TEST(Ball, PointsAndBurstsOfEachKind) {
  const int points[] = {5, 10, 10, 20, 20, 5};
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    SCOPED_TRACE(kKinds[k].name);
    auto scene = bareField();
    Ball* ball = kKinds[k].add(*scene, 80.0f, 60.0f);
    EXPECT_EQ(ball->points(), points[k]);
    EXPECT_TRUE(ball->burstsOnDeath());
  }
}

TEST(Ball, ABallOutsideThePlayAreaIsPutBackAtItsNextActiveUpdate) {
  // Still flow and no ink: a metal ball, a horn ball and a vortex do not move by
  // themselves in that update, so the clamp shows alone. (The vortex clamps at the
  // end of its update, the others at the start.)
  const Kind* kinds[] = {&kKinds[0], &kKinds[3], &kKinds[4]};
  const struct {
    float x, y, clampedX, clampedY;
  } cases[] = {{300.0f, -5.0f, 279.0f, 20.0f},
               {5.0f, 230.0f, 20.0f, 204.0f},
               {279.5f, 204.5f, 279.0f, 204.0f}};
  for (const Kind* kind : kinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(kind->name + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
      auto scene = bareField();
      scene->firefly->x = 100.0f;  // far from every corner
      Ball* ball = kind->add(*scene, 100.0f, 100.0f);
      ball->delay = 2 * kTimeStep;  // one more update of waiting
      ball->setPosition(c.x, c.y);
      ball->update(*scene);
      EXPECT_EQ(ball->position().x, c.x) << "moved while waiting";
      ball->update(*scene);
      ASSERT_TRUE(ball->isActive());
      EXPECT_EQ(ball->position().x, c.clampedX);
      EXPECT_EQ(ball->position().y, c.clampedY);
    }
  }
}

}  // namespace
}  // namespace inkfly
