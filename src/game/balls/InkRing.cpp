#include "game/balls/InkRing.h"

#include "game/base/Random.h"
#include "game/base/TimeStep.h"
#include "game/base/Trig.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {

namespace {
constexpr int kRingPoints = 80;
constexpr double kRingStep = 0.07853981633974483;  // pi / 40
constexpr float kSecondRingFrom = 0.5f;            // share of the radius
constexpr float kSplashFrom = 0.7f;
}  // namespace

InkRing::InkRing(float x, float y, float duration, float amount, float radius, int steps)
    : x(x), y(y), duration(duration), amount(amount), radius(radius), steps(steps) {}

void InkRing::update(FlowSolver& flow) {
  ScalarGrid& ink = flow.ink;
  for (int s = 0; s < steps; ++s) {
    elapsed += kTimeStep / steps;
    const float r = elapsed * radius / duration;
    pourRing(ink, r);
    // r exceeds 1 by now for every ring in use, so 1 - r is negative: the second
    // ring lies opposite, on the circle of radius r - 1.
    if (r / radius > kSecondRingFrom) pourRing(ink, 1 - r);
    const float q = r / radius;
    if (q > kSplashFrom && q < 1.0f) {
      const int r1 = rand();
      const int r2 = rand();
      // Not limited to the play area: the grid clamps the cell.
      ink.addAt(x - r + 2 * r * r1 / kRandMax, y - r + 2 * r * r2 / kRandMax, amount);
    }
  }
}

bool InkRing::isFinished() { return elapsed >= duration; }

void InkRing::pourRing(ScalarGrid& ink, float rho) const {
  const float share = amount / (steps * duration * kRingPoints);
  for (int k = 0; k < kRingPoints; ++k) {
    const float theta = static_cast<float>(k * kRingStep);
    const float px = x + rho * trig::cos(theta);
    const float py = y + rho * trig::sin(theta);
    if (px > kPlayLeft && px < kPlayRight && py > kPlayBottom && py < kPlayTop) {
      ink.addAt(px, py, share);
    }
  }
}

}  // namespace inkfly
