#pragma once

#include "game/balls/Ball.h"
#include "game/base/TimeStep.h"

namespace inkfly {

// A ball that homes on the firefly: it stirs the flow along its heading, which turns
// toward the firefly at a limited rate, and is carried by the flow it makes.
class RocketBall : public Ball {
 public:
  RocketBall(float x, float y);

  void update(SoloMode& scene) override;

  float heading = 0.0f;     // radians; the direction it stirs
  bool headingSet = false;  // aimed straight at the firefly once, on its first active tick
};

// The most a rocket turns in one tick: 1.75 rad/s over one step, that is 1.75 times
// the step as the float kTimeStep holds it, exactly the double 0.058333336375653744.
// No float equals it (the nearest, 0.058333337306976318, is larger), so the rocket
// compares its heading's distance with this double and adds it in double; a float
// copy would turn some headings by one unit in the last place more, and from there the
// game would play differently.
constexpr double kRocketTurnPerTick = 0.058333336375653744;
static_assert(kRocketTurnPerTick == 1.75 * static_cast<double>(kTimeStep));

}  // namespace inkfly
