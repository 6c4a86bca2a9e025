#include "game/flow/FlowSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/base/TimeStep.h"

namespace inkfly {
namespace {

std::unique_ptr<FlowSolver> gameFlow(float viscosity = 0.0f) {
  return std::make_unique<FlowSolver>(300, 225, 0, 0, 300, 225, 0.0f, viscosity);
}

// A small generator of its own, so these tests do not depend on the game's.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  // Uniform in [lo, hi).
  float next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t state_;
};

bool allZero(const FloatGrid& grid) {
  for (std::size_t n = 0; n < grid.size(); ++n) {
    if (grid.data()[n] != 0.0f) return false;
  }
  return true;
}

TEST(FlowSolver, TakesTheInkDiffusionBeforeTheViscosityAndStartsEmpty) {
  FlowSolver solver(300, 225, 0, 0, 300, 225, 0.25f, 0.5f);
  EXPECT_EQ(solver.ink.diffusion, 0.25f);
  EXPECT_EQ(solver.viscosity, 0.5f);
  EXPECT_EQ(solver.ink.total, 0.0f);
  for (const FloatGrid* grid : {&solver.u, &solver.v, &solver.uPrev, &solver.vPrev,
                                &solver.ink.value, &solver.ink.previous}) {
    EXPECT_EQ(grid->nx(), 300);
    EXPECT_EQ(grid->ny(), 225);
    EXPECT_TRUE(allZero(*grid));
  }
}

// setBoundary on a 4 x 4 array whose interior is [1][1] = 1, [1][2] = 2, [2][1] = 3,
// [2][2] = 4. Expected arrays are written as seen on screen: top row (j = 3) first,
// column i = 0 on the left.
struct BoundaryCase {
  int kind;
  float expected[4][4];  // [row from the top][column]
};

TEST(FlowSolver, SetBoundaryMirrorsTheEdgesAndAveragesTheCorners) {
  const BoundaryCase cases[] = {
      {kScalarBoundary, {{2, 2, 4, 4}, {2, 2, 4, 4}, {1, 1, 3, 3}, {1, 1, 3, 3}}},
      // u: negated at the left and right walls; corners meet at 0.
      {kVelocityXBoundary, {{0, 2, 4, 0}, {-2, 2, 4, -4}, {-1, 1, 3, -3}, {0, 1, 3, 0}}},
      // v: negated at the bottom and top walls.
      {kVelocityYBoundary, {{0, -2, -4, 0}, {2, 2, 4, 4}, {1, 1, 3, 3}, {0, -1, -3, 0}}},
  };
  FlowSolver solver(4, 4, 0, 0, 4, 4, 0, 0);
  for (const BoundaryCase& c : cases) {
    FloatGrid x(4, 4);
    x.fill(99.0f);  // every edge cell must be written
    x[1][1] = 1, x[1][2] = 2, x[2][1] = 3, x[2][2] = 4;
    solver.setBoundary(c.kind, x);
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(x[i][3 - row], c.expected[row][i])
            << "kind " << c.kind << " cell " << i << ", " << 3 - row;
      }
    }
  }
}

TEST(FlowSolver, DiffusionAtRateZeroCopiesTheInteriorAndLeavesTheEdges) {
  auto solver = gameFlow();
  FloatGrid x(300, 225), source(300, 225);
  x.fill(7.0f);
  Noise noise(5);
  for (std::size_t n = 0; n < source.size(); ++n) source.data()[n] = noise.next(-1, 1);
  solver->diffuse(kVelocityXBoundary, x, source, 0.0f);
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 225; ++j) {
      const bool edge = i == 0 || j == 0 || i == 299 || j == 224;
      ASSERT_EQ(x[i][j], edge ? 7.0f : source[i][j]) << i << ", " << j;
    }
  }
}

TEST(FlowSolver, DiffusionIsOneGaussSeidelSweepInPlace) {
  constexpr float kRate = 0.0001f;  // the menus' viscosity
  auto solver = gameFlow();
  FloatGrid x(300, 225), source(300, 225);
  source[150][100] = 1.0f;
  source[1][50] = 1.0f;
  solver->diffuse(kVelocityXBoundary, x, source, kRate);

  const double a = 298.0 * 223.0 * kRate / 30.0;
  const double c = 1.0 / (1.0 + 4.0 * a);
  EXPECT_NEAR(x[150][100], c, 1e-6);
  // Columns run outer and rows inner, and each cell reads the values already
  // written this sweep: the cells after (150, 100) see it, those before do not, and
  // a single sweep carries nothing further back.
  EXPECT_NEAR(x[150][101], a * c * c, 1e-6);
  EXPECT_NEAR(x[151][100], a * c * c, 1e-6);
  EXPECT_GT(x[151][101], 0.0f);
  EXPECT_EQ(x[150][99], 0.0f);
  EXPECT_EQ(x[149][100], 0.0f);
  // The boundary follows: u is mirrored negated at the left wall.
  EXPECT_NEAR(x[1][50], c, 1e-6);
  EXPECT_EQ(x[0][50], -x[1][50]);
}

// Velocities of every size, many of them carrying the back-trace off the grid.
void fillWildVelocity(FloatGrid& u, FloatGrid& v, std::uint32_t seed) {
  Noise noise(seed);
  for (std::size_t n = 0; n < u.size(); ++n) {
    u.data()[n] = noise.next(-60, 60);
    v.data()[n] = noise.next(-60, 60);
  }
}

TEST(FlowSolver, AdvectingAConstantFieldKeepsItConstantWhateverTheVelocity) {
  const float constants[] = {1.0f, -0.25f, 0.37f, 12345.678f};
  auto solver = gameFlow();
  FloatGrid u(300, 225), v(300, 225), source(300, 225), d(300, 225);
  fillWildVelocity(u, v, 11);
  for (float constant : constants) {
    source.fill(constant);  // edges included
    solver->advect(kScalarBoundary, d, source, u, v);
    const float tolerance = std::fabs(constant) * 1e-6f;
    for (int i = 0; i < 300; ++i) {
      for (int j = 0; j < 225; ++j) {
        ASSERT_NEAR(d[i][j], constant, tolerance) << i << ", " << j;
      }
    }
  }
}

// A back-trace from cell (i, j) with velocity (u, v); the clamped point (x, y) lies
// half a cell inside the edge it crossed.
struct BackTraceCase {
  int i, j;
  float u, v;
  float x, y;
};

TEST(FlowSolver, ABackTraceLeavingTheGridSamplesHalfACellInside) {
  const BackTraceCase cases[] = {
      {5, 100, 100.0f, 0.0f, 0.5f, 100.0f},      // off the left edge
      {290, 50, -100.0f, 0.0f, 298.5f, 50.0f},   // off the right edge
      {100, 3, 0.0f, 50.0f, 100.0f, 0.5f},       // off the bottom
      {100, 220, 0.0f, -50.0f, 100.0f, 223.5f},  // off the top
      {2, 2, 1e6f, 1e6f, 0.5f, 0.5f},            // far off a corner
      {297, 222, -1e6f, -1e6f, 298.5f, 223.5f},  // the opposite corner
      {1, 1, 0.0f, 0.0f, 1.0f, 1.0f},            // standing still near the corner
  };
  auto solver = gameFlow();
  // Small whole numbers, so the expected samples are exact.
  FloatGrid source(300, 225);
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 225; ++j) source[i][j] = static_cast<float>((i * 7 + j * 13) % 32);
  }
  for (const BackTraceCase& c : cases) {
    FloatGrid u(300, 225), v(300, 225), d(300, 225);
    u[c.i][c.j] = c.u;
    v[c.i][c.j] = c.v;
    solver->advect(kScalarBoundary, d, source, u, v);
    // Bilinear weights at the expected point.
    const int i0 = static_cast<int>(c.x), j0 = static_cast<int>(c.y);
    const float s = c.x - i0, t = c.y - j0;
    const float expected = (1 - s) * ((1 - t) * source[i0][j0] + t * source[i0][j0 + 1]) +
                           s * ((1 - t) * source[i0 + 1][j0] + t * source[i0 + 1][j0 + 1]);
    EXPECT_EQ(d[c.i][c.j], expected) << "from " << c.i << ", " << c.j;
  }
}

// The conservation rescale, with the velocity at rest so that the advection leaves
// the interior as it is. k is the positive root of P k^2 - T k + N = 0.
struct RescaleCase {
  const char* what;
  std::vector<float> positive;  // values of interior cells
  std::vector<float> negative;
  float total;
  float positiveFactor;  // what each value is multiplied by
  float negativeFactor;
};

TEST(FlowSolver, InkStepRescalesSoTheNetInkMatchesTheTotal) {
  const RescaleCase cases[] = {
      {"k = 0.5", {1.5f, 2.5f}, {-1.0f}, 0.0f, 0.5f, 2.0f},
      {"k = 1", {1.5f, 2.5f}, {-1.0f}, 3.0f, 1.0f, 1.0f},
      {"k = 2", {0.5f}, {-1.0f, -1.0f}, 0.0f, 2.0f, 0.5f},
      {"no positive ink", {}, {-1.0f, -0.5f}, 5.0f, 1.0f, 1.0f},
      {"no negative ink, total 0 (k = 0)", {1.0f, 2.0f}, {}, 0.0f, 1.0f, 1.0f},
  };
  for (const RescaleCase& c : cases) {
    auto solver = gameFlow();
    ScalarGrid& ink = solver->ink;
    int i = 20;  // cells well apart and away from the edges
    for (float value : c.positive) ink.value[i += 10][100] = value;
    for (float value : c.negative) ink.value[i += 10][100] = value;
    ink.total = c.total;
    solver->stepInk();
    i = 20;
    for (float value : c.positive) {
      EXPECT_FLOAT_EQ(ink.value[i += 10][100], value * c.positiveFactor) << c.what;
    }
    for (float value : c.negative) {
      EXPECT_FLOAT_EQ(ink.value[i += 10][100], value * c.negativeFactor) << c.what;
    }
    double sum = 0;
    for (std::size_t n = 0; n < ink.value.size(); ++n) sum += ink.value.data()[n];
    if (c.positiveFactor != 1.0f) {
      EXPECT_NEAR(sum, c.total, 1e-6) << c.what;
    }
    EXPECT_EQ(ink.total, c.total) << c.what;  // the step never moves the target
  }
}

TEST(FlowSolver, InkStepCountsTheEdgeCellsButRescalesOnlyTheInterior) {
  auto solver = gameFlow();
  ScalarGrid& ink = solver->ink;
  // (1, 100) is mirrored onto the edge cell (0, 100) by the advection's boundary, so
  // P = 1 + 1 + 2 = 4 and N = -1; with T = 0, k = 0.5.
  ink.value[1][100] = 1.0f;
  ink.value[50][50] = 2.0f;
  ink.value[60][60] = -1.0f;
  solver->stepInk();
  EXPECT_EQ(ink.value[1][100], 0.5f);
  EXPECT_EQ(ink.value[50][50], 1.0f);
  EXPECT_EQ(ink.value[60][60], -2.0f);
  EXPECT_EQ(ink.value[0][100], 1.0f);  // counted, not rescaled
}

TEST(FlowSolver, AfterClearAnInkStepLeavesTheGridEmpty) {
  auto solver = gameFlow();
  solver->ink.addAt(100, 100, 30);
  solver->ink.addAt(200, 100, -60);
  solver->stir(100, 100, 50, 20);
  solver->stepVelocity();
  solver->stepInk();
  const float total = solver->ink.total;
  solver->clear();
  EXPECT_EQ(solver->ink.total, total);
  solver->stepVelocity();
  solver->stepInk();
  for (const FloatGrid* grid : {&solver->u, &solver->v, &solver->uPrev, &solver->vPrev,
                                &solver->ink.value, &solver->ink.previous}) {
    EXPECT_TRUE(allZero(*grid));
  }
}

// Where the five pushes of one stir land: cell and how many times.
struct StirCase {
  float x, y;
  std::vector<std::pair<std::pair<int, int>, int>> landings;
};

TEST(FlowSolver, StirPushesFivePointsEachClampedOnItsOwn) {
  const StirCase cases[] = {
      {150.5f,
       100.5f,
       {{{150, 100}, 1}, {{151, 100}, 1}, {{149, 100}, 1}, {{150, 101}, 1}, {{150, 99}, 1}}},
      // x = 0.5 and x = -0.5 both map to column 0.
      {0.5f, 100.0f, {{{0, 100}, 2}, {{1, 100}, 1}, {{0, 101}, 1}, {{0, 99}, 1}}},
      {0.2f, 0.2f, {{{0, 0}, 3}, {{1, 0}, 1}, {{0, 1}, 1}}},
      {299.5f, 224.5f, {{{299, 224}, 3}, {{298, 224}, 1}, {{299, 223}, 1}}},
  };
  constexpr float kFx = 3.0f, kFy = -6.0f;
  for (const StirCase& c : cases) {
    auto solver = gameFlow();
    solver->stir(c.x, c.y, kFx, kFy);
    FloatGrid expectedTimes(300, 225);
    for (const auto& [cell, times] : c.landings) {
      expectedTimes[cell.first][cell.second] = static_cast<float>(times);
    }
    for (int i = 0; i < 300; ++i) {
      for (int j = 0; j < 225; ++j) {
        const float times = expectedTimes[i][j];
        ASSERT_NEAR(solver->u[i][j], times * kFx * kTimeStep, 1e-6)
            << c.x << ": " << i << ", " << j;
        ASSERT_NEAR(solver->v[i][j], times * kFy * kTimeStep, 1e-6)
            << c.x << ": " << i << ", " << j;
      }
    }
  }
}

TEST(FlowSolver, ForcesAndVelocityReadsUseTheCellHoldingThePoint) {
  auto solver = gameFlow();
  solver->addForce(12.7f, 224.99f, 30.0f, -60.0f);
  EXPECT_FLOAT_EQ(solver->u[12][224], 1.0f);
  EXPECT_FLOAT_EQ(solver->v[12][224], -2.0f);
  const auto [u, v] = solver->velocityAt(12.2f, 300.0f);  // clamped to the top row
  EXPECT_FLOAT_EQ(u, 1.0f);
  EXPECT_FLOAT_EQ(v, -2.0f);
  const auto [u2, v2] = solver->velocityAt(13.0f, 224.5f);
  EXPECT_EQ(u2, 0.0f);
  EXPECT_EQ(v2, 0.0f);

  // Wild points land on edge cells.
  solver->addForce(-1e30f, NAN, 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(solver->u[0][0], 1.0f);
  EXPECT_FLOAT_EQ(solver->velocityAt(-5.0f, -5.0f).second, 1.0f);
}

struct EdgeForceCase {
  float x, y;
  bool carried;
};

TEST(FlowSolver, WithoutViscosityAForceOnAnEdgeCellIsNotCarriedOn) {
  const EdgeForceCase cases[] = {
      {0.5f, 100.0f, false},    // left edge
      {150.0f, 224.5f, false},  // top edge
      {299.5f, 0.5f, false},    // a corner
      {150.0f, 100.0f, true},   // the interior, for contrast
  };
  for (const EdgeForceCase& c : cases) {
    auto solver = gameFlow();
    solver->addForce(c.x, c.y, 500.0f, 500.0f);
    solver->stepVelocity();
    EXPECT_EQ(allZero(solver->u) && allZero(solver->v), !c.carried) << c.x << ", " << c.y;
  }
}

TEST(FlowSolver, ProjectionLeavesAFieldAtRestAtRest) {
  auto solver = gameFlow();
  FloatGrid p(300, 225), div(300, 225);
  p.fill(3.0f);  // stale scratch must not leak into the velocity
  div.fill(-2.0f);
  solver->project(solver->u, solver->v, p, div);
  EXPECT_TRUE(allZero(solver->u));
  EXPECT_TRUE(allZero(solver->v));
}

}  // namespace
}  // namespace inkfly
