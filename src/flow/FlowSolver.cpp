#include "flow/FlowSolver.h"

#include <cmath>
#include <utility>

#include "shell/TimeStep.h"

namespace inkfly {

namespace {

// Columns relaxed side by side by relaxInPlace.
constexpr int kWavefrontWidth = 8;

// Runs one in-place relaxation sweep, update(i, j) for every interior cell, with the
// result of the plain loop (i outer and ascending, j inner and ascending) bit for
// bit. Such an update reads its left and lower neighbours as already updated this
// sweep and its right and upper neighbours as not yet updated. Sweeping
// kWavefrontWidth columns together, each one row behind the one to its left, keeps
// exactly those reads: when cell (i + k, j) is updated, (i + k - 1, j) was updated a
// step earlier and (i + k + 1, j) will be a step later. Only the timing changes: the
// columns' chains of dependent operations overlap instead of waiting for each other.
template <class Update>
void relaxInPlace(int nx, int ny, Update update) {
  const int lastColumn = nx - 2;
  const int lastRow = ny - 2;
  int i = 1;
  if (lastRow >= kWavefrontWidth) {
    for (; i + kWavefrontWidth - 1 <= lastColumn; i += kWavefrontWidth) {
      // The wavefront at row `front` of column i updates (i + k, front - k).
      auto partialFront = [&](int front) {
        for (int k = 0; k < kWavefrontWidth; ++k) {
          if (front - k >= 1 && front - k <= lastRow) update(i + k, front - k);
        }
      };
      auto fullFront = [&]<int... k>(int front, std::integer_sequence<int, k...>) {
        (update(i + k, front - k), ...);
      };
      for (int front = 1; front < kWavefrontWidth; ++front) partialFront(front);
      for (int front = kWavefrontWidth; front <= lastRow; ++front) {
        fullFront(front, std::make_integer_sequence<int, kWavefrontWidth>{});
      }
      for (int front = lastRow + 1; front < lastRow + kWavefrontWidth; ++front) {
        partialFront(front);
      }
    }
  }
  for (; i <= lastColumn; ++i) {
    for (int j = 1; j <= lastRow; ++j) update(i, j);
  }
}

}  // namespace

FlowSolver::FlowSolver(int nx, int ny, float x0, float y0, float x1, float y1, float inkDiffusion,
                       float viscosity)
    : nx(nx),
      ny(ny),
      x0(x0),
      y0(y0),
      x1(x1),
      y1(y1),
      viscosity(viscosity),
      u(nx, ny),
      v(nx, ny),
      uPrev(nx, ny),
      vPrev(nx, ny),
      ink(nx, ny, x0, y0, x1, y1, inkDiffusion) {}

void FlowSolver::setBoundary(int kind, FloatGrid& x) const {
  const float bottomTopSign = kind == kVelocityYBoundary ? -1.0f : 1.0f;
  const float leftRightSign = kind == kVelocityXBoundary ? -1.0f : 1.0f;
  for (int i = 1; i <= nx - 2; ++i) {
    x[i][0] = bottomTopSign * x[i][1];
    x[i][ny - 1] = bottomTopSign * x[i][ny - 2];
  }
  for (int j = 1; j <= ny - 2; ++j) {
    x[0][j] = leftRightSign * x[1][j];
    x[nx - 1][j] = leftRightSign * x[nx - 2][j];
  }
  // Corners last, each the mean of its two edge neighbours, in this order.
  x[0][0] = 0.5f * (x[0][1] + x[1][0]);
  x[nx - 1][0] = 0.5f * (x[nx - 2][0] + x[nx - 1][1]);
  x[0][ny - 1] = 0.5f * (x[0][ny - 2] + x[1][ny - 1]);
  x[nx - 1][ny - 1] = 0.5f * (x[nx - 2][ny - 1] + x[nx - 1][ny - 2]);
}

void FlowSolver::diffuse(int kind, FloatGrid& x, const FloatGrid& source, float rate) const {
  if (rate == 0.0f) {
    // No diffusion: a plain copy of the interior. The edge cells keep whatever they
    // held and no boundary is set.
    for (int i = 1; i <= nx - 2; ++i) {
      for (int j = 1; j <= ny - 2; ++j) x[i][j] = source[i][j];
    }
    return;
  }
  const float a = (nx - 2) * (ny - 2) * rate * kTimeStep;
  const float c = 1.0f / (1.0f + 4.0f * a);
  // A single Gauss-Seidel sweep, whatever the rate.
  relaxInPlace(nx, ny, [&](int i, int j) {
    x[i][j] = (source[i][j] + a * (x[i - 1][j] + x[i + 1][j] + x[i][j - 1] + x[i][j + 1])) * c;
  });
  setBoundary(kind, x);
}

void FlowSolver::advect(int kind, FloatGrid& d, const FloatGrid& source, const FloatGrid& u,
                        const FloatGrid& v) const {
  // The back-trace is i - nx * dt * u: the product nx * dt is the same float in
  // every cell, so it is formed once.
  const float xReach = nx * kTimeStep;
  const float yReach = ny * kTimeStep;
  const float xMax = nx - 1.5f;
  const float yMax = ny - 1.5f;
  for (int i = 1; i <= nx - 2; ++i) {
    float* dColumn = d[i];
    const float* uColumn = u[i];
    const float* vColumn = v[i];
    for (int j = 1; j <= ny - 2; ++j) {
      float x = i - xReach * uColumn[j];
      float y = j - yReach * vColumn[j];
      // A back-trace that leaves the grid samples half a cell inside its edge. (Written
      // so that a value that is not a number also lands on the lower bound.)
      x = x > 0.5f ? x : 0.5f;
      x = x < xMax ? x : xMax;
      y = y > 0.5f ? y : 0.5f;
      y = y < yMax ? y : yMax;
      const int i0 = static_cast<int>(x);
      const float s1 = x - i0;
      const float s0 = 1 - s1;
      const int j0 = static_cast<int>(y);
      const int j1 = j0 + 1;
      const float t1 = y - j0;
      const float t0 = 1 - t1;
      const float* left = source[i0];       // column i0
      const float* right = source[i0 + 1];  // column i1
      dColumn[j] = s0 * (t0 * left[j0] + t1 * left[j1]) + s1 * (t0 * right[j0] + t1 * right[j1]);
    }
  }
  setBoundary(kind, d);
}

// The pressure solve's sweep count (15, not 20). Part of the game's look: it fixes
// how far the relaxation converges each step, so it must never change.
constexpr int kPressureSweeps = 15;

void FlowSolver::project(FloatGrid& u, FloatGrid& v, FloatGrid& p, FloatGrid& div) const {
  const float hx = 1.0f / nx;
  const float hy = 1.0f / ny;
  for (int i = 1; i <= nx - 2; ++i) {
    for (int j = 1; j <= ny - 2; ++j) {
      div[i][j] = -0.5f * (hx * (u[i + 1][j] - u[i - 1][j]) + hy * (v[i][j + 1] - v[i][j - 1]));
      p[i][j] = 0.0f;
    }
  }
  setBoundary(kScalarBoundary, div);
  setBoundary(kScalarBoundary, p);
  for (int sweep = 0; sweep < kPressureSweeps; ++sweep) {
    relaxInPlace(nx, ny, [&](int i, int j) {
      p[i][j] = (div[i][j] + p[i - 1][j] + p[i + 1][j] + p[i][j - 1] + p[i][j + 1]) * 0.25f;
    });
    setBoundary(kScalarBoundary, p);
  }
  for (int i = 1; i <= nx - 2; ++i) {
    for (int j = 1; j <= ny - 2; ++j) {
      u[i][j] -= 0.5f * nx * (p[i + 1][j] - p[i - 1][j]);
      v[i][j] -= 0.5f * ny * (p[i][j + 1] - p[i][j - 1]);
    }
  }
  setBoundary(kVelocityXBoundary, u);
  setBoundary(kVelocityYBoundary, v);
}

void FlowSolver::stepVelocity() {
  diffuse(kVelocityXBoundary, uPrev, u, viscosity);
  diffuse(kVelocityYBoundary, vPrev, v, viscosity);
  project(uPrev, vPrev, u, v);  // u and v serve as pressure and divergence scratch
  advect(kVelocityXBoundary, u, uPrev, uPrev, vPrev);
  advect(kVelocityYBoundary, v, vPrev, uPrev, vPrev);
  project(u, v, uPrev, vPrev);
}

void FlowSolver::stepInk() {
  ScalarGrid& g = ink;
  diffuse(kScalarBoundary, g.previous, g.value, g.diffusion);
  advect(kScalarBoundary, g.value, g.previous, u, v);

  // Conservation: scale positive ink by k and negative ink by 1/k, k the positive
  // root of P k^2 - T k + N = 0, so that the net ink P k + N / k equals the total
  // put in. Sums over every cell (edges included) in double precision.
  double positive = 0.0;
  double negative = 0.0;
  const float* cells = g.value.data();
  const std::size_t count = g.value.size();
  for (std::size_t n = 0; n < count; ++n) {
    if (cells[n] > 0.0f)
      positive += cells[n];
    else
      negative += cells[n];
  }
  const double target = g.total;
  const float k = static_cast<float>(
      (target + std::sqrt(target * target - 4 * negative * positive)) / (2 * positive));
  const float kInverse = 1.0f / k;
  if (!std::isfinite(k) || !std::isfinite(kInverse)) return;  // e.g. no positive ink
  // Only the interior is rescaled; the edge cells keep their advected values.
  for (int i = 1; i <= nx - 2; ++i) {
    float* column = g.value[i];
    for (int j = 1; j <= ny - 2; ++j) {
      column[j] = column[j] > 0.0f ? column[j] * k : column[j] * kInverse;
    }
  }
}

// Points map to cells by the solver's own rectangle, with the ink grid's rule.
std::pair<float, float> FlowSolver::velocityAt(float x, float y) const {
  const int i = cellIndex(x, x0, x1, nx);
  const int j = cellIndex(y, y0, y1, ny);
  return {u[i][j], v[i][j]};
}

void FlowSolver::addForce(float x, float y, float fx, float fy) {
  const int i = cellIndex(x, x0, x1, nx);
  const int j = cellIndex(y, y0, y1, ny);
  u[i][j] += fx * kTimeStep;
  v[i][j] += fy * kTimeStep;
}

void FlowSolver::stir(float x, float y, float fx, float fy) {
  addForce(x, y, fx, fy);
  addForce(x + 1, y, fx, fy);
  addForce(x - 1, y, fx, fy);
  addForce(x, y + 1, fx, fy);
  addForce(x, y - 1, fx, fy);
}

void FlowSolver::clear() {
  u.fill(0.0f);
  v.fill(0.0f);
  uPrev.fill(0.0f);
  vPrev.fill(0.0f);
  ink.clear();
}

}  // namespace inkfly
