#pragma once

#include "game/balls/Ball.h"

namespace inkfly {

// A ball the flow does not carry: it slides down the slope of the ink field, away
// from the player's ink and toward its own, drops its ink five units ahead of itself
// toward the firefly and pushes the flow at the firefly. Its horn points at the
// firefly.
class HornBall : public Ball {
 public:
  HornBall(float x, float y);

  void update(SoloMode& scene) override;
  int points() const override;
};

}  // namespace inkfly
