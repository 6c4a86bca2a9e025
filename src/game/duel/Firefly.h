#pragma once

namespace inkfly {

class FlowSolver;
struct ScalarGrid;
class Texture;

// A player's avatar. It never moves by itself: each step it pours ink of its sign
// into its cell, stirs the flow the way its player steers, and rides the flow. The
// owning scene writes the controller's vector into steerX/steerY before update().
struct Firefly {
  // One game step: pour, decay the charge, stir, ride the flow, stay in the play area.
  void update(FlowSolver& flow);
  // True when its cell holds opponent ink beyond 0.003.
  bool isHit(const ScalarGrid& ink) const;
  // The sprite and, half-transparent, the steering dot.
  void draw() const;
  // Lives as 2 x 2 squares 3 units apart and the charge as a bar, from (x, y) growing
  // rightwards (direction +1) or leftwards (-1).
  void drawStatus(float x, float y, int direction) const;

  int sign = 1;            // +1 red side (positive ink), -1 blue side (negative ink)
  float x = 0.0f, y = 0.0f;
  float charge = 0.0f;     // raises the ink rate; +0.12 per mote, loses 1/15 per step
  int lives = 0;
  Texture* texture = nullptr;  // not owned: textures belong to the cache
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
