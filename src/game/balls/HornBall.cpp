#include "game/balls/HornBall.h"

#include <cmath>

#include "game/base/TimeStep.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
constexpr float kSlopeProbe = 10.0f;
constexpr float kAhead = 5.0f;     // its ink lands this far toward the firefly
constexpr float kInkRate = -0.6f;  // -0.02 per tick
constexpr float kPush = 30.0f;
constexpr float kSlide = 5000.0f;  // a half-difference of 0.05 moves it about 8.3 units
}  // namespace

HornBall::HornBall(float x, float y) : Ball(x, y) {}

void HornBall::update(SoloMode& scene) {
  if (!startUpdate()) return;
  FlowSolver& flow = *scene.flow;
  const ScalarGrid& ink = flow.ink;
  // All four samples before anything is emitted.
  const float gx = (ink.valueAt(x + kSlopeProbe, y) - ink.valueAt(x - kSlopeProbe, y)) * 0.5f;
  const float gy = (ink.valueAt(x, y + kSlopeProbe) - ink.valueAt(x, y - kSlopeProbe)) * 0.5f;
  // Exactly on the firefly the direction is (0, 0): the ink falls on the ball's own
  // cell and the push is zero.
  const Vector2 n = unitVector(scene.firefly->x - x, scene.firefly->y - y);
  flow.ink.addAt(x + kAhead * n.x, y + kAhead * n.y, kInkRate);
  flow.addForce(x, y, kPush * n.x, kPush * n.y);
  // Not limited: a steep slope can throw it out of the play area until the clamp of
  // its next active update.
  x -= gx * kSlide * kTimeStep;
  y -= gy * kSlide * kTimeStep;
}

int HornBall::points() const { return 20; }

}  // namespace inkfly
