#include "game/balls/SpinBall.h"

#include "game/base/TimeStep.h"
#include "game/base/Trig.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
constexpr float kProbe = 15.0f;  // distance of the four ink probes
constexpr float kNoInkSensed = -1.0f;
constexpr float kSensedThreshold = -0.0001f;
constexpr float kInkRate = -0.6f;  // -0.02 per tick at its own cell
constexpr float kPush = 50.0f;
constexpr float kRideSpeed = 10.0f;
constexpr float kMaxSpinDamping = 5.0f;              // reached after 50 s: 0.2 rad/s from then on
constexpr float kSpinDampingGrowth = 0.0033333334f;  // 1/300 per tick
}  // namespace

SpinBall::SpinBall(float x, float y) : Ball(x, y) {}

void SpinBall::update(SoloMode& scene) {
  if (!countDown()) return;
  age_ += kTimeStep;
  // Off a wall it heads back in; independent tests, so in a corner the y test wins.
  if (x < kPlayLeft) heading = 0.0f;
  if (x > kPlayRight) heading = kPi;
  if (y < kPlayBottom) heading = kPi / 2;
  if (y > kPlayTop) heading = 3 * kPi / 2;
  clampToPlayArea();

  FlowSolver& flow = *scene.flow;
  // Sense: the positive ink at each probe weighs that probe's offset.
  static constexpr float kOffsets[4][2] = {{kProbe, 0}, {-kProbe, 0}, {0, kProbe}, {0, -kProbe}};
  float best = kNoInkSensed;
  float sumX = 0.0f, sumY = 0.0f;
  for (const auto& offset : kOffsets) {
    const float v = flow.ink.valueAt(x + offset[0], y + offset[1]);
    if (v > 0.0f) {
      sumX += offset[0] * v;
      sumY += offset[1] * v;
      if (v > best) best = v;
    }
  }
  flow.ink.addAt(x, y, kInkRate);
  if (best > kSensedThreshold) heading = trig::atan2(sumY, sumX);
  flow.stir(x, y, kPush * trig::cos(heading), kPush * trig::sin(heading));
  const auto [u, v] = flow.velocityAt(x, y);
  x += u * kRideSpeed * kTimeStep;
  y += v * kRideSpeed * kTimeStep;
  if (spinDamping > kMaxSpinDamping) {
    spinDamping = kMaxSpinDamping;
  } else {
    spinDamping += kSpinDampingGrowth;
  }
  // The free turn comes on top of any aim: 10 rad on the first active tick, 5 on
  // the second, 10/k on the k-th.
  heading += kTimeStep / spinDamping;
}

}  // namespace inkfly
