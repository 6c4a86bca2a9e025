#include "game/flow/ScalarGrid.h"

#include "game/base/TimeStep.h"

namespace inkfly {

int cellIndex(float coordinate, float low, float high, int count) {
  // The quotient is formed before the multiplication by the count.
  const float t = (coordinate - low) / (high - low) * count;
  // Clamped before the conversion, so that no value (however large, or not a
  // number) is converted out of int's range; for every finite t this is truncation
  // toward zero followed by the clamp.
  if (!(t > 0.0f)) return 0;
  if (t >= static_cast<float>(count)) return count - 1;
  return static_cast<int>(t);
}

ScalarGrid::ScalarGrid(int nx, int ny, float x0, float y0, float x1, float y1, float diffusion)
    : nx(nx),
      ny(ny),
      x0(x0),
      y0(y0),
      x1(x1),
      y1(y1),
      diffusion(diffusion),
      total(0.0f),
      value(nx, ny),
      previous(nx, ny) {}

int ScalarGrid::cellX(float x) const { return cellIndex(x, x0, x1, nx); }

int ScalarGrid::cellY(float y) const { return cellIndex(y, y0, y1, ny); }

void ScalarGrid::addAt(float x, float y, float amount) {
  float a = amount * kTimeStep;
  total += a;
  value[cellX(x)][cellY(y)] += a;
}

void ScalarGrid::setAt(float x, float y, float v) {
  float& cell = value[cellX(x)][cellY(y)];
  total += v - cell;
  cell = v;
}

float ScalarGrid::valueAt(float x, float y) const { return value[cellX(x)][cellY(y)]; }

void ScalarGrid::clear() {
  value.fill(0.0f);
  previous.fill(0.0f);
}

}  // namespace inkfly
