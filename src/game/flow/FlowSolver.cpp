#include "game/flow/FlowSolver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "game/base/TimeStep.h"

namespace inkfly {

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
      ink(nx, ny, x0, y0, x1, y1, inkDiffusion),
      diagonals_(nx, ny),
      inkLists_(2 * static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) + 32) {}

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
      std::copy(source[i] + 1, source[i] + ny - 1, x[i] + 1);
    }
    return;
  }
  const float a = (nx - 2) * (ny - 2) * rate * kTimeStep;
  const float c = 1.0f / (1.0f + 4.0f * a);
  // A single Gauss-Seidel sweep, whatever the rate, run on the diagonal layout: x
  // with its edges as they are (the sweep reads them) and the source go there, and x
  // comes back with a new interior and the same edges.
  const FlowKernels& kernels = flowKernels();
  const DiagonalIndex index = diagonals_.index();
  kernels.toDiagonals(index, x.data(), diagonals_.first());
  kernels.toDiagonals(index, source.data(), diagonals_.second());
  kernels.relaxDiffusion(index, diagonals_.first(), diagonals_.second(), a, c);
  kernels.fromDiagonals(index, diagonals_.first(), x.data());
  setBoundary(kind, x);
}

void FlowSolver::diffuseFromScratch(int kind, FloatGrid& x, FloatGrid& source, float rate) const {
  if (rate != 0.0f) {
    diffuse(kind, x, source, rate);
    return;
  }
  // The same cells as diffuse's copy: x's interior from source, its edges its own.
  x.swap(source);
  for (int i : {0, nx - 1}) std::copy(source[i], source[i] + ny, x[i]);
  for (int i = 1; i <= nx - 2; ++i) {
    x[i][0] = source[i][0];
    x[i][ny - 1] = source[i][ny - 1];
  }
}

void FlowSolver::advect(int kind, FloatGrid& d, const FloatGrid& source, const FloatGrid& u,
                        const FloatGrid& v) const {
  flowKernels().advect(nx, ny, d.data(), source.data(), u.data(), v.data());
  setBoundary(kind, d);
}

// The pressure solve's sweep count (15, not 20). Part of the game's look: it fixes
// how far the relaxation converges each step, so it must never change.
constexpr int kPressureSweeps = 15;

void FlowSolver::project(FloatGrid& u, FloatGrid& v, FloatGrid& p, FloatGrid& div) const {
  const FlowKernels& kernels = flowKernels();
  kernels.divergence(nx, ny, u.data(), v.data(), div.data());
  setBoundary(kScalarBoundary, div);
  // Then p = 0 in every cell, edges and corners included, and fifteen sweeps, each
  // followed by p's scalar boundary. They run on the diagonal layout, where the sweeps
  // make each sweep's edges as they go (the corners excepted, which no sweep reads)
  // and need no zeros written first. Every cell of p is written when it comes back,
  // and setting its boundary once more makes the edges and corners from the last
  // sweep's interior: p's zeros are never written to p itself, as nothing reads them.
  const DiagonalIndex index = diagonals_.index();
  kernels.toDiagonals(index, div.data(), diagonals_.second());
  kernels.relaxPressure(index, diagonals_.first(), diagonals_.second(), kPressureSweeps);
  kernels.fromDiagonals(index, diagonals_.first(), p.data());
  setBoundary(kScalarBoundary, p);
  kernels.subtractGradient(nx, ny, u.data(), v.data(), p.data());
  setBoundary(kVelocityXBoundary, u);
  setBoundary(kVelocityYBoundary, v);
}

void FlowSolver::stepVelocity() {
  // u and v then serve as pressure and divergence scratch: project writes every cell.
  diffuseFromScratch(kVelocityXBoundary, uPrev, u, viscosity);
  diffuseFromScratch(kVelocityYBoundary, vPrev, v, viscosity);
  project(uPrev, vPrev, u, v);
  // advect(1, u, uPrev, uPrev, vPrev) and advect(2, v, vPrev, uPrev, vPrev): the two
  // share their back-trace, and neither reads what the other writes.
  flowKernels().advectPair(nx, ny, u.data(), uPrev.data(), v.data(), vPrev.data(), uPrev.data(),
                           vPrev.data());
  setBoundary(kVelocityXBoundary, u);
  setBoundary(kVelocityYBoundary, v);
  project(u, v, uPrev, vPrev);
}

void FlowSolver::stepInk() {
  ScalarGrid& g = ink;
  diffuseFromScratch(kScalarBoundary, g.previous, g.value, g.diffusion);
  advect(kScalarBoundary, g.value, g.previous, u, v);  // writes every cell of value

  // Conservation: scale positive ink by k and negative ink by 1/k, k the positive
  // root of P k^2 - T k + N = 0, so that the net ink P k + N / k equals the total
  // put in. Sums over every cell (edges included) in double precision, in cell order.
  double positive = 0.0;
  double negative = 0.0;
  flowKernels().sumInk(g.value.data(), static_cast<int>(g.value.size()), inkLists_.data(),
                       &positive, &negative);
  const double target = g.total;
  const float k = static_cast<float>(
      (target + std::sqrt(target * target - 4 * negative * positive)) / (2 * positive));
  const float kInverse = 1.0f / k;
  if (!std::isfinite(k) || !std::isfinite(kInverse)) return;  // e.g. no positive ink
  // Only the interior is rescaled; the edge cells keep their advected values.
  flowKernels().rescaleInk(nx, ny, g.value.data(), k, kInverse);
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
