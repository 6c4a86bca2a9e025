#include "game/duel/Firefly.h"

#include "game/base/TimeStep.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {

namespace {
constexpr float kChargeDecay = 0.06666667f;  // 1/15 of the charge per step
constexpr float kRideSpeed = 35.0f;          // flow velocity to world units per second
constexpr float kHitThreshold = -0.003f;
}  // namespace

void Firefly::update(FlowSolver& flow) {
  const float amount = sign * (2 * charge + 1);  // the charge before this step's decay
  charge = charge - charge * kChargeDecay;
  flow.ink.addAt(x, y, amount);
  flow.stir(x, y, steerX, steerY);
  // The velocity already holds the force just added.
  const auto [vx, vy] = flow.velocityAt(x, y);
  x += vx * kRideSpeed * kTimeStep;
  y += vy * kRideSpeed * kTimeStep;
  if (x <= kPlayLeft) x = kPlayLeft;
  else if (x >= kPlayRight) x = kPlayRight;
  if (y <= kPlayBottom) y = kPlayBottom;
  else if (y >= kPlayTop) y = kPlayTop;
}

bool Firefly::isHit(const ScalarGrid& ink) const { return sign * ink.valueAt(x, y) < kHitThreshold; }

}  // namespace inkfly
