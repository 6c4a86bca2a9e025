#pragma once

#include <utility>
#include <vector>

#include "game/flow/DiagonalScratch.h"
#include "game/flow/FloatGrid.h"
#include "game/flow/ScalarGrid.h"

namespace inkfly {

// How setBoundary treats the edge of an array: a scalar is mirrored as it is; the
// velocity component normal to a wall is mirrored negated, so no flow leaves the grid.
enum BoundaryKind : int {
  kScalarBoundary = 0,     // ink, pressure, divergence
  kVelocityXBoundary = 1,  // u: negated at the left and right walls
  kVelocityYBoundary = 2,  // v: negated at the bottom and top walls
};

// The playfield: Stam's stable-fluids solver on a velocity field (u, v) that carries
// the ink. Once per game step the owner calls stepVelocity() and then stepInk();
// forces and ink written in between (addForce, stir, the ink grid's addAt/setAt)
// are simply part of the arrays that the next step moves.
//
// Velocity units: a component of 1 moves the flow by nx cells per second along x and
// by ny cells per second along y.
//
// Every loop runs i (column) outer and ascending, j (row) inner and ascending, and
// relaxation works in place, reading values written earlier in the same sweep. The
// results, and with them every replay, depend on that order. (The loops themselves
// run in flow/FlowKernels, vectorised for the processor at hand: the relaxation sweeps
// update a whole anti-diagonal at once, which reads exactly the values the plain
// order reads. tests/support/ReferenceFlow is the plain version, and a test keeps
// every path equal to it bit for bit.)
class FlowSolver {
 public:
  // Note the order: the ink's diffusion rate comes before the velocity's viscosity.
  FlowSolver(int nx, int ny, float x0, float y0, float x1, float y1, float inkDiffusion,
             float viscosity);

  // Advances u and v by one kTimeStep: diffuse, project, self-advect, project.
  void stepVelocity();
  // Moves the ink through the current velocity, then rescales positive and negative
  // ink so that the net ink on the grid equals the running total put in.
  void stepInk();

  // The velocity (u, v) of the cell holding (x, y); no interpolation.
  std::pair<float, float> velocityAt(float x, float y) const;
  // Adds (fx, fy) * kTimeStep to the velocity of the cell holding (x, y).
  void addForce(float x, float y, float fx, float fy);
  // addForce at (x, y) and the four points one unit right, left, above and below, in
  // that order. Each point is clamped on its own, so at an edge one cell may get
  // the force more than once.
  void stir(float x, float y, float fx, float fy);
  // Zeroes all velocity and ink arrays; the ink's running total is kept.
  void clear();

  // The kernels. Public because the menus' text flow runs the same steps itself.
  // They work on any arrays of the solver's size and use only nx and ny.
  void setBoundary(int kind, FloatGrid& x) const;
  // One Gauss-Seidel sweep (a plain interior copy when the rate is exactly 0).
  void diffuse(int kind, FloatGrid& x, const FloatGrid& source, float rate) const;
  // Semi-Lagrangian back-trace with bilinear sampling. u and v may be `source`;
  // d never is.
  void advect(int kind, FloatGrid& d, const FloatGrid& source, const FloatGrid& u,
              const FloatGrid& v) const;
  // Makes (u, v) divergence-free with 15 pressure sweeps; p and div are scratch.
  void project(FloatGrid& u, FloatGrid& v, FloatGrid& p, FloatGrid& div) const;

  int nx, ny;
  float x0, y0, x1, y1;
  float viscosity;
  FloatGrid u, v;
  FloatGrid uPrev, vPrev;
  ScalarGrid ink;

 private:
  // diffuse(kind, x, source, rate) for a source that the step overwrites next: at
  // rate 0, x takes source's block and keeps its own edge cells, and source is left
  // holding x's old cells, instead of a copy of the whole interior.
  void diffuseFromScratch(int kind, FloatGrid& x, FloatGrid& source, float rate) const;

  // Where the relaxation sweeps run (scratch only, so the const kernels may use it:
  // nothing in it outlives a kernel call).
  mutable DiagonalScratch diagonals_;
  // Where the ink rescale's sums list the cells (see FlowKernels::sumInk).
  std::vector<float> inkLists_;
};

}  // namespace inkfly
