#pragma once

#include "game/flow/FloatGrid.h"

namespace inkfly {

// The cell along one axis that holds a world coordinate: (coordinate - low) /
// (high - low) * count, truncated toward zero and clamped to 0..count-1. Points
// outside the range land on the nearest edge cell, so no point ever indexes outside
// an array. The ink grid and the flow solver map points by this one rule.
int cellIndex(float coordinate, float low, float high, int count);

// The ink: one float per cell over a rectangle of the world, with the running total
// of all ink ever put in. In the game the grid is always 300 x 225 cells over
// (0, 0)-(300, 225), so cell (i, j) covers x in [i, i+1) and y in [j, j+1).
//
// `total` is not the sum of the cells: it is the target that the flow's ink step
// steers the cells back to. Everything that writes cells keeps it in step with its
// own change (addAt, setAt, blasts and rings, balls, the menu's fading text).
struct ScalarGrid {
  ScalarGrid(int nx, int ny, float x0, float y0, float x1, float y1, float diffusion);

  // The column (row) holding world x (y); points outside the rectangle map to the
  // nearest edge cell, so no point ever indexes outside the arrays.
  int cellX(float x) const;
  int cellY(float y) const;

  // Adds `amount` per second of game time: amount * kTimeStep to the cell holding
  // (x, y) and to `total`.
  void addAt(float x, float y, float amount);
  // Overwrites the cell holding (x, y) with v; `total` follows the change.
  void setAt(float x, float y, float v);
  // The value of the cell holding (x, y); no interpolation.
  float valueAt(float x, float y) const;
  // Empties `value` and `previous`; `total` keeps its value.
  void clear();

  int nx;
  int ny;
  float x0, y0;
  float x1, y1;
  float diffusion;
  float total;
  FloatGrid value;
  FloatGrid previous;  // scratch of the ink step: the value before the current step
};

}  // namespace inkfly
