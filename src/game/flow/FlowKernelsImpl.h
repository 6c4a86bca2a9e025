#pragma once

// The flow solver's kernels as templates over a lane type of game/base/SimdLanes.h. Only
// FlowKernelsPlain.cpp, FlowKernelsSse2.cpp, FlowKernelsAvx2.cpp and FlowKernelsAvx512.cpp
// include this, each instantiating makeFlowKernels (or makeWideFlowKernels) for its own
// lanes; everything here has internal linkage so that the copies built for different
// instruction sets stay apart.
//
// Each kernel's cell formula is written once, as a lambda over the lane type, and runs
// on full vectors of lanes where it can and on single lanes (simd::ScalarLanes) for
// the rest. Every lane of every vector gets exactly the operations, operands and order
// of the plain loops (tests/support/ReferenceFlow is the plain version), so the
// results are the same bit for bit on every path. The ink's sums are the one exception:
// they add whole blocks in another order where that provably gives the same doubles
// (see sumInk).

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game/base/SimdLanes.h"
#include "game/base/TimeStep.h"
#include "game/flow/FlowKernels.h"

namespace inkfly::flow_kernels {
namespace {

using simd::coverKeepingDone;
using simd::coverOverlapping;
using simd::ScalarLanes;

int lesser(int a, int b) { return a < b ? a : b; }
int greater(int a, int b) { return a > b ? a : b; }

// Diagonal d of a grid in the diagonal layout: its cell i is at [i].
float* diagonal(const DiagonalIndex& index, float* cells, int d) {
  return cells + static_cast<std::ptrdiff_t>(d) * index.stride;
}

// The interior cells of diagonal d: i from lo to hi, with j = d - i.
int interiorLo(const DiagonalIndex& index, int d) { return greater(1, d - (index.ny - 2)); }
int interiorHi(const DiagonalIndex& index, int d) { return lesser(index.nx - 2, d - 1); }

template <class L>
struct Kernels {
  static constexpr int W = L::kWidth;
  // Diagonals relaxed side by side (see relaxDiagonalRun). Two take most of the loads
  // off the loop; more run out of registers (tried: four were slower).
  static constexpr int kRun = 2;

  // The back-trace of interior cell (i, j..) along (u, v), and the bilinear sample of
  // each source there: s0 * (t0 * a + t1 * b) + s1 * (t0 * c + t1 * e).
  template <class V, class Store>
  INKFLY_INLINE static void backTrace(V, int nx, int ny, int i, int j, const float* u,
                                      const float* v, Store store) {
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
    // column, which plain loads fetch at once; or, where a cell boundary passes
    // between the lanes, two runs of such cells, which two loads and a select fetch
    // when the loads of both runs stay in the grid (the corners of one run's lanes
    // continued across the other's can lie up to a vector's width beyond it).
    //
    // On eight lanes or more, one run is fetched as two runs that coincide. Which of
    // the two a vector is changes from one vector to the next at about half of them,
    // in a pattern that each step of the flow makes anew, so a branch between them
    // mispredicts often; the loads and selects that the one-run vectors then do twice
    // cost less. (Timed on one flow called again and again, the branch looked free: the
    // predictor learns that flow's pattern.) On four lanes (SSE2) the select takes three
    // operations: there, fetching one run as two made the whole step slower (1.04 to
    // 1.06 of its time), and two runs as a third way were slower timed alone (1.10), so
    // four lanes branch between one run and the paired loads.
    bool oneRun = false;
    bool twoRuns = false;
    std::int32_t later = 0;
    typename V::M fromLater{};
    if constexpr (V::kWidth >= 8) {
      twoRuns = V::twoRuns(corner, later, fromLater) && later >= 0 &&
                V::firstLane(corner) + (V::kWidth - 1) <= (nx - 1) * ny - 2;
    } else {
      oneRun = V::consecutive(corner);
    }
    auto sample = [&](const float* source) INKFLY_INLINE {
      typename V::F a, b, c, e;  // (i0, j0), (i0, j1), (i1, j0), (i1, j1)
      if (oneRun) {
        const float* at = source + V::firstLane(corner);
        a = V::load(at);
        b = V::load(at + 1);
        c = V::load(at + ny);
        e = V::load(at + ny + 1);
      } else if (twoRuns) {
        const float* at = source + V::firstLane(corner);
        const float* atLater = source + later;
        a = V::select(fromLater, V::load(atLater), V::load(at));
        b = V::select(fromLater, V::load(atLater + 1), V::load(at + 1));
        c = V::select(fromLater, V::load(atLater + ny), V::load(at + ny));
        e = V::select(fromLater, V::load(atLater + ny + 1), V::load(at + ny + 1));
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
        backTrace(lanes, nx, ny, i, j, u, v, [&](std::ptrdiff_t at, auto sample) INKFLY_INLINE {
          V::store(d + at, sample(source));
        });
      };
      coverOverlapping<W>(
          1, ny - 2, [&](int j) INKFLY_INLINE { cells(L{}, j); },
          [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j); });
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
          1, ny - 2, [&](int j) INKFLY_INLINE { cells(L{}, j); },
          [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j); });
    }
  }

  static void divergence(int nx, int ny, const float* u, const float* v, float* div) {
    const float hx = 1.0f / nx;
    const float hy = 1.0f / ny;
    for (int i = 1; i <= nx - 2; ++i) {
      const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(i) * ny;
      auto cells = [&](auto lanes, int j) INKFLY_INLINE {
        using V = decltype(lanes);
        const std::ptrdiff_t at = column + j;
        const auto du = V::sub(V::load(u + at + ny), V::load(u + at - ny));
        const auto dv = V::sub(V::load(v + at + 1), V::load(v + at - 1));
        V::store(div + at, V::mul(V::splat(-0.5f),
                                  V::add(V::mul(V::splat(hx), du), V::mul(V::splat(hy), dv))));
      };
      coverOverlapping<W>(
          1, ny - 2, [&](int j) INKFLY_INLINE { cells(L{}, j); },
          [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j); });
    }
  }

  static void subtractGradient(int nx, int ny, float* u, float* v, const float* p) {
    const float xScale = 0.5f * nx;
    const float yScale = 0.5f * ny;
    for (int i = 1; i <= nx - 2; ++i) {
      const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(i) * ny;
      // Lanes below `done` were updated by the vector before: they keep that value.
      auto cells = [&](auto lanes, int j, int done) INKFLY_INLINE {
        using V = decltype(lanes);
        const std::ptrdiff_t at = column + j;
        const auto dx = V::sub(V::load(p + at + ny), V::load(p + at - ny));
        const auto dy = V::sub(V::load(p + at + 1), V::load(p + at - 1));
        const auto oldU = V::load(u + at);
        const auto oldV = V::load(v + at);
        const auto keep = V::lanesBelow(done);
        V::store(u + at, V::select(keep, oldU, V::sub(oldU, V::mul(V::splat(xScale), dx))));
        V::store(v + at, V::select(keep, oldV, V::sub(oldV, V::mul(V::splat(yScale), dy))));
      };
      coverKeepingDone<W>(
          1, ny - 2, [&](int j, int done) INKFLY_INLINE { cells(L{}, j, done); },
          [&](int j) INKFLY_INLINE { cells(ScalarLanes{}, j, 0); });
    }
  }

  // Adds to `sum` the total of a block of cells, all of sum's sign (the cells above 0 to
  // a sum not below 0, the others to one not above 0), and returns true, if that is
  // exactly what adding them one by one, in any order, would give; otherwise returns
  // false and leaves `sum` alone. `total` is the block's cells added in double precision
  // in any order, `least` the least magnitude among them (infinity for none).
  //
  // Every cell is a whole multiple of the unit in the last place of the least of them,
  // and `sum` of its own lowest set bit: all are multiples of the lesser of these two
  // powers of two, 2^e. So is every partial sum, which lies between `sum` and the
  // exact result, as all have one sign; and a double holds every multiple of 2^e up to
  // 2^(53 + e) exactly. So while |sum + exact total| stays within that, no addition
  // rounds, in any order: `total` is then exact too. Its rounding otherwise (relatively
  // at most 2^-45 for any block of 256 cells or fewer) and that of the test's own
  // addition are what the margin of 2^-20 below covers. A not-a-number or an infinity
  // fails the test.
  static bool addsExactly(double& sum, double total, float least) {
    const auto leastBits = __builtin_bit_cast(std::uint32_t, least);
    int e = greater(static_cast<int>(leastBits >> 23), 1) - 150;
    if (sum != 0.0) {
      const auto bits = __builtin_bit_cast(std::uint64_t, sum);
      const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
      const std::uint64_t significand =
          (bits & ((std::uint64_t{1} << 52) - 1)) | (exponent != 0 ? std::uint64_t{1} << 52 : 0);
      e = lesser(e, __builtin_ctzll(significand) + greater(exponent, 1) - 1075);
    }
    // 2^(53 + e) (53 + e lies between -1021 and 158), less the margin.
    const double reach =
        __builtin_bit_cast(double, static_cast<std::uint64_t>(53 + e + 1023) << 52) *
        (1.0 - 0x1p-20);
    const double result = sum + total;
    if (!(__builtin_fabs(result) <= reach)) return false;
    sum = result;
    return true;
  }

  // Two chains of additions in double precision in cell order: the cells above 0 to
  // one, every other cell to the other. Added one by one, each takes an addition's
  // latency per cell. But where no partial sum of a run of cells rounds, the order
  // does not matter: the run's total, made any way at all, is then exactly what the
  // chain would have added. So the vector paths sum the cells block by block, side by
  // side in double lanes, and add each block's total to its chain when addsExactly
  // shows that the chain, run one by one, would not have rounded in that block; where
  // it might have, that chain adds the block's cells one by one instead. Cells equal
  // to 0 count for nothing either way: the other sum starts at +0.0, only ever adds
  // values not above 0 and so is never -0.0, and adding +0.0 or -0.0 to any other
  // double (a not-a-number or an infinity too) leaves it as it was.
  static void sumInk(const float* cells, int count, float* scratch, double* positive,
                     double* negative) {
    double above = 0.0;
    double other = 0.0;
    auto addPlainly = [&](int first, int end) {
      for (int n = first; n < end; ++n) {
        if (cells[n] > 0.0f)
          above += cells[n];
        else
          other += cells[n];
      }
    };
    int n = 0;
    if constexpr (W > 1) {
      using F = typename L::F;
      using D = typename L::D;
      // Long enough that each block's own bookkeeping is small beside its cells, short
      // enough that a block that goes one by one costs little.
      constexpr int kBlock = 128;
      static_assert(kBlock % W == 0);
      const F zero = L::splat(0.0f);
      const F infinity = L::splat(__builtin_inff());
      // Packs cells first .. end - 1 (a whole number of vectors) into two lists in order
      // (leaving zeros out of the other list), for the chains asked for, and adds each
      // list to its sum, two chains side by side and free of mispredicted signs. Each
      // list has room for end - first + W floats.
      auto addListed = [&](int first, int end, float* aboveList, float* otherList, bool toAbove,
                           bool toOther) {
        int aboveCount = 0;
        int otherCount = 0;
        for (int m = first; m < end; m += W) {
          const F value = L::load(cells + m);
          const int isAbove = L::bits(L::less(zero, value));
          const int isZero = L::bits(L::equal(value, zero));
          if (toAbove) aboveCount += L::compress(value, isAbove, aboveList + aboveCount);
          if (toOther) {
            otherCount +=
                L::compress(value, ~(isAbove | isZero) & ((1 << W) - 1), otherList + otherCount);
          }
        }
        // (In locals: as a call of its own, the lambda would keep the sums in memory.)
        double aboveSum = above;
        double otherSum = other;
        const int both = lesser(aboveCount, otherCount);
        int k = 0;
        for (; k < both; ++k) {
          aboveSum += aboveList[k];
          otherSum += otherList[k];
        }
        for (int j = k; j < aboveCount; ++j) aboveSum += aboveList[j];
        for (int j = k; j < otherCount; ++j) otherSum += otherList[j];
        above = aboveSum;
        other = otherSum;
      };
      // Where most blocks fail (while the ink spreads, its fringes hold numbers of every
      // size, down to those too small to be normal), the block totals are made for
      // nothing, and lists per block leave the two chains to take turns wherever a block
      // holds cells of one sign only. So after a number of failures that a spread flow
      // seldom reaches (a dozen or so in a call, most where a sum passes a power of two),
      // the rest of the cells go into two lists of their own, added side by side.
      constexpr int kFailuresBeforeLists = 32;
      int failures = 0;
      for (; n + kBlock <= count; n += kBlock) {
        const D none = L::zeroDouble();
        D aboveLow = none, aboveHigh = none, otherLow = none, otherHigh = none;
        F aboveLeast = infinity, otherLeast = infinity;
        for (int m = n; m < n + kBlock; m += W) {
          const F value = L::load(cells + m);
          const auto isAbove = L::less(zero, value);
          aboveLeast = L::min(L::select(isAbove, value, infinity), aboveLeast);
          otherLeast =
              L::min(L::select(L::less(value, zero), L::sub(zero, value), infinity), otherLeast);
          // max(a, b) and min(a, b) give b where either is not a number: a cell that is
          // not a number counts as 0 above, and makes the other total not a number.
          D low, high;
          L::widen(value, low, high);
          aboveLow = L::addDouble(aboveLow, L::maxDouble(low, none));
          aboveHigh = L::addDouble(aboveHigh, L::maxDouble(high, none));
          otherLow = L::addDouble(otherLow, L::minDouble(none, low));
          otherHigh = L::addDouble(otherHigh, L::minDouble(none, high));
        }
        const bool aboveDone = addsExactly(above, L::sumAcross(L::addDouble(aboveLow, aboveHigh)),
                                           L::leastAcross(aboveLeast));
        const bool otherDone = addsExactly(other, L::sumAcross(L::addDouble(otherLow, otherHigh)),
                                           L::leastAcross(otherLeast));
        if (!aboveDone || !otherDone) {
          // A block that the test turns down goes one by one, for the chain or chains
          // that failed it.
          float aboveList[kBlock + W];
          float otherList[kBlock + W];
          addListed(n, n + kBlock, aboveList, otherList, !aboveDone, !otherDone);
          failures += (aboveDone ? 0 : 1) + (otherDone ? 0 : 1);
          if (failures >= kFailuresBeforeLists) {
            // The cells left over after the last whole vector are added plainly below.
            const int listedEnd = n + kBlock + (count - n - kBlock) / W * W;
            addListed(n + kBlock, listedEnd, scratch, scratch + (listedEnd - n - kBlock) + W,
                      true, true);
            n = listedEnd;
            break;
          }
        }
      }
    }
    addPlainly(n, count);
    *positive = above;
    *negative = other;
  }

  static void rescaleInk(int nx, int ny, float* cells, float k, float kInverse) {
    for (int i = 1; i <= nx - 2; ++i) {
      float* column = cells + static_cast<std::ptrdiff_t>(i) * ny;
      // Lanes below `done` were scaled by the vector before: they keep that value.
      auto scale = [&](auto lanes, int j, int done) INKFLY_INLINE {
        using V = decltype(lanes);
        const auto value = V::load(column + j);
        const auto scaled = V::select(V::less(V::splat(0.0f), value), V::mul(value, V::splat(k)),
                                      V::mul(value, V::splat(kInverse)));
        V::store(column + j, V::select(V::lanesBelow(done), value, scaled));
      };
      coverKeepingDone<W>(
          1, ny - 2, [&](int j, int done) INKFLY_INLINE { scale(L{}, j, done); },
          [&](int j) INKFLY_INLINE { scale(ScalarLanes{}, j, 0); });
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
      float& inDiagonals = diagonal(index, diagonals, i + j)[i];
      if constexpr (kToDiagonals) {
        inDiagonals = inGrid;
      } else {
        inGrid = inDiagonals;
      }
    };
    // The block of column i0 + k's cells from row r - k on, held in rows[k], to the
    // diagonals i0 + r .. i0 + r + W - 1 from cell i0 on.
    auto storeOnDiagonals = [&](typename L::F* rows, int i0, int r) INKFLY_INLINE {
      L::transpose(rows);
#pragma GCC unroll 16
      for (int m = 0; m < W; ++m) L::store(diagonal(index, diagonals, i0 + r + m) + i0, rows[m]);
    };
    int i0 = 0;
    for (; i0 + W <= nx; i0 += W) {
      for (int r = -(W - 1); r <= ny + W - 2; r += W) {
        if (r >= W - 1 && r + W - 1 <= ny - 1) {
          // (Unrolled, so that the block stays in registers.)
          typename L::F rows[W];
          if constexpr (kToDiagonals) {
#pragma GCC unroll 16
            for (int k = 0; k < W; ++k) rows[k] = L::load(columnAt(i0 + k) + r - k);
            storeOnDiagonals(rows, i0, r);
          } else {
#pragma GCC unroll 16
            for (int m = 0; m < W; ++m)
              rows[m] = L::load(diagonal(index, diagonals, i0 + r + m) + i0);
            L::transpose(rows);
#pragma GCC unroll 16
            for (int k = 0; k < W; ++k) L::store(columnAt(i0 + k) + r - k, rows[k]);
          }
          continue;
        }
        if constexpr (kToDiagonals) {
          // A block reaching past the bottom or top of the grid, whose loads stay in
          // the grid's array and whose diagonals exist: the cells beyond the grid
          // (other columns' cells in the array) become 0 and go to the diagonals'
          // padding, which is 0 and stays 0.
          const std::ptrdiff_t lowest = static_cast<std::ptrdiff_t>(i0) * ny + r;
          const std::ptrdiff_t highest = static_cast<std::ptrdiff_t>(i0 + W - 1) * ny + r;
          if (lowest >= 0 && highest + W - 1 < static_cast<std::ptrdiff_t>(nx) * ny &&
              i0 + r >= 0 && i0 + r + W - 1 <= nx + ny - 2) {
            typename L::F rows[W];
#pragma GCC unroll 16
            for (int k = 0; k < W; ++k) {
              rows[k] = L::select(L::lanesOutside(k - r, ny - 1 - r + k), L::splat(0.0f),
                                  L::load(columnAt(i0 + k) + r - k));
            }
            storeOnDiagonals(rows, i0, r);
            continue;
          }
        }
        // Column i0 + k's rows r - k .. r - k + W - 1 that lie in the grid.
        for (int k = 0; k < W; ++k) {
          const int top = lesser(r - k + W - 1, ny - 1);
          for (int j = greater(r - k, 0); j <= top; ++j) moveCell(i0 + k, j);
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

  // One relaxation sweep over the interior cells of the K diagonals d .. d + K - 1 of
  // x, in aligned vectors (see DiagonalScratch). relax(source, left, right, down, up)
  // is the new value of a cell. Diagonal d reads d - 1, already relaxed, and d + 1,
  // not yet; each of the others reads the one before it, just relaxed, and the one
  // after it, not yet. They are relaxed vector by vector side by side, so that each
  // takes the new values of the one before it from registers: fewer loads, the
  // scarcest resource of these loops, and a loop's fixed costs shared by K diagonals.
  //
  // Lanes outside a diagonal's interior keep what they held, and that is what the
  // diagonals beside it read there; but with kMakeEdges, the two edge cells at the
  // ends of each diagonal become the scalar boundary's copies instead, made from the
  // neighbours that the cell's relaxation reads anyway (see relaxPressure).
  //
  // kFromZero: the sweep starts from a grid of zeros (the pressure solve's first
  // sweep), so every cell not yet relaxed in it is 0 and is not read.
  // Which ends of the diagonals' interiors a vector of a run reaches past.
  enum : int { kNoEnd, kLowEnd, kHighEnd, kBothEnds };

  template <int K, bool kFromZero, bool kMakeEdges, class Relax>
  INKFLY_INLINE static void relaxDiagonalRun(const DiagonalIndex& index, float* x,
                                             const float* source, int d, Relax relax) {
    using F = typename L::F;
    // The lanes that the run writes: the interior of each diagonal, and its two end
    // cells when it makes the edges. Both ends ascend with k, by at most 1 a step.
    constexpr int kEnds = kMakeEdges ? 1 : 0;
    int lo[K], hi[K];
    bool lowFromRight[K], highFromUp[K];
    // Diagonal d + k is here + k * stride, its source from + k * stride.
    float* const here = diagonal(index, x, d);
    const float* const from = diagonal(index, const_cast<float*>(source), d);
    const std::ptrdiff_t stride = index.stride;
    for (int k = 0; k < K; ++k) {
      lo[k] = interiorLo(index, d + k);
      hi[k] = interiorHi(index, d + k);
      // The cell before the interior is (0, d + k) on the left edge, whose copy is its
      // right neighbour, or else one on the top edge, whose copy is the cell below it;
      // the cell after it is (d + k, 0) on the bottom edge, whose copy is the cell
      // above it, or else one on the right edge, whose copy is its left neighbour.
      lowFromRight[k] = d + k <= index.ny - 2;
      highFromUp[k] = d + k <= index.nx - 2;
    }
    const float* const below = here - stride;
    int i = (lo[0] - kEnds) / W * W;
    const int last = (hi[K - 1] + kEnds) / W * W;
    // Cell i - 1 of each diagonal, the left neighbour of cell i of the next: outside
    // what the run writes at the first vector, so its value is the one in memory.
    F previous[K];
    for (int k = 0; k < K; ++k) previous[k] = L::load(here + k * stride + i - W);
    auto run = [&](int at, auto masked) INKFLY_INLINE {
      F current[K];
      auto step = [&](auto diagonal) INKFLY_INLINE {
        constexpr int k = decltype(diagonal)::value;
        // Diagonal d + k + 1 is read before it is relaxed: step k + 1 comes after.
        const F right = kFromZero ? L::splat(0.0f) : L::load(here + (k + 1) * stride + at + 1);
        const F up = kFromZero ? L::splat(0.0f) : L::load(here + (k + 1) * stride + at);
        F left, down;
        if constexpr (k == 0) {
          left = L::load(below + at - 1);
          down = L::load(below + at);
        } else {
          left = L::shiftIn(previous[k - 1], current[k - 1]);
          down = current[k - 1];
        }
        F value = relax(L::load(from + k * stride + at), left, right, down, up);
        constexpr int kEnd = decltype(masked)::value;
        constexpr bool kLow = kEnd == kLowEnd || kEnd == kBothEnds;
        constexpr bool kHigh = kEnd == kHighEnd || kEnd == kBothEnds;
        if constexpr (kMakeEdges && kLow) {
          value = L::select(L::laneIs(lo[k] - 1 - at), lowFromRight[k] ? right : down, value);
        }
        if constexpr (kMakeEdges && kHigh) {
          value = L::select(L::laneIs(hi[k] + 1 - at), highFromUp[k] ? up : left, value);
        }
        if constexpr (kLow || kHigh) {
          auto outside = [&]() INKFLY_INLINE {
            if constexpr (kLow && kHigh) {
              return L::lanesOutside(lo[k] - kEnds - at, hi[k] + kEnds - at);
            } else if constexpr (kLow) {
              return L::lanesBelow(lo[k] - kEnds - at);
            } else {
              return L::lanesAbove(hi[k] + kEnds - at);
            }
          };
          value = L::select(outside(), L::load(here + k * stride + at), value);
        }
        L::store(here + k * stride + at, value);
        current[k] = value;
      };
      [&]<int... k>(std::integer_sequence<int, k...>) INKFLY_INLINE {
        (step(std::integral_constant<int, k>{}), ...);
      }
      (std::make_integer_sequence<int, K>{});
      for (int k = 0; k < K; ++k) previous[k] = current[k];
    };
    // Masked while some lane lies before a diagonal's interior, at that end only
    // unless the vector reaches past an interior's other end too; then unmasked, then
    // masked at the far end.
    for (; i < lo[K - 1] && i <= last; i += W) {
      if (i + W - 1 <= hi[0]) {
        run(i, std::integral_constant<int, kLowEnd>{});
      } else {
        run(i, std::integral_constant<int, kBothEnds>{});
      }
    }
    for (; i + W - 1 <= hi[0]; i += W) run(i, std::integral_constant<int, kNoEnd>{});
    for (; i <= last; i += W) run(i, std::integral_constant<int, kHighEnd>{});
  }

  // One sweep over the diagonals first .. last, kRun at a time (fewer at the end).
  template <bool kFromZero, bool kMakeEdges, class Relax>
  INKFLY_INLINE static void relaxDiagonals(const DiagonalIndex& index, float* x,
                                           const float* source, int first, int last, Relax relax) {
    int d = first;
    for (; d + kRun - 1 <= last; d += kRun) {
      relaxDiagonalRun<kRun, kFromZero, kMakeEdges>(index, x, source, d, relax);
    }
    for (; d <= last; ++d) relaxDiagonalRun<1, kFromZero, kMakeEdges>(index, x, source, d, relax);
  }

  // The pressure sweep's cell: (div + left + right + down + up) * 0.25, in that order.
  struct PressureCell {
    template <class F>
    INKFLY_INLINE F operator()(F div, F left, F right, F down, F up) const {
      return L::mul(L::add(L::add(L::add(L::add(div, left), right), down), up), L::splat(0.25f));
    }
  };

  // The pressure solve's sweeps, run block by block: for each block of kBlock
  // diagonals, sweep 0 relaxes the block, then sweep 1 the block kLag diagonals
  // further back, and so on, two diagonals at a time. Sweep s + 1's diagonals d and
  // d + 1 then read sweep s's values on d + 2, and their own on d - 1, which is all the
  // plain order would have them read, while those diagonals are still in the cache;
  // and each sweep's runs of diagonals of like length keep the loops' branches
  // predictable.
  //
  // Each sweep's boundary (every edge cell a copy of its interior neighbour; the
  // corners are read by no sweep) is made inside the sweeps, as the diagonals are
  // relaxed: an edge cell on the left or bottom is read only by its right or upper
  // neighbour, on the next diagonal, and its copy from the previous sweep is exactly
  // that neighbour's value before this sweep relaxes it; one on the right or top is
  // read only in the next sweep, and its copy is its left or lower neighbour's new
  // value. So each diagonal's end cells are written with the relaxation's own
  // neighbour values, and diagonals 1 and nx + ny - 3, which have end cells and no
  // interior, are swept too. Every cell that a sweep reads is then written before it
  // is read, in the first sweep too (its edges become 0, the copies of cells not yet
  // relaxed), so p need not hold anything to start with.
  static void relaxPressure(const DiagonalIndex& index, float* p, const float* div, int sweeps) {
    // Both multiples of kRun, so that every sweep's runs start on the same diagonals.
    constexpr int kLag = kRun;
    constexpr int kBlock = 16;
    const int first = 1;
    const int last = index.nx + index.ny - 3;
    for (int start = first; start <= last + kLag * (sweeps - 1); start += kBlock) {
      for (int s = 0; s < sweeps; ++s) {
        const int from = greater(first, start - kLag * s);
        const int to = lesser(last, start + kBlock - 1 - kLag * s);
        if (s == 0) {
          relaxDiagonals<true, true>(index, p, div, from, to, PressureCell{});
        } else {
          relaxDiagonals<false, true>(index, p, div, from, to, PressureCell{});
        }
      }
    }
  }

  // One diffusion sweep: x = (source + a * (left + right + down + up)) * c.
  static void relaxDiffusion(const DiagonalIndex& index, float* x, const float* source, float a,
                             float c) {
    auto cell = [&](auto from, auto left, auto right, auto down, auto up) INKFLY_INLINE {
      const auto sum = L::add(L::add(L::add(left, right), down), up);
      return L::mul(L::add(from, L::mul(L::splat(a), sum)), L::splat(c));
    };
    relaxDiagonals<false, false>(index, x, source, 2, index.nx + index.ny - 4, cell);
  }
};

template <class L>
constexpr FlowKernels makeFlowKernels() {
  return {Kernels<L>::advect,           Kernels<L>::advectPair,     Kernels<L>::divergence,
          Kernels<L>::subtractGradient, Kernels<L>::toDiagonals,    Kernels<L>::fromDiagonals,
          Kernels<L>::relaxPressure,    Kernels<L>::relaxDiffusion, Kernels<L>::sumInk,
          Kernels<L>::rescaleInk};
}

// The kernels on lanes L but the back-traces and the copies to and from the diagonal
// layout, which are narrow's (see FlowKernelsAvx512.cpp).
template <class L>
FlowKernels makeWideFlowKernels(const FlowKernels& narrow) {
  return {narrow.advect,
          narrow.advectPair,
          Kernels<L>::divergence,
          Kernels<L>::subtractGradient,
          narrow.toDiagonals,
          narrow.fromDiagonals,
          Kernels<L>::relaxPressure,
          Kernels<L>::relaxDiffusion,
          Kernels<L>::sumInk,
          Kernels<L>::rescaleInk};
}

}  // namespace
}  // namespace inkfly::flow_kernels
