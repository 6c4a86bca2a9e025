// The firefly: what it pours, how its charge decays, how it rides the flow and where
// it stops, and when it is hit.

#include "game/duel/Firefly.h"

#include <gtest/gtest.h>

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

Firefly fireflyAt(int sign, float x, float y, float charge = 0.0f) {
  Firefly firefly;
  firefly.sign = sign;
  firefly.x = x;
  firefly.y = y;
  firefly.charge = charge;
  firefly.lives = 5;
  return firefly;
}

TEST(Firefly, PoursTwiceItsChargePlusOneAndTheChargeLosesAFifteenth) {
  struct Case {
    int sign;
    float charge;
    float amount;  // ink per second poured this step
    float chargeAfter;
  };
  const std::vector<Case> cases = {
      {+1, 0.0f, 1.0f, 0.0f},
      {+1, 3.0f, 7.0f, 2.8f},
      {-1, 3.0f, -7.0f, 2.8f},
      {-1, 0.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sign " + std::to_string(c.sign) + ", charge " + std::to_string(c.charge));
    auto flow = duelFlow();
    Firefly firefly = fireflyAt(c.sign, 100.5f, 80.5f, c.charge);
    firefly.update(*flow);
    // With no steering and a still flow it stays where it is.
    EXPECT_EQ(firefly.x, 100.5f);
    EXPECT_EQ(firefly.y, 80.5f);
    EXPECT_EQ(flow->ink.value[100][80], c.amount * kTimeStep);
    EXPECT_EQ(flow->ink.total, c.amount * kTimeStep);
    EXPECT_EQ(firefly.charge, c.chargeAfter);
  }
}

TEST(Firefly, RidesTheVelocityOfItsCellIncludingItsOwnStir) {
  auto flow = duelFlow();
  Firefly firefly = fireflyAt(+1, 100.5f, 80.5f);
  firefly.steerX = 53.333336f;
  firefly.steerY = -20.0f;
  firefly.update(*flow);
  // The stir put steer * kTimeStep into its cell and it moved by that * 35 * kTimeStep.
  const float u = 53.333336f * kTimeStep;
  const float v = -20.0f * kTimeStep;
  EXPECT_EQ(flow->u[100][80], u);
  EXPECT_EQ(flow->v[100][80], v);
  EXPECT_EQ(firefly.x, 100.5f + u * 35.0f * kTimeStep);
  EXPECT_EQ(firefly.y, 80.5f + v * 35.0f * kTimeStep);
  // ... and the four neighbours got the same push.
  for (auto [i, j] : {std::pair{101, 80}, {99, 80}, {100, 81}, {100, 79}}) {
    EXPECT_EQ(flow->u[i][j], u) << i << "," << j;
    EXPECT_EQ(flow->v[i][j], v) << i << "," << j;
  }
}

TEST(Firefly, StopsExactlyAtTheEdgesOfThePlayArea) {
  struct Case {
    std::string name;
    float x, y;  // start
    float u, v;  // velocity of its cell
    float endX, endY;
  };
  const std::vector<Case> cases = {
      {"past the right edge", 278.5f, 100.5f, 5.0f, 0.0f, 279.0f, 100.5f},
      {"past the left edge", 21.5f, 100.5f, -5.0f, 0.0f, 20.0f, 100.5f},
      {"past the bottom", 100.5f, 21.5f, 0.0f, -5.0f, 100.5f, 20.0f},
      {"past the top", 100.5f, 203.5f, 0.0f, 5.0f, 100.5f, 204.0f},
      {"into a corner", 278.5f, 21.5f, 5.0f, -5.0f, 279.0f, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto flow = duelFlow();
    Firefly firefly = fireflyAt(+1, c.x, c.y);
    const int i = flow->ink.cellX(c.x);
    const int j = flow->ink.cellY(c.y);
    flow->u[i][j] = c.u;
    flow->v[i][j] = c.v;
    firefly.update(*flow);
    EXPECT_EQ(firefly.x, c.endX);
    EXPECT_EQ(firefly.y, c.endY);
  }
}

TEST(Firefly, IsHitByOpponentInkBeyondThreeThousandths) {
  struct Case {
    int sign;
    float ink;
    bool hit;
  };
  const std::vector<Case> cases = {
      {+1, -0.004f, true},  {+1, -0.002f, false}, {+1, -0.003f, false}, {+1, 0.004f, false},
      {+1, 5.0f, false},    {+1, 0.0f, false},    {-1, 0.004f, true},   {-1, 0.002f, false},
      {-1, -0.004f, false}, {-1, -5.0f, false},   {+1, -100.0f, true},  {-1, 100.0f, true},
  };
  for (const Case& c : cases) {
    auto flow = duelFlow();
    flow->ink.value[42][17] = c.ink;
    const Firefly firefly = fireflyAt(c.sign, 42.9f, 17.1f);
    EXPECT_EQ(firefly.isHit(flow->ink), c.hit) << "sign " << c.sign << " on " << c.ink;
    // Only its own cell counts.
    const Firefly beside = fireflyAt(c.sign, 43.0f, 17.1f);
    EXPECT_FALSE(beside.isHit(flow->ink)) << "sign " << c.sign << " beside " << c.ink;
  }
}

}  // namespace
}  // namespace inkfly
