#pragma once

#include "balls/Ball.h"

namespace inkfly {

// A ball that homes on the firefly: it stirs the flow along its heading, which turns
// toward the firefly at a limited rate, and is carried by the flow it makes.
class RocketBall : public Ball {
 public:
  RocketBall(float x, float y);

  void draw(SoloMode& scene) override;
  void update(SoloMode& scene) override;

  float heading = 0.0f;     // radians; the direction it stirs
  bool headingSet = false;  // aimed straight at the firefly once, on its first active tick
};

// The most a rocket turns in one tick: 1.75 rad/s (the float nearest
// 0.058333336375653744).
constexpr float kRocketTurnPerTick = 0.058333336f;

}  // namespace inkfly
