#pragma once

namespace inkfly {

class FlowSolver;
struct ScalarGrid;

// A player's avatar. It never moves by itself: each step it pours ink of its sign
// into its cell, stirs the flow the way its player steers, and rides the flow. The
// owning game writes the controller's vector into steerX/steerY before update(). It is
// shown by draw/DuelDrawing.h: its side's sprite, its steering dot, its lives and charge.
struct Firefly {
  // One game step: pour, decay the charge, stir, ride the flow, stay in the play area.
  void update(FlowSolver& flow);
  // True when its cell holds opponent ink beyond 0.003.
  bool isHit(const ScalarGrid& ink) const;
  int sign = 1;            // +1 red side (positive ink), -1 blue side (negative ink)
  float x = 0.0f, y = 0.0f;
  float charge = 0.0f;     // raises the ink rate; +0.12 per mote, loses 1/15 per step
  int lives = 0;
  float steerX = 0.0f, steerY = 0.0f;
  float red = 0.0f, green = 0.0f, blue = 0.0f;  // the side's colour
};

// The play area for a firefly's (or a ball's) centre: 279 and 204, not 280 and 205,
// because the ink border ends there.
constexpr float kPlayLeft = 20.0f;
constexpr float kPlayRight = 279.0f;
constexpr float kPlayBottom = 20.0f;
constexpr float kPlayTop = 204.0f;

}  // namespace inkfly
