#include "game/duel/Blast.h"

#include <algorithm>

#include "game/base/TimeStep.h"
#include "game/base/Trig.h"
#include "game/base/Vector2.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {

namespace {
constexpr int kRingPoints = 40;
constexpr double kRingStep = 0.15707963267948966;  // pi/20: a ring point every 9 degrees
constexpr float kMaxPushRadius = 5.0f;             // the push grows with R up to R = 5
constexpr float kPushPerRadius = 50.0f;
}  // namespace

Blast::Blast(float x, float y, float inkRate, float age, float lifetime, float reach, float red,
             float green, float blue)
    : x(x), y(y), inkRate(inkRate), age(age), lifetime(lifetime), reach(reach), red(red),
      green(green), blue(blue) {}

float Blast::radius() const { return reach / lifetime * age; }

float Blast::alpha() const { return 1 - age / lifetime; }

void Blast::update(FlowSolver& flow) {
  age += kTimeStep;  // the first update already sees age 1/30, so R is never 0 here
  const float r = radius();
  const float strength = kPushPerRadius * std::min(r, kMaxPushRadius);
  for (int k = 0; k < kRingPoints; ++k) {
    const float theta = static_cast<float>(k * kRingStep);
    const float dx = trig::cos(theta) * r;
    const float dy = trig::sin(theta) * r;
    const float px = x + dx;
    const float py = y + dy;
    if (!(px > kPlayLeft && px < kPlayRight && py > kPlayBottom && py < kPlayTop)) continue;
    // The radial direction turned 45 degrees counter-clockwise; pushing against it
    // drags the flow inward and clockwise.
    const Vector2 n = unitVector(dx - dy, dx + dy);
    flow.addForce(px, py, -strength * n.x, -strength * n.y);
    flow.ink.addAt(px, py, inkRate);
  }
}

bool Blast::isFinished() { return age >= lifetime; }

}  // namespace inkfly
