#include "flow/ScalarGrid.h"

#include "shell/TimeStep.h"

namespace inkfly {

namespace {

// Truncates t toward zero and clamps to 0..n-1. The clamp is applied before the
// conversion so that no value (however large, or not a number) is converted out of
// int's range; for every finite t the result is the truncate-then-clamp one.
int clampedCell(float t, int n) {
  if (!(t > 0.0f)) return 0;
  if (t >= static_cast<float>(n)) return n - 1;
  return static_cast<int>(t);
}

}  // namespace

ScalarGrid::ScalarGrid(int nx, int ny, float x0, float y0, float x1, float y1, float diffusion)
    : nx(nx), ny(ny), x0(x0), y0(y0), x1(x1), y1(y1), diffusion(diffusion), total(0.0f),
      value(nx, ny), previous(nx, ny) {}

int ScalarGrid::cellX(float x) const {
  // The quotient is formed before the multiplication by nx.
  return clampedCell((x - x0) / (x1 - x0) * nx, nx);
}

int ScalarGrid::cellY(float y) const { return clampedCell((y - y0) / (y1 - y0) * ny, ny); }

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
