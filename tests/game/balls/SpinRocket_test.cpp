// The two balls that keep a heading: the spin ball's free turning, aiming and walls;
// the rocket's limited turn toward the firefly.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/balls/RocketBall.h"
#include "game/balls/SpinBall.h"
#include "game/base/TimeStep.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;

TEST(SpinBall, TurnsTenOverKRadiansOnItsKthActiveTickInOpenFlow) {
  auto scene = bareField();
  SpinBall ball(100.0f, 60.0f);
  ball.delay = 0.0f;
  for (int k = 1; k <= 6; ++k) {
    const float before = ball.heading;
    ball.update(*scene);
    EXPECT_NEAR(ball.heading - before, 10.0 / k, 2e-4 * (10.0 / k)) << "tick " << k;
  }
}

TEST(SpinBall, SpinDampingStopsAtFiveAndThenAlternates) {
  auto scene = bareField();
  SpinBall ball(100.0f, 60.0f);
  ball.delay = 0.0f;
  for (int tick = 0; tick < 1505; ++tick) ball.update(*scene);  // a little over 50 s
  const float first = ball.spinDamping;
  ball.update(*scene);
  const float second = ball.spinDamping;
  EXPECT_NEAR(std::fmin(first, second), 5.0f, 1e-6f);
  EXPECT_NEAR(std::fmax(first, second), 5.0f + 1.0f / 300, 1e-6f);
}

TEST(SpinBall, AimsAtTheOneProbeThatSensesPositiveInkThenSpins) {
  auto scene = bareField();
  SpinBall ball(100.5f, 60.5f);
  ball.delay = 0.0f;
  ball.heading = 2.0f;
  scene->flow->ink.setAt(115.5f, 60.5f, 0.2f);  // the probe at (x + 15, y)
  scene->flow->ink.setAt(85.5f, 60.5f, -0.2f);  // negative ink counts for nothing
  ball.update(*scene);
  // Aimed at 0, pushed along +x, then the first free turn added.
  EXPECT_EQ(ball.heading, 0.0f + kTimeStep / ball.spinDamping);
  EXPECT_FLOAT_EQ(scene->flow->u[100][60], 50 * kTimeStep);
  EXPECT_EQ(scene->flow->v[100][60], 0.0f);
  EXPECT_GT(ball.x, 100.5f);
}

TEST(SpinBall, TurnsBackInFromAWallTheYTestWinningInACorner) {
  const struct {
    float x, y, heading;
  } cases[] = {{10.0f, 100.0f, 0.0f},    {290.0f, 100.0f, kPi},
               {100.0f, 10.0f, kPi / 2}, {100.0f, 215.0f, 3 * kPi / 2},
               {10.0f, 10.0f, kPi / 2},  {290.0f, 215.0f, 3 * kPi / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    auto scene = bareField();
    SpinBall ball(c.x, c.y);
    ball.delay = 0.0f;
    ball.update(*scene);
    // The stir on the clamped cell shows the heading it pushed along.
    const int i = scene->flow->ink.cellX(std::fmin(std::fmax(c.x, 20.0f), 279.0f));
    const int j = scene->flow->ink.cellY(std::fmin(std::fmax(c.y, 20.0f), 204.0f));
    EXPECT_NEAR(scene->flow->u[i][j], 50 * kTimeStep * std::cos(c.heading), 1e-5);
    EXPECT_NEAR(scene->flow->v[i][j], 50 * kTimeStep * std::sin(c.heading), 1e-5);
  }
}

// A rocket at (150, 60) that has aimed already, with the firefly in direction `a`.
struct RocketSetup {
  std::unique_ptr<SoloMode> scene = bareField();
  RocketBall rocket{150.0f, 60.0f};
  explicit RocketSetup(float heading, double a) {
    rocket.delay = 0.0f;
    rocket.heading = heading;
    rocket.headingSet = true;
    scene->firefly->x = static_cast<float>(150 + 60 * std::cos(a));
    scene->firefly->y = static_cast<float>(60 + 60 * std::sin(a));
  }
  float target() const {
    return std::atan2(scene->firefly->y - rocket.y, scene->firefly->x - rocket.x);
  }
};

// The heading unwrapped by a whole turn (in float) when that brings it nearer the
// target a.
float unwrapped(float heading, float a) {
  const float d = std::fabs(heading - a);
  if (std::fabs(heading + 2 * kPi - a) < d) return heading + 2 * kPi;
  if (std::fabs(heading - 2 * kPi - a) < d) return heading - 2 * kPi;
  return heading;
}

// One tick of a rocket's turn as the rule reads: unwrap, then, if the float distance
// is more than the double 0.058333336375653744, add or subtract that double to the
// heading in double and store the sum as a float; otherwise point at a.
float ruleTurn(float heading, float a) {
  constexpr double kTurn = 0.058333336375653744;
  heading = unwrapped(heading, a);
  if (static_cast<double>(std::fabs(heading - a)) <= kTurn) return a;
  return static_cast<float>(static_cast<double>(heading) + (a - heading >= 0.0f ? kTurn : -kTurn));
}

// The same with the float nearest that double, 0.058333337: the reading the rule
// does not mean, kept here to show which cases tell the two apart.
float floatTurn(float heading, float a) {
  constexpr float kTurn = 0.058333336f;
  heading = unwrapped(heading, a);
  if (std::fabs(heading - a) <= kTurn) return a;
  return heading + (a - heading >= 0.0f ? kTurn : -kTurn);
}

TEST(RocketBall, TurnsByTheDoubleLimitTheShorterWayRoundingOnceToFloat) {
  const struct Case {
    const char* name;
    float heading;
    double target;  // direction of the firefly, as placed
    bool readingsDiffer;
  } cases[] = {
      {"left, sum rounded once", 1.25f, 2.5, true},
      {"right, sum rounded once", -1.25f, -2.5, true},
      // The float distance equals the float 0.058333337, beyond the double limit by
      // 2^-30: the rocket still turns (by the double), it does not point at 0.
      {"just beyond the limit", 0.058333336f, 0.0, true},
      // -4.9 is 1.3831854 a whole turn on: unwrapped across -pi, then turned.
      {"unwrapped up across -pi", -4.9f, 1.5, true},
      {"unwrapped down across +pi", 4.9f, -1.5, true},
      // The short way across pi. At this magnitude the sum with the double and with
      // the float round alike.
      {"from 3.1 toward -3.1", 3.1f, -3.1, false},
      {"from -3.1 toward 3.1", -3.1f, 3.1, false},
      {"within the limit", 0.5f, 0.53, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RocketSetup s(c.heading, c.target);
    const float a = s.target();
    const float expected = ruleTurn(c.heading, a);
    ASSERT_EQ(floatTurn(c.heading, a) != expected, c.readingsDiffer);
    s.rocket.update(*s.scene);
    EXPECT_EQ(s.rocket.heading, expected);
  }
}

TEST(RocketBall, PointsStraightAtTheFireflyWithinItsLimit) {
  RocketSetup s(0.5f, 0.53);
  const float a = s.target();
  s.rocket.update(*s.scene);
  EXPECT_EQ(s.rocket.heading, a);
}

TEST(RocketBall, FromNearPiTowardNearMinusPiItCrossesPi) {
  RocketSetup s(3.1f, -3.1);
  s.rocket.update(*s.scene);
  EXPECT_NEAR(s.rocket.heading, 3.1 - 2 * 3.14159265358979 + 0.058333336375653744, 1e-5);
  EXPECT_NEAR(s.rocket.heading, -3.125, 1e-3);
}

TEST(RocketBall, AimsStraightAtTheFireflyOnItsFirstActiveTick) {
  auto scene = bareField();
  RocketBall rocket(60.0f, 50.0f);
  rocket.delay = 0.0f;
  const float a = std::atan2(scene->firefly->y - 50.0f, scene->firefly->x - 60.0f);
  rocket.update(*scene);
  EXPECT_TRUE(rocket.headingSet);
  EXPECT_EQ(rocket.heading, a);
  EXPECT_GT(rocket.x, 60.0f);  // carried by the flow it stirred toward the firefly
  EXPECT_GT(rocket.y, 50.0f);
}

}  // namespace
}  // namespace inkfly
