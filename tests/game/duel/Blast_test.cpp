// The blast ring: how it grows and fades, how hard it pushes, and that it leaves the
// border alone.

#include "game/duel/Blast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/base/TimeStep.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {
namespace {

std::unique_ptr<FlowSolver> duelFlow() {
  return std::make_unique<FlowSolver>(300, 225, 0.0f, 0.0f, 300.0f, 225.0f, 0.0f, 0.0f);
}

// A duel blast (ink rate +1, 3 s, reach 300) at the given age.
Blast duelBlast(float x, float y, float age) {
  return Blast(x, y, 1.0f, age, 3.0f, 300.0f, 1.0f, 0.5f, 0.0f);
}

TEST(Blast, GrowsToItsReachAndFadesOverItsLifetime) {
  Blast blast = duelBlast(150, 112, 1.5f);
  EXPECT_EQ(blast.radius(), 150.0f);
  EXPECT_EQ(blast.alpha(), 0.5f);
  EXPECT_FALSE(blast.isFinished());

  // Each update is one step older; the first already sees a ring of 100/30.
  auto flow = duelFlow();
  Blast fresh = duelBlast(150, 112, 0.0f);
  fresh.update(*flow);
  EXPECT_EQ(fresh.age, kTimeStep);
  EXPECT_GT(fresh.radius(), 3.3f);

  Blast late = duelBlast(150, 112, 3.0f - kTimeStep);
  EXPECT_FALSE(late.isFinished());
  late.age = 3.0f;
  EXPECT_TRUE(late.isFinished());
  EXPECT_EQ(late.alpha(), 0.0f);
}

TEST(Blast, PushesInwardAndClockwiseWithStrength250OnceTheRingIsFiveWide) {
  // Rings large enough that every ring point has a cell to itself, and all inside the
  // play area.
  for (float age : {0.5f, 0.8f}) {
    SCOPED_TRACE("age " + std::to_string(age));
    auto flow = duelFlow();
    Blast blast = duelBlast(150.5f, 112.5f, age);
    blast.update(*flow);
    const float r = blast.radius();
    ASSERT_GT(r, 5.0f);
    // The ring point straight right of the centre: radially outwards is +x, turned 45
    // degrees counter-clockwise and negated the push points down-left.
    const int i = flow->ink.cellX(150.5f + r);
    const int j = flow->ink.cellY(112.5f);
    const float fx = flow->u[i][j] / kTimeStep;
    const float fy = flow->v[i][j] / kTimeStep;
    EXPECT_NEAR(std::sqrt(fx * fx + fy * fy), 250.0f, 0.01f);
    EXPECT_NEAR(fx, -250.0f / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(fy, -250.0f / std::sqrt(2.0f), 0.01f);
    // Ink of its sign at its rate, and the total follows.
    EXPECT_EQ(flow->ink.value[i][j], 1.0f * kTimeStep);
    EXPECT_NEAR(flow->ink.total, 40 * kTimeStep, 1e-5f);
  }
}

TEST(Blast, RingPointsOutsideTheStrictPlayAreaGetNothing) {
  struct Case {
    std::string name;
    float x, y;
  };
  // Centres near the corners, placed so that the ring has points just outside each
  // edge of the play area: x in (19, 20) and [279, 280), y in (19, 20) and [204, 205).
  const std::vector<Case> cases = {{"lower left", 29.0f, 26.0f}, {"upper right", 270.5f, 198.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto flow = duelFlow();
    // A ring of radius 20 after the update.
    Blast blast(c.x, c.y, -2.0f, 0.6f - kTimeStep, 3.0f, 100.0f, 1, 1, 1);
    blast.update(*flow);
    int touched = 0;
    float sum = 0.0f;
    for (int i = 0; i < 300; ++i) {
      for (int j = 0; j < 225; ++j) {
        const bool moved = flow->u[i][j] != 0.0f || flow->v[i][j] != 0.0f;
        const bool inked = flow->ink.value[i][j] != 0.0f;
        EXPECT_EQ(moved, inked) << i << "," << j;
        if (!moved && !inked) continue;
        ++touched;
        sum += flow->ink.value[i][j];
        // Points on or beyond 20 and 279 (x) or 20 and 204 (y) are skipped; the cells
        // of points just inside start at 20 and end at 278 and 203.
        EXPECT_GE(i, 20) << j;
        EXPECT_LE(i, 278) << j;
        EXPECT_GE(j, 20) << i;
        EXPECT_LE(j, 203) << i;
      }
    }
    EXPECT_GT(touched, 5);
    EXPECT_LT(touched, 40);
    EXPECT_NEAR(flow->ink.total, sum, 1e-5f);
  }
}

}  // namespace
}  // namespace inkfly
