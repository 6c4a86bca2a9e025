#pragma once

// The flow solver's kernels as templates over a lane type of shell/SimdLanes.h. Only
// FlowKernelsPlain.cpp, FlowKernelsSse2.cpp and FlowKernelsAvx2.cpp include this, each
// instantiating makeFlowKernels for its own lanes; everything here has internal
// linkage so that the copies built for different instruction sets stay apart.
//
// Each kernel's cell formula is written once, as a lambda over the lane type, and runs
// on full vectors of lanes where it can and on single lanes (simd::ScalarLanes) for
// the rest. Every lane of every vector gets exactly the operations, operands and order
// of the plain loop in FlowSolver's history (see tests/support/ReferenceFlow), so the
// results are the same bit for bit on every path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "flow/FlowKernels.h"
#include "shell/SimdLanes.h"
#include "shell/TimeStep.h"

namespace inkfly::flow_kernels {
namespace {

using simd::ScalarLanes;

int lesser(int a, int b) { return a < b ? a : b; }
int greater(int a, int b) { return a > b ? a : b; }

// Runs vector(j) over first..last in steps of W and, when the count is not a multiple
// of W, once more on the last W cells, overlapping cells already done; a range shorter
// than W runs scalar(j) cell by cell. Only for loops whose cells read nothing the loop
// writes: a cell computed twice then gets the same value twice.
template <int W, class Vector, class Scalar>
void coverOverlapping(int first, int last, Vector vector, Scalar scalar) {
  if (last - first + 1 < W) {
    for (int j = first; j <= last; ++j) scalar(j);
    return;
  }
  int j = first;
  for (; j + W - 1 <= last; j += W) vector(j);
  if (j <= last) vector(last - W + 1);
}

// Runs vector(j) over first..last in steps of W and scalar(j) on the cells left over.
// For loops that update cells in place, where no cell may be computed twice.
template <int W, class Vector, class Scalar>
void coverExactly(int first, int last, Vector vector, Scalar scalar) {
  int j = first;
  for (; j + W - 1 <= last; j += W) vector(j);
  for (; j <= last; ++j) scalar(j);
}

// The rows of one diagonal of the relaxation: cell i of diagonal d is here[i]; its
// left and lower neighbours are below[i - 1] and below[i], its right and upper ones
// above[i + 1] and above[i].
struct DiagonalRows {
  float* here;
  const float* below;
  const float* above;
};

DiagonalRows rowsOf(const DiagonalIndex& index, float* cells, int d) {
  return {cells + index.base[d], cells + index.base[d - 1], cells + index.base[d + 1]};
}

// The interior cells of diagonal d: i from lo to hi, with j = d - i.
int interiorLo(const DiagonalIndex& index, int d) { return greater(1, d - (index.ny - 2)); }
int interiorHi(const DiagonalIndex& index, int d) { return lesser(index.nx - 2, d - 1); }

template <class L>
struct Kernels {
  static constexpr int W = L::kWidth;

  // The back-trace of interior cell (i, j..) along (u, v), and the bilinear sample of
  // each source there: s0 * (t0 * a + t1 * b) + s1 * (t0 * c + t1 * e).
  template <class V, class Store>
  INKFLY_INLINE static void backTrace(V, int nx, int ny, int i, int j, const float* u, const float* v,
                        Store store) {
    // nx * dt is the same float in every cell, formed once as in the plain loop.
    const float xReach = nx * kTimeStep;
    const float yReach = ny * kTimeStep;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) * ny + j;
    auto x = V::sub(V::splat(static_cast<float>(i)), V::mul(V::splat(xReach), V::load(u + at)));
    auto y = V::sub(V::toFloat(V::addInt(V::splatInt(j), V::iota())),
                    V::mul(V::splat(yReach), V::load(v + at)));
    // Half a cell inside the edge; a value that is not a number lands on the lower
    // bound (max returns its second operand then).
    x = V::min(V::max(x, V::splat(0.5f)), V::splat(nx - 1.5f));
    y = V::min(V::max(y, V::splat(0.5f)), V::splat(ny - 1.5f));
    const auto i0 = V::truncate(x);
    const auto s1 = V::sub(x, V::toFloat(i0));
    const auto s0 = V::sub(V::splat(1.0f), s1);
    const auto j0 = V::truncate(y);
    const auto t1 = V::sub(y, V::toFloat(j0));
    const auto t0 = V::sub(V::splat(1.0f), t1);
    const auto corner = V::addInt(V::mulInt(i0, V::splatInt(ny)), j0);  // cell (i0, j0)
    // Where the flow is smooth the lanes' corners are often consecutive cells of one
    // column, which plain loads fetch at once.
    const bool consecutive = V::consecutive(corner);
    auto sample = [&](const float* source) INKFLY_INLINE {
      typename V::F a, b, c, e;  // (i0, j0), (i0, j1), (i1, j0), (i1, j1)
      if (consecutive) {
        const float* at = source + V::firstLane(corner);
        a = V::load(at);
        b = V::load(at + 1);
        c = V::load(at + ny);
        e = V::load(at + ny + 1);
      } else {
        V::gatherPairs(source, corner, a, b);
        V::gatherPairs(source + ny, corner, c, e);
      }
      const auto left = V::add(V::mul(t0, a), V::mul(t1, b));
      const auto right = V::add(V::mul(t0, c), V::mul(t1, e));
      return V::add(V::mul(s0, left), V::mul(s1, right));
    };
    store(at, sample);
  }

  static void advect(int nx, int ny, float* d, const float* source, const float* u,
                     const float* v) {
    for (int i = 1; i <= nx - 2; ++i) {
      auto cells = [&](auto lanes, int j) INKFLY_INLINE {
        using V = decltype(lanes);
        backTrace(lanes, nx, ny, i, j, u, v,
                  [&](std::ptrdiff_t at, auto sample) INKFLY_INLINE { V::store(d + at, sample(source)); });
      };
      coverOverlapping<W>(
          1, ny - 2, [&](int j) INKFLY_INLINE { cells(L{}, j); }, [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j); });
    }
  }

  static void advectPair(int nx, int ny, float* dA, const float* sourceA, float* dB,
                         const float* sourceB, const float* u, const float* v) {
    for (int i = 1; i <= nx - 2; ++i) {
      auto cells = [&](auto lanes, int j) INKFLY_INLINE {
        using V = decltype(lanes);
        backTrace(lanes, nx, ny, i, j, u, v, [&](std::ptrdiff_t at, auto sample) INKFLY_INLINE {
          V::store(dA + at, sample(sourceA));
          V::store(dB + at, sample(sourceB));
        });
      };
      coverOverlapping<W>(
          1, ny - 2, [&](int j) INKFLY_INLINE { cells(L{}, j); }, [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j); });
    }
  }

  static void divergence(int nx, int ny, const float* u, const float* v, float* div, float* p) {
    const float hx = 1.0f / nx;
    const float hy = 1.0f / ny;
    for (int i = 1; i <= nx - 2; ++i) {
      const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(i) * ny;
      auto cells = [&](auto lanes, int j) INKFLY_INLINE {
        using V = decltype(lanes);
        const std::ptrdiff_t at = column + j;
        const auto du = V::sub(V::load(u + at + ny), V::load(u + at - ny));
        const auto dv = V::sub(V::load(v + at + 1), V::load(v + at - 1));
        V::store(div + at, V::mul(V::splat(-0.5f), V::add(V::mul(V::splat(hx), du),
                                                            V::mul(V::splat(hy), dv))));
        V::store(p + at, V::splat(0.0f));
      };
      coverOverlapping<W>(
          1, ny - 2, [&](int j) INKFLY_INLINE { cells(L{}, j); }, [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j); });
    }
  }

  static void subtractGradient(int nx, int ny, float* u, float* v, const float* p) {
    const float xScale = 0.5f * nx;
    const float yScale = 0.5f * ny;
    for (int i = 1; i <= nx - 2; ++i) {
      const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(i) * ny;
      auto cells = [&](auto lanes, int j) INKFLY_INLINE {
        using V = decltype(lanes);
        const std::ptrdiff_t at = column + j;
        const auto dx = V::sub(V::load(p + at + ny), V::load(p + at - ny));
        const auto dy = V::sub(V::load(p + at + 1), V::load(p + at - 1));
        V::store(u + at, V::sub(V::load(u + at), V::mul(V::splat(xScale), dx)));
        V::store(v + at, V::sub(V::load(v + at), V::mul(V::splat(yScale), dy)));
      };
      coverExactly<W>(
          1, ny - 2, [&](int j) INKFLY_INLINE { cells(L{}, j); }, [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j); });
    }
  }

  static void rescaleInk(int nx, int ny, float* cells, float k, float kInverse) {
    for (int i = 1; i <= nx - 2; ++i) {
      float* column = cells + static_cast<std::ptrdiff_t>(i) * ny;
      auto scale = [&](auto lanes, int j) INKFLY_INLINE {
        using V = decltype(lanes);
        const auto value = V::load(column + j);
        V::store(column + j, V::select(V::less(V::splat(0.0f), value),
                                       V::mul(value, V::splat(k)),
                                       V::mul(value, V::splat(kInverse))));
      };
      coverExactly<W>(
          1, ny - 2, [&](int j) INKFLY_INLINE { scale(L{}, j); }, [&](int j) INKFLY_INLINE { scale(ScalarLanes{}, j); });
    }
  }

  // Moves every cell between a column-major grid and its diagonal layout, W columns
  // at a time: column i0 + k from row r - k on, W cells of it, are the cells k of the
  // diagonals i0 + r .. i0 + r + W - 1, so W loads along the columns, one transpose and
  // W stores along the diagonals move a W x W block (and the other way round). Blocks
  // that would reach past the top or bottom of the grid, and the columns left over
  // when W does not divide nx, go cell by cell.
  template <bool kToDiagonals>
  static void transposeGrid(const DiagonalIndex& index, float* grid, float* diagonals) {
    const int nx = index.nx;
    const int ny = index.ny;
    auto columnAt = [&](int i) { return grid + static_cast<std::ptrdiff_t>(i) * ny; };
    auto moveCell = [&](int i, int j) INKFLY_INLINE {
      float& inGrid = columnAt(i)[j];
      float& inDiagonals = diagonals[index.base[i + j] + i];
      if constexpr (kToDiagonals) {
        inDiagonals = inGrid;
      } else {
        inGrid = inDiagonals;
      }
    };
    int i0 = 0;
    for (; i0 + W <= nx; i0 += W) {
      for (int r = -(W - 1); r <= ny + W - 2; r += W) {
        if (r >= W - 1 && r + W - 1 <= ny - 1) {
          typename L::F rows[W];
          if constexpr (kToDiagonals) {
            for (int k = 0; k < W; ++k) rows[k] = L::load(columnAt(i0 + k) + r - k);
            L::transpose(rows);
            for (int m = 0; m < W; ++m) L::store(diagonals + index.base[i0 + r + m] + i0, rows[m]);
          } else {
            for (int m = 0; m < W; ++m) rows[m] = L::load(diagonals + index.base[i0 + r + m] + i0);
            L::transpose(rows);
            for (int k = 0; k < W; ++k) L::store(columnAt(i0 + k) + r - k, rows[k]);
          }
          continue;
        }
        for (int k = 0; k < W; ++k) {
          for (int m = 0; m < W; ++m) {
            const int j = r - k + m;
            if (j >= 0 && j <= ny - 1) moveCell(i0 + k, j);
          }
        }
      }
    }
    for (; i0 < nx; ++i0) {
      for (int j = 0; j < ny; ++j) moveCell(i0, j);
    }
  }

  static void toDiagonals(const DiagonalIndex& index, const float* grid, float* diagonals) {
    // Only read: the const is dropped for the one function that moves both ways.
    transposeGrid<true>(index, const_cast<float*>(grid), diagonals);
  }

  static void fromDiagonals(const DiagonalIndex& index, const float* diagonals, float* grid) {
    transposeGrid<false>(index, grid, const_cast<float*>(diagonals));
  }

  // Runs cells(lanes, i) on the interior cells lo..hi of a diagonal in aligned
  // vectors (see DiagonalScratch): cells returns the new values of the W cells from i
  // on, and the lanes outside lo..hi keep what they held.
  template <class Cells>
  INKFLY_INLINE static void updateDiagonal(float* here, int lo, int hi, Cells cells) {
    int i = lo / W * W;
    const int last = hi / W * W;
    auto keepOutside = [&](int at, int first, int end) INKFLY_INLINE {
      L::store(here + at, L::select(L::lanesOutside(first, end), L::load(here + at), cells(at)));
    };
    if (i == last) {
      keepOutside(i, lo - i, hi - i);
      return;
    }
    keepOutside(i, lo - i, W - 1);
    for (i += W; i < last; i += W) L::store(here + i, cells(i));
    keepOutside(last, 0, hi - last);
  }

  // One pressure sweep over the interior cells of diagonal d:
  // p = (div + left + right + down + up) * 0.25, summed in that order.
  INKFLY_INLINE static void relaxPressureDiagonal(const DiagonalIndex& index, float* p,
                                                  const float* div, int d) {
    const DiagonalRows rows = rowsOf(index, p, d);
    const float* source = div + index.base[d];
    updateDiagonal(rows.here, interiorLo(index, d), interiorHi(index, d), [&](int i) INKFLY_INLINE {
      auto sum = L::add(L::load(source + i), L::load(rows.below + i - 1));
      sum = L::add(sum, L::load(rows.above + i + 1));
      sum = L::add(sum, L::load(rows.below + i));
      sum = L::add(sum, L::load(rows.above + i));
      return L::mul(sum, L::splat(0.25f));
    });
  }

  // The scalar boundary's edge copies whose source cells lie on diagonal d, made as
  // soon as that diagonal is relaxed. Each edge cell is read by one interior cell
  // only, the one it copies, which this sweep has just updated; the next sweep reads
  // the copy. The corners are read by no sweep.
  static void copyEdgesOf(const DiagonalIndex& index, float* p, int d) {
    const int nx = index.nx;
    const int ny = index.ny;
    const float* here = p + index.base[d];
    float* below = p + index.base[d - 1];
    float* above = p + index.base[d + 1];
    if (d - 1 <= ny - 2) below[0] = here[1];          // (0, d-1) = (1, d-1)
    if (d - 1 <= nx - 2) below[d - 1] = here[d - 1];  // (d-1, 0) = (d-1, 1)
    const int jRight = d - (nx - 2);
    if (jRight >= 1 && jRight <= ny - 2) above[nx - 1] = here[nx - 2];  // (nx-1, j) = (nx-2, j)
    const int iTop = d - (ny - 2);
    if (iTop >= 1 && iTop <= nx - 2) above[iTop] = here[iTop];  // (i, ny-1) = (i, ny-2)
  }

  // The pressure solve's sweeps, all under way at once: sweep s + 1 relaxes diagonal
  // d right after sweep s has relaxed diagonal d + kLag. It then reads sweep s's values
  // on diagonal d + 1 and its edge copies, and its own on d - 1, which is all the plain
  // order would have it read, while the diagonals are still in the cache.
  static void relaxPressure(const DiagonalIndex& index, float* p, const float* div,
                            int sweeps) {
    static const int kLag = getenv("LAG") ? atoi(getenv("LAG")) : 2;
    static const int kGroup = getenv("GROUP") ? atoi(getenv("GROUP")) : 15;
    const int first = 2;
    const int last = index.nx + index.ny - 4;
    for (int done = 0; done < sweeps; done += kGroup) {
    const int group = lesser(kGroup, sweeps - done);
    for (int t = first; t <= last + kLag * (group - 1); ++t) {
      for (int s = 0; s < group; ++s) {
        const int d = t - kLag * s;
        if (d < first) break;  // the later sweeps are further behind still
        if (d > last) continue;
        relaxPressureDiagonal(index, p, div, d);
        copyEdgesOf(index, p, d);
      }
    }
    }
  }

  // One diffusion sweep: x = (source + a * (left + right + down + up)) * c.
  static void relaxDiffusion(const DiagonalIndex& index, float* x, const float* source, float a,
                             float c) {
    for (int d = 2; d <= index.nx + index.ny - 4; ++d) {
      const DiagonalRows rows = rowsOf(index, x, d);
      const float* from = source + index.base[d];
      updateDiagonal(rows.here, interiorLo(index, d), interiorHi(index, d), [&](int i) INKFLY_INLINE {
        auto sum = L::add(L::load(rows.below + i - 1), L::load(rows.above + i + 1));
        sum = L::add(sum, L::load(rows.below + i));
        sum = L::add(sum, L::load(rows.above + i));
        return L::mul(L::add(L::load(from + i), L::mul(L::splat(a), sum)), L::splat(c));
      });
    }
  }
};

template <class L>
constexpr FlowKernels makeFlowKernels() {
  return {Kernels<L>::advect,        Kernels<L>::advectPair,    Kernels<L>::divergence,
          Kernels<L>::subtractGradient, Kernels<L>::toDiagonals, Kernels<L>::fromDiagonals,
          Kernels<L>::relaxPressure, Kernels<L>::relaxDiffusion, Kernels<L>::rescaleInk};
}

}  // namespace
}  // namespace inkfly::flow_kernels
