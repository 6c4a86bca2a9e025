#pragma once

#include "game/balls/Ball.h"

namespace inkfly {

// The simplest ball: it rides the flow, pours the balls' ink where it goes and pushes
// the flow toward the firefly from five units behind itself, so the flow it makes
// carries it at the player on later ticks.
class MetalBall : public Ball {
 public:
  MetalBall(float x, float y, float strength);

  void update(SoloMode& scene) override;
  int points() const override;

  float strength;  // scales its ink; every level passes 1
};

}  // namespace inkfly
