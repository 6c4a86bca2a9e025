#include "game/balls/RocketBall.h"

#include <cmath>

#include "game/base/TimeStep.h"
#include "game/base/Trig.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
constexpr float kInkRate = -0.6f;  // -0.02 per tick at its own cell
constexpr float kPush = 60.0f;
constexpr float kRideSpeed = 30.0f;  // moves by the flow velocity itself
}  // namespace

RocketBall::RocketBall(float x, float y) : Ball(x, y) {}

void RocketBall::update(SoloMode& scene) {
  if (!startUpdate()) return;
  // Exactly on the firefly atan2(0, 0) is 0: the rocket then turns toward +x.
  const float a = trig::atan2(scene.firefly->y - y, scene.firefly->x - x);
  if (!headingSet) {
    heading = a;
    headingSet = true;
  }
  // Unwrap by a whole turn when that brings the heading nearer the target, so that
  // it turns the short way across pi.
  const float d = std::fabs(heading - a);
  if (std::fabs(heading + 2 * kPi - a) < d) {
    heading += 2 * kPi;
    ++scene.stats.rocketTurnsAcrossPi;
  } else if (std::fabs(heading - 2 * kPi - a) < d) {
    heading -= 2 * kPi;
    ++scene.stats.rocketTurnsAcrossPi;
  }
  // The distance is a float; the comparison with the turn and the turned heading are
  // taken in double, the heading stored back as a float.
  if (static_cast<double>(std::fabs(heading - a)) > kRocketTurnPerTick) {
    const double turn = a - heading >= 0.0f ? kRocketTurnPerTick : -kRocketTurnPerTick;
    heading = static_cast<float>(static_cast<double>(heading) + turn);
  } else {
    heading = a;
  }

  FlowSolver& flow = *scene.flow;
  flow.ink.addAt(x, y, kInkRate);
  flow.stir(x, y, kPush * trig::cos(heading), kPush * trig::sin(heading));
  const auto [u, v] = flow.velocityAt(x, y);
  x += u * kRideSpeed * kTimeStep;
  y += v * kRideSpeed * kTimeStep;
}

}  // namespace inkfly
