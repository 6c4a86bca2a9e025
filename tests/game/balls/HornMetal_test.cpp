// The horn ball slides down the ink slope; the metal ball rides the flow and pushes
// toward the firefly from behind.

#include <gtest/gtest.h>

#include <cmath>

#include "game/balls/HornBall.h"
#include "game/balls/MetalBall.h"
#include "game/base/TimeStep.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::paint;

TEST(HornBall, DoesNotMoveOnUniformInkWhateverTheFlow) {
  for (float ink : {0.0f, 0.02f, -0.3f}) {
    auto scene = bareField();
    // The patch must reach past the 10 units at which the horn compares ink on either side, so
    // that both readings match.
    paint(*scene, 80, 60, 15, ink);
    // A metal ball would be carried 2.0 * 70 / 30, about 4.7 units, by this flow.
    scene->flow->u[80][60] = 2.0f;
    scene->flow->v[80][60] = -1.0f;
    HornBall horn(80.5f, 60.5f);
    horn.delay = 0.0f;
    horn.update(*scene);
    EXPECT_EQ(horn.x, 80.5f) << ink;
    EXPECT_EQ(horn.y, 60.5f) << ink;
  }
}

TEST(HornBall, SlidesLeftAwayFromPositiveInkOnItsRight) {
  auto scene = bareField();
  // Ink exactly 10 units to the right meets the right-hand reading; the left one stays 0, giving
  // (0.05 - 0) / 2 = 0.025.
  scene->flow->ink.setAt(90.5f, 60.5f, 0.05f);
  HornBall horn(80.5f, 60.5f);
  horn.delay = 0.0f;
  horn.update(*scene);
  // A half-difference of 0.025 moves it 0.025 * 5000 / 30 units.
  EXPECT_NEAR(horn.x, 80.5f - 0.025f * 5000 / 30, 1e-3);
  EXPECT_EQ(horn.y, 60.5f);
}

TEST(HornBall, AThrowOutOfThePlayAreaIsClampedOnlyAtItsNextActiveUpdate) {
  auto scene = bareField();
  // The half-difference of 0.5 throws the ball 0.5 * 5000 / 30, about 83 units, to x near -58.
  scene->flow->ink.setAt(35.5f, 60.5f, 1.0f);
  HornBall horn(25.5f, 60.5f);
  horn.delay = 0.0f;
  horn.update(*scene);
  EXPECT_LT(horn.x, 0.0f);
  horn.update(*scene);
  // The clamp runs before the slide, and from x = 20 the ink in column 35 is out of reach, so
  // nothing moves the ball off the bound.
  EXPECT_EQ(horn.x, 20.0f);
}

TEST(HornBall, PoursFiveUnitsAheadTowardTheFireflyAndPushesAtItself) {
  auto scene = bareField();
  // Sharing the ball's row makes the aim purely +x.
  scene->firefly->x = 150.5f;
  scene->firefly->y = 112.5f;
  HornBall horn(100.5f, 112.5f);
  horn.delay = 0.0f;
  horn.update(*scene);
  EXPECT_FLOAT_EQ(scene->flow->ink.valueAt(105.5f, 112.5f), -0.6f * kTimeStep);
  EXPECT_EQ(scene->flow->ink.valueAt(100.5f, 112.5f), 0.0f);
  EXPECT_FLOAT_EQ(scene->flow->u[100][112], 30 * kTimeStep);
}

TEST(MetalBall, RidesTheFlowThenPoursAndPushesFromBehindTowardTheFirefly) {
  auto scene = bareField();
  scene->firefly->x = 150.5f;
  scene->firefly->y = 112.5f;
  scene->flow->u[100][112] = 0.3f;  // carries it 0.3 * 70 / 30 = 0.7 to the right
  MetalBall metal(100.2f, 112.5f, 1.0f);
  metal.delay = 0.0f;
  metal.update(*scene);
  EXPECT_FLOAT_EQ(metal.x, 100.2f + 0.3f * 70 * kTimeStep);
  EXPECT_FLOAT_EQ(scene->flow->ink.valueAt(metal.x, metal.y), -0.6f * kTimeStep);
  // The total covers the whole grid, so it would also show ink poured elsewhere.
  EXPECT_FLOAT_EQ(scene->flow->ink.total, -0.6f * kTimeStep);
  // Five units behind it, away from the firefly: cell 95.
  EXPECT_FLOAT_EQ(scene->flow->u[95][112], 30 * kTimeStep);
}

}  // namespace
}  // namespace inkfly
