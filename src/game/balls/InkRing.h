#pragma once

#include "game/duel/Effect.h"

namespace inkfly {

struct ScalarGrid;

// An invisible, short-lived effect of the one-player game: it pours `amount` of ink
// on a circle growing from its centre to `radius` over `duration` seconds, in `steps`
// sub-steps per tick. Over the outer half of its growth it pours a second, opposite
// ring as well, and near the end it splashes the full amount at random points of the
// square around it. Positive rings are the player's (the start, the kill rewards),
// negative ones the balls' (spawn markers).
class InkRing : public Effect {
 public:
  InkRing(float x, float y, float duration, float amount, float radius, int steps);

  // Draws nothing: a ring shows only through its ink.
  // One tick in `steps` sub-steps; the splashes draw from the game's generator.
  void update(FlowSolver& flow) override;
  bool isFinished() override;

  // Pours one sub-step's share on the circle of radius rho (which may be negative:
  // the points then fall diametrically opposite), at 80 points, skipping those not
  // strictly inside (20, 279) x (20, 204).
  void pourRing(ScalarGrid& ink, float rho) const;

  float x, y;
  float duration;  // seconds to reach the full radius
  float amount;    // ink poured by the main ring over the duration (signed)
  float radius;
  int steps;  // sub-steps per tick
  float elapsed = 0.0f;
};

}  // namespace inkfly
