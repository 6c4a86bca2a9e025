#include "game/balls/VortexBall.h"

#include "game/base/TimeStep.h"
#include "game/base/Trig.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
constexpr float kPhaseRate = 0.33333334f;  // the cycle runs on age / 3
constexpr int kRingPoints = 96;
constexpr double kRingStep = 0.06544984694978735;  // 2 pi / 96
// The ring works only on points inside [20, 280) x [20, 205).
constexpr float kWorkLeft = 20.0f, kWorkRight = 280.0f;
constexpr float kWorkBottom = 20.0f, kWorkTop = 205.0f;
constexpr float kPourRate = -0.5f;  // per second and point: -1/60 per tick
// What a pouring point takes out of the field in one tick, counted positive: the
// float nearest 1/60 (exactly the double 0.01666666753590107).
constexpr float kPourAbsorbed = 0.01666666753590107f;
constexpr float kForce = 20.0f;
constexpr float kRideSpeed = 70.0f;

// -1 while cos(age / 3) is positive (pouring), +1 while it is negative (wiping). The
// cosine of a float is never exactly 0; if it were, that would count as wiping.
int phaseSign(float age) { return trig::cos(age * kPhaseRate) > 0.0f ? -1 : 1; }
}  // namespace

VortexBall::VortexBall(float x, float y) : Ball(x, y) {}

VortexBall::~VortexBall() {
  // A vortex deleted before its first active update has taken nothing out.
  if (scene != nullptr) scene->flow->ink.total += absorbed;
}

void VortexBall::update(SoloMode& solo) {
  if (!countDown()) return;  // no clamp at the start: the vortex clamps at the end
  const float previousAge = age_;
  age_ += kTimeStep;
  scene = &solo;

  const float p = age_ * kPhaseRate;
  const float radius = (trig::sin(p) + 2) * 10;
  const int f = phaseSign(age_);
  // The cycle ends when cos(age / 3) turns from negative to positive; this tick
  // still works (and pours).
  if (phaseSign(previousAge) == 1 && f == -1) done = true;

  FlowSolver& flow = *solo.flow;
  for (int i = 0; i < kRingPoints; ++i) {
    const float angle = static_cast<float>(i * kRingStep);
    const float ox = radius * trig::cos(angle);
    const float oy = radius * trig::sin(angle);
    const float px = x + ox;
    const float py = y + oy;
    if (!(px >= kWorkLeft && px < kWorkRight && py >= kWorkBottom && py < kWorkTop)) continue;
    if (f > 0) {
      absorbed += flow.ink.valueAt(px, py);
      flow.ink.setAt(px, py, 0.0f);
    } else {
      absorbed += kPourAbsorbed;
      flow.ink.addAt(px, py, kPourRate);
    }
    // Inward while pouring, outward while wiping.
    const float l = length(ox, oy);
    flow.addForce(px, py, kForce * f * ox / l, kForce * f * oy / l);
  }

  const auto [u, v] = flow.velocityAt(x, y);
  x += u * kRideSpeed * kTimeStep;
  y += v * kRideSpeed * kTimeStep;
  clampToPlayArea();
}

bool VortexBall::isDestroyed(SoloMode& solo) { return done || Ball::isDestroyed(solo); }

int VortexBall::points() const { return 20; }

}  // namespace inkfly
