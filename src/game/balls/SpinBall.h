#pragma once

#include "game/balls/Ball.h"

namespace inkfly {

// A ball that hunts the player's ink: it stirs the flow along its heading and rides
// what it stirs. It aims at positive ink sensed 15 units around itself and otherwise
// wheels about, turning ever more slowly.
class SpinBall : public Ball {
 public:
  SpinBall(float x, float y);

  void update(SoloMode& scene) override;

  float heading = 0.0f;      // radians; the direction it stirs
  float spinDamping = 0.0f;  // seconds per radian of free turning; grows to 5
};

}  // namespace inkfly
