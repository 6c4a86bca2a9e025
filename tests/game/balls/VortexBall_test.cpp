// The vortex's two phases on its ring, its bookkeeping of the ink it takes out, and
// the end of its cycle.

#include "game/balls/VortexBall.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/balls/InkRing.h"
#include "game/base/TimeStep.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::paint;

TEST(VortexBall, PoursOnItsRingAndCountsWhatItPoured) {
  auto scene = bareField();
  VortexBall vortex(100.5f, 100.5f);
  vortex.delay = 0.0f;
  vortex.update(*scene);
  // All 96 points are inside: -1/60 poured at each, +1/60 counted for each.
  EXPECT_NEAR(vortex.absorbed, 96.0 / 60, 1e-5);
  EXPECT_NEAR(scene->flow->ink.total, -96.0 / 60, 1e-5);
  // Radius (sin(1/90) + 2) * 10, just over 20: the point at angle 0 is 20.1 units to
  // the right, and the flow there is pulled inward.
  EXPECT_LT(scene->flow->ink.value[120][100], 0.0f);
  EXPECT_LT(scene->flow->u[120][100], 0.0f);
  EXPECT_EQ(scene->flow->ink.value[100][100], 0.0f);
}

TEST(VortexBall, WipesAllInkOnItsRingOnceCosineTurnsNegative) {
  auto scene = bareField();
  paint(*scene, 100, 100, 40, 0.01f);
  scene->flow->ink.setAt(100 - 29.9f, 100.5f, -2.0f);  // on the point at angle pi
  VortexBall vortex(100.5f, 100.5f);
  vortex.delay = 0.0f;
  vortex.age_ = 5.0f;  // past 1.5 pi: cos(age / 3) < 0
  const float totalBefore = scene->flow->ink.total;
  vortex.update(*scene);
  // Radius (sin(5.033 / 3) + 2) * 10, about 29.9: the ring's cells are empty now.
  const float r = (std::sin((5.0f + kTimeStep) / 3) + 2) * 10;
  for (int k = 0; k < 8; ++k) {
    const float a = k * kPi / 4;
    EXPECT_EQ(scene->flow->ink.valueAt(100.5f + r * std::cos(a), 100.5f + r * std::sin(a)), 0.0f)
        << "angle " << a;
  }
  EXPECT_EQ(scene->flow->ink.valueAt(70.6f, 100.5f), 0.0f);
  EXPECT_NE(scene->flow->ink.valueAt(100.5f, 100.5f), 0.0f);  // only the ring
  // What it counted is what left the field; the flow is pushed outward.
  EXPECT_NEAR(vortex.absorbed, totalBefore - scene->flow->ink.total, 1e-3);
  EXPECT_LT(vortex.absorbed, 0.0f);  // the -2 outweighs the 0.01s
  EXPECT_GT(scene->flow->u[130][100], 0.0f);
}

TEST(VortexBall, ANearWallRingWorksOnlyInsideThePlayArea) {
  auto scene = bareField();
  VortexBall vortex(25.5f, 100.5f);
  vortex.delay = 0.0f;
  vortex.update(*scene);
  int worked = 0;
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 225; ++j) {
      const bool touched = scene->flow->ink.value[i][j] != 0.0f || scene->flow->u[i][j] != 0.0f;
      if (i < 20) {
        EXPECT_FALSE(touched) << i << ", " << j;
      }
      worked += touched;
    }
  }
  EXPECT_GT(worked, 0);
  EXPECT_LT(vortex.absorbed, 96.0f / 60 - 0.1f);  // fewer points than the full ring
}

TEST(VortexBall, EndsItsCycleWhenCosineTurnsPositiveAgainNear14Seconds) {
  auto scene = bareField();
  VortexBall vortex(100.5f, 100.5f);
  vortex.delay = 0.0f;
  int ticks = 0;
  while (!vortex.done && ticks < 1000) {
    ASSERT_FALSE(vortex.isDestroyed(*scene)) << "tick " << ticks;
    vortex.update(*scene);
    ++ticks;
  }
  const double end = 4.5 * 3.141592653589793;  // cos(t / 3) turns positive at 4.5 pi
  EXPECT_GT(vortex.age(), end);
  EXPECT_LE(vortex.age(), end + kTimeStep);
  EXPECT_TRUE(vortex.isDestroyed(*scene));
  // The start of its activity (cos 0 = 1) is not taken for an end.
  EXPECT_GT(ticks, 400);
}

TEST(VortexBall, GivesWhatItAbsorbedBackToTheTotalWhenDeleted) {
  auto scene = bareField();
  scene->balls.push_back(std::make_unique<VortexBall>(100.5f, 100.5f));
  auto* vortex = static_cast<VortexBall*>(scene->balls.back().get());
  vortex->delay = 0.0f;
  vortex->update(*scene);
  vortex->update(*scene);
  const float total = scene->flow->ink.total;
  const float absorbed = vortex->absorbed;
  const float cell = scene->flow->ink.value[120][100];
  scene->balls.clear();
  EXPECT_EQ(scene->flow->ink.total, total + absorbed);
  EXPECT_EQ(scene->flow->ink.value[120][100], cell);  // no cell written
}

TEST(VortexBall, DeletedBeforeItsFirstActiveUpdateItGivesNothing) {
  auto scene = bareField();
  scene->flow->ink.total = 3.0f;
  scene->balls.push_back(std::make_unique<VortexBall>(100.5f, 100.5f));
  scene->balls.back()->update(*scene);  // still waiting
  scene->balls.clear();
  EXPECT_EQ(scene->flow->ink.total, 3.0f);
}

TEST(VortexBall, ARemovalAtTheEndOfItsCycleScoresLikeAKill) {
  auto scene = bareField();
  scene->balls.push_back(std::make_unique<VortexBall>(60.5f, 60.5f));
  auto* vortex = static_cast<VortexBall*>(scene->balls.back().get());
  vortex->delay = 0.0f;
  vortex->age_ = 14.0f;  // a few ticks before the end of its cycle
  int ticks = 0;
  while (!scene->balls.empty() && ticks < 20) {
    scene->update();
    ++ticks;
  }
  ASSERT_TRUE(scene->balls.empty());
  EXPECT_EQ(scene->score, 20);
  ASSERT_FALSE(scene->effects.empty());
  EXPECT_NE(dynamic_cast<InkRing*>(scene->effects.back().get()), nullptr);
}

}  // namespace
}  // namespace inkfly
