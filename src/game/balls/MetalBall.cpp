#include "game/balls/MetalBall.h"

#include "game/base/TimeStep.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
constexpr float kRideSpeed = 70.0f;  // flow velocity to world units per second
constexpr float kInkRate = -0.6f;    // ink per second at strength 1: -0.02 per tick
constexpr float kPushBehind = 5.0f;
constexpr float kPush = 30.0f;
}  // namespace

MetalBall::MetalBall(float x, float y, float strength) : Ball(x, y), strength(strength) {}

void MetalBall::update(SoloMode& scene) {
  if (!startUpdate()) return;
  FlowSolver& flow = *scene.flow;
  const auto [u, v] = flow.velocityAt(x, y);
  x += u * kRideSpeed * kTimeStep;
  y += v * kRideSpeed * kTimeStep;
  // A ball exactly on the firefly has no direction to it: (0, 0). It then pushes
  // nothing (a zero force on its own cell) but still pours its ink.
  const Vector2 n = unitVector(scene.firefly->x - x, scene.firefly->y - y);
  flow.ink.addAt(x, y, kInkRate * strength);
  flow.addForce(x - kPushBehind * n.x, y - kPushBehind * n.y, kPush * n.x, kPush * n.y);
}

int MetalBall::points() const { return 5; }

}  // namespace inkfly
