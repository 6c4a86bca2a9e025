// The game's flow solver against the plain reference: after every step of a busy
// stirred scenario, u, v and the ink must equal the reference's bit for bit, and so
// must the ink's running total. Any change that makes the solver faster has to keep
// this test passing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/flow/FlowKernels.h"
#include "game/flow/FlowSolver.h"
#include "support/BuildKind.h"
#include "support/ReferenceFlow.h"
#include "support/SimdPaths.h"
#include "support/StirredFlow.h"

// Under the sanitizers the code runs many times slower, so there the comparison
// covers the first steps only: enough to hunt memory and undefined-behaviour faults
// along every path of the step. The other builds run the full length.

namespace inkfly {
namespace {

constexpr int kSteps = test::kSanitizedBuild ? 40 : 300;

struct Rates {
  const char* name;
  float inkDiffusion;
  float viscosity;
};

// The first index at which two arrays differ bitwise, or -1.
long firstDifference(const float* a, const float* b, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n) {
    if (std::memcmp(a + n, b + n, sizeof(float)) != 0) return static_cast<long>(n);
  }
  return -1;
}

// Runs the stirred scenario on both flows over an nx x ny grid covering the 300 x 225
// world and compares them after every step. On the game's grid the scenario must
// also leave ink of both signs, so that the rescale has run.
void expectSameAsReference(int nx, int ny, float inkDiffusion, float viscosity, int steps,
                           bool expectBothSigns = false) {
  FlowSolver solver(nx, ny, 0, 0, 300, 225, inkDiffusion, viscosity);
  test::ReferenceFlow reference(nx, ny, 0, 0, 300, 225, inkDiffusion, viscosity);
  const std::size_t cells = solver.u.size();
  ASSERT_EQ(reference.u().size(), cells);

  for (int n = 0; n < steps; ++n) {
    test::stirredStep(
        n,
        [&](float x, float y, float fx, float fy) {
          solver.stir(x, y, fx, fy);
          reference.stir(x, y, fx, fy);
        },
        [&](float x, float y, float amount) {
          solver.ink.addAt(x, y, amount);
          reference.addInk(x, y, amount);
        });
    solver.stepVelocity();
    solver.stepInk();
    reference.stepVelocity();
    reference.stepInk();

    struct Pair {
      const char* what;
      const float* shipped;
      const float* expected;
    };
    for (const Pair& pair : {Pair{"u", solver.u.data(), reference.u().data()},
                             Pair{"v", solver.v.data(), reference.v().data()},
                             Pair{"ink", solver.ink.value.data(), reference.ink().data()}}) {
      const long at = firstDifference(pair.shipped, pair.expected, cells);
      ASSERT_EQ(at, -1) << nx << " x " << ny << ": " << pair.what << " differs after step " << n
                        << " in column " << at / ny << ", row " << at % ny << ": "
                        << pair.shipped[at] << " vs " << pair.expected[at];
    }
    const float total = reference.inkTotal();
    ASSERT_EQ(std::memcmp(&solver.ink.total, &total, sizeof(float)), 0)
        << "total after step " << n << ": " << solver.ink.total << " vs " << total;
  }
  if (!expectBothSigns) return;
  bool sawPositive = false, sawNegative = false;
  for (std::size_t c = 0; c < cells; ++c) {
    sawPositive |= solver.ink.value.data()[c] > 0.0f;
    sawNegative |= solver.ink.value.data()[c] < 0.0f;
  }
  EXPECT_TRUE(sawPositive);
  EXPECT_TRUE(sawNegative);
}

void PrintTo(const Rates& rates, std::ostream* out) { *out << rates.name; }

// Every case runs on every instruction-set path this processor has.
class FlowSolverOracle : public ::testing::TestWithParam<std::tuple<Rates, SimdPath>> {};

TEST_P(FlowSolverOracle, EveryStepEqualsTheReferenceBitForBit) {
  const auto& [rates, path] = GetParam();
  ScopedSimdPath use(path);
  expectSameAsReference(300, 225, rates.inkDiffusion, rates.viscosity, kSteps, true);
}

INSTANTIATE_TEST_SUITE_P(, FlowSolverOracle,
                         ::testing::Combine(::testing::Values(Rates{"Game", 0.0f, 0.0f},
                                                              Rates{"TextFlow", 0.0f, 0.0001f},
                                                              Rates{"DiffusingInk", 0.0002f,
                                                                    0.0001f}),
                                            ::testing::ValuesIn(test::everyRunnablePath())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  simdPathName(std::get<1>(info.param));
                         });

// The kernels take any size; they work on vectors of cells and on single cells for
// what is left over, so sizes that leave cells over, or are narrower than a vector in
// either direction, must agree too.
class FlowSolverOracleSizes : public ::testing::TestWithParam<SimdPath> {};

TEST_P(FlowSolverOracleSizes, OtherGridSizesEqualTheReferenceBitForBit) {
  ScopedSimdPath use(GetParam());
  const int sizes[][2] = {{3, 3}, {5, 40}, {40, 5}, {13, 9}, {19, 11}, {64, 48}, {301, 226}};
  for (const auto& size : sizes) {
    expectSameAsReference(size[0], size[1], 0.0002f, 0.0001f, 30);
    expectSameAsReference(size[0], size[1], 0.0f, 0.0f, 30);
  }
}

INSTANTIATE_TEST_SUITE_P(, FlowSolverOracleSizes, ::testing::ValuesIn(test::everyRunnablePath()),
                         [](const auto& info) { return std::string(simdPathName(info.param)); });

// The back-traces on a small grid against the plain kernels, where a vector's corners
// form two runs of consecutive cells: once with the loads of both runs inside the
// grid, and twice where the loads of one run would leave the grid's array (at its
// end, and before its start), which must then not be read. The arrays are exactly
// the grid's size, so that the sanitizers' build sees any read beyond them.
class BackTraces : public ::testing::TestWithParam<SimdPath> {};

TEST_P(BackTraces, SplitVectorsEqualThePlainKernels) {
  const int nx = 4;
  const int ny = 20;  // interior rows 1..18: vectors of eight from rows 1, 9 and 11
  const std::size_t cells = static_cast<std::size_t>(nx) * ny;
  std::vector<float> u(cells, 0.0f), v(cells, 0.0f), source(cells), other(cells);
  for (std::size_t c = 0; c < cells; ++c) {
    source[c] = 1.0f + 0.125f * static_cast<float>(c);
    other[c] = -3.0f + 0.0625f * static_cast<float>(c * c % 37);
  }
  auto at = [&](int i, int j) { return static_cast<std::size_t>(i) * ny + j; };
  // (With a step of 1/30: u = 3.75 moves half a column, v = -1.5 one row up.)
  // Column 1, rows 13..16 one row up: two runs, both inside the grid.
  for (int j = 13; j <= 16; ++j) v[at(1, j)] = -1.5f;
  // Column 1, row 8 to the corner cell (0, 0): the other run would start before it.
  u[at(1, 8)] = 3.75f;
  v[at(1, 8)] = 15.0f;
  // Column 2: row 11 two rows up, rows 12..18 half a column left: the first run's
  // loads would reach past the last column.
  v[at(2, 11)] = -3.0f;
  for (int j = 12; j <= 18; ++j) u[at(2, j)] = 3.75f;

  const FlowKernels& plain = flowKernels(SimdPath::kPlain);
  const FlowKernels& kernels = flowKernels(GetParam());
  std::vector<float> expected(cells, 0.0f), shipped(cells, 0.0f);
  plain.advect(nx, ny, expected.data(), source.data(), u.data(), v.data());
  kernels.advect(nx, ny, shipped.data(), source.data(), u.data(), v.data());
  EXPECT_EQ(firstDifference(shipped.data(), expected.data(), cells), -1);

  std::vector<float> expectedOther(cells, 0.0f), shippedOther(cells, 0.0f);
  plain.advectPair(nx, ny, expected.data(), source.data(), expectedOther.data(), other.data(),
                   u.data(), v.data());
  kernels.advectPair(nx, ny, shipped.data(), source.data(), shippedOther.data(), other.data(),
                     u.data(), v.data());
  EXPECT_EQ(firstDifference(shipped.data(), expected.data(), cells), -1);
  EXPECT_EQ(firstDifference(shippedOther.data(), expectedOther.data(), cells), -1);
}

INSTANTIATE_TEST_SUITE_P(, BackTraces, ::testing::ValuesIn(test::everyRunnablePath()),
                         [](const auto& info) { return std::string(simdPathName(info.param)); });

// The ink rescale's sums, against the plain loop. The vector paths add whole blocks of
// cells at once where they can show that the one-by-one chain would not round, and
// the rest one by one, so the cases aim at what could tell the two apart: zeros of
// both signs, not-a-number, infinities, values too small to be normal, sums that
// round in every block, sums that round in none, and chains that reach the point
// where they start to round in the middle of the grid, with fine cells before coarse
// ones (the chain's own low bits then decide), for counts that leave cells over after
// the last block.
class InkSums : public ::testing::TestWithParam<SimdPath> {};

// A grid's worth of cells from a little generator; cell(n, draw) picks each one.
template <class Cell>
std::vector<float> inkCells(int count, std::uint32_t seed, Cell cell) {
  std::vector<float> cells(static_cast<std::size_t>(count));
  std::uint32_t state = seed;
  for (int n = 0; n < count; ++n) {
    state = state * 1103515245u + 12345u;
    cells[static_cast<std::size_t>(n)] = cell(n, state);
  }
  return cells;
}

TEST_P(InkSums, EqualThePlainLoopBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min();
  std::vector<std::vector<float>> all = {
      {},
      {-0.0f},
      {-0.0f, 0.0f, -0.0f, 1.0f, -0.0f, -2.5f, 0.0f, -0.0f, 3.0f},
      {-tiny, tiny, -0.0f, 1e-30f, -1e-30f, 0.0f, 3e38f, 3e38f, -3e38f, -3e38f, 1.0f},
      {-1.0f, nan, -0.0f, 2.0f, 0.0f, -inf, 5.0f, -0.0f, 0.1f, -0.1f, 0.0f, 7.0f, -0.0f},
      {inf, -0.0f, -inf, 0.0f, 1.0f, -1.0f, 0.0f, -0.0f, inf, 1e-7f, -1e-7f, 2.0f, 0.0f, -3.0f},
  };
  const int count = 300 * 225 + 5;
  // Magnitudes over thirty binades, with runs of zeros: the sums round all along.
  all.push_back(inkCells(count, 12345, [](int, std::uint32_t state) {
    const int kind = static_cast<int>(state >> 28);
    const float magnitude =
        std::ldexp(static_cast<float>((state >> 8) & 0xfffff), static_cast<int>(state & 31) - 40);
    return kind < 4 ? 0.0f : kind < 5 ? -0.0f : kind < 10 ? magnitude : -magnitude * 3.7f;
  }));
  // Whole multiples of 2^-12 below 2^8, of either sign: no sum ever rounds.
  all.push_back(inkCells(count, 777, [](int, std::uint32_t state) {
    const float magnitude = std::ldexp(static_cast<float>(((state >> 8) & 0xfffff) | 1), -12);
    return (state >> 31) != 0 ? magnitude : -magnitude;
  }));
  // Each sum starts 2^33 below 2^53 and grows by whole numbers near 2^23: by odd ones in
  // some blocks, even ones in others, and halves in a few. Its additions start to
  // round a few dozen blocks in, where it passes 2^53, and from there round in every
  // block of odd numbers or halves only. A second big cell later on brings it close
  // below 2^54, where the same happens again.
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    all.push_back(inkCells(count, seed, [seed](int n, std::uint32_t state) {
      const float sign = n % 2 == 0 ? 1.0f : -1.0f;
      if (n < 2) return sign * 0x1.ffffep52f;                    // 2^53 - 2^33
      if (n == 40000 || n == 40001) return sign * 0x1.fffcp52f;  // 2^53 - 2^38
      const std::uint32_t kind = ((static_cast<std::uint32_t>(n / 128) + seed) * 2654435761u) >> 29;
      const int scale = kind == 0 ? -1 : kind < 4 ? 1 : 0;
      return sign * std::ldexp(static_cast<float>((state >> 8) | 0x800000), scale);
    }));
  }
  // Each sum takes 2^-12 first, then 2^41 - 2^20, then odd multiples of 2^-11 near
  // 2^12. No cell is as fine as 2^-12, but the sum's lowest bit is, so its additions
  // round once it passes 2^41, a few blocks in.
  for (std::uint32_t seed : {4u, 5u, 6u, 7u}) {
    all.push_back(inkCells(count, seed, [](int n, std::uint32_t state) {
      const float sign = n % 2 == 0 ? 1.0f : -1.0f;
      if (n < 2) return sign * 0x1p-12f;
      if (n < 4) return sign * 0x1.fffffp40f;  // 2^41 - 2^20
      return sign * std::ldexp(static_cast<float>((state >> 8) | 0x800001), -11);
    }));
  }
  const FlowKernels& kernels = flowKernels(GetParam());
  for (const std::vector<float>& cells : all) {
    double positive = 0.0, negative = 0.0;
    for (float cell : cells) {
      if (cell > 0.0f)
        positive += cell;
      else
        negative += cell;
    }
    std::vector<float> scratch(2 * cells.size() + 32);
    double shippedPositive = -1.0, shippedNegative = -1.0;
    kernels.sumInk(cells.data(), static_cast<int>(cells.size()), scratch.data(), &shippedPositive,
                   &shippedNegative);
    EXPECT_EQ(std::memcmp(&shippedPositive, &positive, sizeof(double)), 0)
        << cells.size() << " cells: " << shippedPositive << " vs " << positive;
    EXPECT_EQ(std::memcmp(&shippedNegative, &negative, sizeof(double)), 0)
        << cells.size() << " cells: " << shippedNegative << " vs " << negative;
  }
}

INSTANTIATE_TEST_SUITE_P(, InkSums, ::testing::ValuesIn(test::everyRunnablePath()),
                         [](const auto& info) { return std::string(simdPathName(info.param)); });

}  // namespace
}  // namespace inkfly
