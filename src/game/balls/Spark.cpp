#include "game/balls/Spark.h"

#include <cmath>

#include "game/base/Random.h"
#include "game/base/TimeStep.h"
#include "game/duel/Blast.h"
#include "game/flow/FlowSolver.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
constexpr float kPull = 15.0f;
constexpr float kRideSpeed = 40.0f;
constexpr float kRadiansPerDraw = 0.00019175345f;  // 2 pi / 32767
// The blast of a meeting: the balls' sign, short and small, white.
constexpr float kMeetingInkRate = -2.0f;
constexpr float kMeetingLifetime = 0.833f;
constexpr float kMeetingReach = 60.0f;
}  // namespace

std::pair<std::unique_ptr<Spark>, std::unique_ptr<Spark>> Spark::makePair(float x, float y,
                                                                          float qx, float qy) {
  auto a = std::make_unique<Spark>(x, y);
  auto b = std::make_unique<Spark>(qx, qy);
  a->partner = b.get();
  b->partner = a.get();
  return {std::move(a), std::move(b)};
}

Spark::Spark(float x, float y) : Ball(x, y) {}

Spark::~Spark() {
  if (partner != nullptr) partner->partner = nullptr;
}

void Spark::crackle() {
  for (float& angle : crackleAngles) angle = rand() * kRadiansPerDraw;
}

void Spark::update(SoloMode& scene) {
  if (!countDown()) return;
  if (partner == nullptr) return;  // a lone spark waits for its removal
  age_ += kTimeStep;
  FlowSolver& flow = *scene.flow;
  // Never at zero distance: two sparks closer than 8 meet before either pulls.
  const Vector2 n = unitVector(partner->x - x, partner->y - y);
  flow.stir(x, y, kPull * n.x, kPull * n.y);
  const auto [u, v] = flow.velocityAt(x, y);
  x += u * kRideSpeed * kTimeStep;
  y += v * kRideSpeed * kTimeStep;
  // Never clamped, and never pours ink while it lives.
}

bool Spark::isDestroyed(SoloMode& scene) {
  return met || partner == nullptr || Ball::isDestroyed(scene);
}

bool Spark::burstsOnDeath() const { return !met && partner != nullptr; }

int Spark::points() const { return burstsOnDeath() ? 5 : 0; }

bool Spark::acceptLink(Ball& other, const Link&, SoloMode& scene) {
  if (&other != partner) return true;
  meet(scene);
  return false;
}

void Spark::meet(SoloMode& scene) {
  const Vector2 p = position();
  scene.effects.push_back(std::make_unique<Blast>(p.x, p.y, kMeetingInkRate, 0.0f, kMeetingLifetime,
                                                  kMeetingReach, 1.0f, 1.0f, 1.0f));
  met = true;
  partner->partner = nullptr;
  partner = nullptr;
}

}  // namespace inkfly
