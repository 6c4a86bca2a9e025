#include "game/balls/Ball.h"

#include "game/base/TimeStep.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
// Positive ink above this at a ball's centre destroys it; exactly 0.003 does not.
constexpr float kKillInk = 0.003f;
}  // namespace

Ball::Ball(float x, float y) : x(x), y(y), delay(kSpawnDelay), age_(0.0f) {}

Vector2 Ball::position() const { return {x, y}; }

void Ball::setPosition(float newX, float newY) {
  x = newX;
  y = newY;
}

bool Ball::isActive() const { return !(delay > 0.0f); }

bool Ball::isDestroyed(SoloMode& scene) {
  if (!isActive()) return false;
  // Only positive ink, the player's, destroys a ball.
  const Vector2 p = position();
  return scene.flow->ink.valueAt(p.x, p.y) > kKillInk;
}

bool Ball::burstsOnDeath() const { return true; }

int Ball::points() const { return 10; }

float Ball::age() const { return age_; }

bool Ball::acceptLink(Ball&, const Link&, SoloMode&) { return true; }

bool Ball::countDown() {
  // With 32-bit floats the ninth step leaves about 2.2e-8, so a ball acts for the
  // first time on its tenth update.
  delay -= kTimeStep;
  return !(delay > 0.0f);
}

void Ball::clampToPlayArea() {
  x = x < kPlayLeft ? kPlayLeft : (x > kPlayRight ? kPlayRight : x);
  y = y < kPlayBottom ? kPlayBottom : (y > kPlayTop ? kPlayTop : y);
}

bool Ball::startUpdate() {
  if (!countDown()) return false;
  age_ += kTimeStep;
  clampToPlayArea();
  return true;
}

}  // namespace inkfly
