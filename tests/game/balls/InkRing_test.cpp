// The ink ring: its sub-steps, its second ring and splashes, its strict bounds.

#include "game/balls/InkRing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/base/Random.h"
#include "game/base/TimeStep.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {
namespace {

FlowSolver newFlow() { return FlowSolver(300, 225, 0, 0, 300, 225, 0, 0); }

// Runs a ring to its end; returns the number of draws it made per tick.
std::vector<int> runToEnd(InkRing& ring, FlowSolver& flow) {
  std::vector<int> draws;
  while (!ring.isFinished()) {
    srand(99);
    ring.update(flow);
    const std::uint32_t after = randState();
    srand(99);
    int n = 0;
    while (randState() != after && n < 1000) {
      inkfly::rand();
      ++n;
    }
    draws.push_back(n);
  }
  return draws;
}

TEST(InkRing, AnEmptyRingChangesNothingYetDrawsLikeAFullOne) {
  FlowSolver empty = newFlow();
  FlowSolver full = newFlow();
  InkRing dry(150, 112, 0.2f, 0.0f, 15, 5);
  InkRing wet(150, 112, 0.2f, 2.5f, 15, 5);
  const std::vector<int> dryDraws = runToEnd(dry, empty);
  const std::vector<int> wetDraws = runToEnd(wet, full);
  EXPECT_EQ(dryDraws, wetDraws);
  int total = 0;
  for (int n : dryDraws) total += n;
  EXPECT_GT(total, 0);
  EXPECT_EQ(total % 2, 0);  // two per splash
  EXPECT_EQ(empty.ink.total, 0.0f);
  for (std::size_t n = 0; n < empty.ink.value.size(); ++n) {
    ASSERT_EQ(empty.ink.value.data()[n], 0.0f);
  }
  EXPECT_GT(full.ink.total, 2.5f);  // the main rings' 2.5 and the second rings and splashes
}

TEST(InkRing, OnlyTheMainRingPoursWhileWithinHalfItsRadius) {
  FlowSolver flow = newFlow();
  InkRing ring(150.5f, 112.5f, 0.2f, 2.5f, 15, 5);
  srand(7);
  for (int tick = 0; tick < 2; ++tick) ring.update(flow);  // r reaches 5 = radius / 3
  EXPECT_EQ(randState(), 7u) << "no splash before 0.7 of the radius";
  // 10 sub-steps of 80 points each, all inside: 10 x 80 x 2.5 / (5 x 0.2 x 80) / 30.
  EXPECT_NEAR(flow.ink.total, 10 * 2.5 / (5 * 0.2) / 30, 1e-5);
  // Past half the radius a second ring comes on top.
  const float before = flow.ink.total;
  ring.update(flow);
  ring.update(flow);
  EXPECT_GT(flow.ink.total - before, 10 * 2.5 / (5 * 0.2) / 30 + 0.1);
}

TEST(InkRing, PoursRingPointsOnlyStrictlyInsideThePlayArea) {
  FlowSolver flow = newFlow();
  // Radius 10 about (30, 112): the point at angle pi lands exactly on x = 20 and is
  // skipped. Cell (20, 112) then holds only the point at 39 pi / 40 (x 20.03, y
  // 112.78); its other neighbours fall in rows 111 and 113.
  InkRing ring(30.0f, 112.0f, 1.0f, 80.0f, 10, 1);
  ring.pourRing(flow.ink, 10.0f);
  const float onePoint = 80.0f / (1 * 1.0f * 80) * kTimeStep;
  ASSERT_EQ(30.0f + 10.0f * std::cos(static_cast<float>(40 * 0.07853981633974483)), 20.0f);
  EXPECT_EQ(flow.ink.value[20][112], onePoint);
  for (int j = 0; j < 225; ++j) {
    for (int i = 0; i < 20; ++i) ASSERT_EQ(flow.ink.value[i][j], 0.0f) << i << ", " << j;
  }
  // Near the top: nothing at or above 204.
  FlowSolver top = newFlow();
  InkRing high(150.0f, 200.0f, 1.0f, 80.0f, 10, 1);
  high.pourRing(top.ink, 10.0f);
  for (int i = 0; i < 300; ++i) {
    for (int j = 204; j < 225; ++j) ASSERT_EQ(top.ink.value[i][j], 0.0f) << i << ", " << j;
  }
}

TEST(InkRing, ALastTickRunsAllItsSubStepsPastTheFullRadiusWithoutSplash) {
  FlowSolver flow = newFlow();
  InkRing ring(150.5f, 112.5f, 0.2f, 2.5f, 15, 5);
  ring.elapsed = 0.2f - 1e-4f;
  ASSERT_FALSE(ring.isFinished());
  srand(3);
  ring.update(flow);
  EXPECT_EQ(randState(), 3u);
  EXPECT_NEAR(ring.elapsed, 0.2f - 1e-4f + kTimeStep, 1e-6);
  EXPECT_TRUE(ring.isFinished());
}

}  // namespace
}  // namespace inkfly
