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

#include "flow/FlowKernels.h"
#include "flow/FlowSolver.h"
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

// The ink rescale's sums, against the plain loop: the vector paths sort the cells into
// two lists first and leave zeros out of the second, so cells that could tell those
// apart (zeros of both signs first and between, not-a-number, infinities, values too
// small to be normal, sums that round) must give the same doubles bit for bit, for
// counts that leave cells over after the last vector.
class InkSums : public ::testing::TestWithParam<SimdPath> {};

TEST_P(InkSums, EqualThePlainLoopBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const std::vector<std::vector<float>> cases = {
      {},
      {-0.0f},
      {-0.0f, 0.0f, -0.0f, 1.0f, -0.0f, -2.5f, 0.0f, -0.0f, 3.0f},
      {-tiny, tiny, -0.0f, 1e-30f, -1e-30f, 0.0f, 3e38f, 3e38f, -3e38f, -3e38f, 1.0f},
      {-1.0f, nan, -0.0f, 2.0f, 0.0f, -inf, 5.0f, -0.0f, 0.1f, -0.1f, 0.0f, 7.0f, -0.0f},
      {inf, -0.0f, -inf, 0.0f, 1.0f, -1.0f, 0.0f, -0.0f, inf, 1e-7f, -1e-7f, 2.0f, 0.0f, -3.0f},
  };
  std::vector<std::vector<float>> all = cases;
  // A grid's worth of values whose double sums round, with runs of zeros among them.
  std::vector<float> grid(300 * 225 + 5);
  std::uint32_t state = 12345;
  for (float& cell : grid) {
    state = state * 1103515245u + 12345u;
    const int kind = static_cast<int>(state >> 28);
    // Magnitudes over thirty binades, so that the running sums round often.
    const float magnitude =
        std::ldexp(static_cast<float>((state >> 8) & 0xfffff), static_cast<int>(state & 31) - 40);
    cell = kind < 4 ? 0.0f : kind < 5 ? -0.0f : kind < 10 ? magnitude : -magnitude * 3.7f;
  }
  all.push_back(grid);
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
