#pragma once

#include <cstdint>

#include "game/base/SimdPath.h"

namespace inkfly {

// Where the cells of an nx x ny grid lie when it is stored anti-diagonal by
// anti-diagonal: cell (i, d - i) of diagonal d is at d * stride + i from the grid's
// origin, so each diagonal's cells follow one another with i ascending, and the next
// diagonal's start stride floats further on. Relaxation in the plain order (column
// outer, row inner, in place) lets exactly the cells of one anti-diagonal be updated
// together: each reads its left and lower neighbours, on diagonal d - 1, as already
// updated, and its right and upper ones, on diagonal d + 1, as not yet; in this layout
// all four are contiguous runs a fixed distance from the run being updated.
struct DiagonalIndex {
  int nx;
  int ny;
  int stride;  // at least the longest diagonal plus its padding (see DiagonalScratch)
};

// The flow solver's hot loops, compiled once per instruction set (FlowKernelsPlain.cpp,
// FlowKernelsSse2.cpp, FlowKernelsAvx2.cpp). All of them give every cell the same
// operations on the same operands in the same order as the plain loops of FlowSolver,
// so every path has the same results bit for bit. Grids are column-major arrays of
// nx * ny floats (cell (i, j) at i * ny + j); "interior" is i = 1 .. nx - 2,
// j = 1 .. ny - 2. None of them touches an edge cell unless it says so.
struct FlowKernels {
  // d = source sampled bilinearly at the back-trace of every interior cell along
  // (u, v). d is none of the others.
  void (*advect)(int nx, int ny, float* d, const float* source, const float* u, const float* v);
  // advect of two sources along the same (u, v), sharing the back-trace.
  void (*advectPair)(int nx, int ny, float* dA, const float* sourceA, float* dB,
                     const float* sourceB, const float* u, const float* v);
  // The divergence of (u, v) into the interior of div.
  void (*divergence)(int nx, int ny, const float* u, const float* v, float* div);
  // Subtracts the pressure gradient of p from the interior of u and v.
  void (*subtractGradient)(int nx, int ny, float* u, float* v, const float* p);
  // Copies every cell of a column-major grid into its diagonal layout.
  void (*toDiagonals)(const DiagonalIndex& index, const float* grid, float* diagonals);
  // Copies every cell of a diagonal layout back into a column-major grid.
  void (*fromDiagonals)(const DiagonalIndex& index, const float* diagonals, float* grid);
  // `sweeps` pressure relaxation sweeps over p (diagonal layout), starting from p = 0,
  // each followed by the scalar boundary's edge copies. p need not hold anything
  // before; after, its interior and edges are those of the last sweep, but for the
  // edges on the left and bottom, which are copies from the sweep before it, and the
  // corners, which hold anything: set p's boundary once it is back in its grid.
  void (*relaxPressure)(const DiagonalIndex& index, float* p, const float* div, int sweeps);
  // One diffusion sweep over x (diagonal layout) with weights a and c; no boundary.
  void (*relaxDiffusion)(const DiagonalIndex& index, float* x, const float* source, float a,
                         float c);
  // The ink rescale's sums over cells[0 .. count - 1]: *positive the cells above 0,
  // *negative every other, each added in double precision in cell order from 0.0.
  // scratch has room for 2 * count + 32 floats (two vectors of the widest lanes).
  void (*sumInk)(const float* cells, int count, float* scratch, double* positive, double* negative);
  // The ink's rescale: every interior cell above 0 times k, any other times kInverse.
  void (*rescaleInk)(int nx, int ny, float* cells, float k, float kInverse);
};

// The kernels of `path`, which must be runnable (see SimdPath.h).
const FlowKernels& flowKernels(SimdPath path);
// The kernels of the active path.
inline const FlowKernels& flowKernels() { return flowKernels(activeSimdPath()); }

}  // namespace inkfly
