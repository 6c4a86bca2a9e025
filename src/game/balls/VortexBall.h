#pragma once

#include "game/balls/Ball.h"

namespace inkfly {

// A ball that works a ring of 96 points around itself for one cycle of about 14.1 s:
// while cos(age / 3) is positive the ring grows from radius 20 to 30, pours the balls'
// ink and pulls the flow inward; then it shrinks from 30 to 10, wipes out all ink on
// it and pushes the flow outward. It counts the ink it took out of the field and
// gives that back to the ink total when it is deleted. It rides the flow.
class VortexBall : public Ball {
 public:
  VortexBall(float x, float y);
  // Returns `absorbed` to the ink total of the scene of its latest active update,
  // writing no cell; the next ink step spreads it over the field.
  ~VortexBall() override;

  void update(SoloMode& scene) override;
  // True once its cycle has ended, else the ink kill test.
  bool isDestroyed(SoloMode& scene) override;
  int points() const override;

  float absorbed = 0.0f;      // net ink taken out of the grid (signed)
  SoloMode* scene = nullptr;  // not owned: the scene of its latest active update
  bool done = false;          // its cycle has ended
};

}  // namespace inkfly
