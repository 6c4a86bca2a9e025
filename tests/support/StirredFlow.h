#pragma once

// A fixed, busy scenario for the 300 x 225 flow, shared by the determinism tests and
// the benchmark: two pourers of opposite ink circling the play area while stirring,
// strong random kicks (some far outside the grid, so back-traces leave it and points
// are clamped) and drops of ink of either sign, some on the edge cells.
//
// The inputs of step n depend on n alone (integer hashing, no library maths), so any
// number of flows can be fed the same step in any order.

#include <cstdint>

namespace inkfly::test {

namespace stirred_detail {

inline std::uint32_t mix(std::uint32_t n, std::uint32_t salt) {
  std::uint32_t h = n * 0x9E3779B1u ^ salt * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// A whole number of tenths in [lo, lo + span / 10).
inline float tenths(std::uint32_t n, std::uint32_t salt, int lo, int span) {
  return static_cast<float>(lo) +
         static_cast<float>(mix(n, salt) % static_cast<std::uint32_t>(span)) / 10.0f;
}

// A triangle wave over [0, length], one unit per step.
inline float triangle(int n, int length) {
  const int phase = n % (2 * length);
  return static_cast<float>(phase < length ? phase : 2 * length - phase);
}

}  // namespace stirred_detail

// Feeds the inputs of step n: stir(x, y, fx, fy) and pour(x, y, amountPerSecond).
// The owner then runs stepVelocity() and stepInk().
template <class Stir, class Pour>
void stirredStep(int n, Stir&& stir, Pour&& pour) {
  using stirred_detail::tenths;
  using stirred_detail::triangle;
  const auto u = static_cast<std::uint32_t>(n);

  // The red pourer sweeps the play area; its push turns every 40 steps.
  const float redX = 20.0f + triangle(3 * n, 259);
  const float redY = 20.0f + triangle(2 * n, 184);
  const float push = (n / 40) % 2 == 0 ? 53.333336f : -53.333336f;
  stir(redX, redY, push, 0.5f * push);
  pour(redX, redY, 30.0f);

  // The blue pourer mirrors it.
  const float blueX = 300.0f - redX;
  const float blueY = 225.0f - redY;
  stir(blueX, blueY, -push, 0.25f * push);
  pour(blueX, blueY, -30.0f);

  // Every seventh step a strong kick anywhere, edges and outside included.
  if (n % 7 == 3) {
    stir(tenths(u, 1, -10, 3200), tenths(u, 2, -10, 2450), tenths(u, 3, -400, 8000),
         tenths(u, 4, -400, 8000));
  }
  // Every fifth step a drop of either sign, sometimes on an edge cell.
  if (n % 5 == 1) {
    const float amount = tenths(u, 5, -60, 1200);
    if (n % 3 == 0) {
      pour(tenths(u, 6, 0, 3000), 0.5f, amount);
    } else {
      pour(tenths(u, 6, 0, 3000), tenths(u, 7, 0, 2250), amount);
    }
  }
}

// Runs steps 0 .. steps-1 of the scenario on the game's solver (anything with its
// stir, ink.addAt, stepVelocity and stepInk): a busy field to draw.
template <class Solver>
void runStirredSteps(Solver& flow, int steps) {
  for (int n = 0; n < steps; ++n) {
    stirredStep(
        n, [&](float x, float y, float fx, float fy) { flow.stir(x, y, fx, fy); },
        [&](float x, float y, float amount) { flow.ink.addAt(x, y, amount); });
    flow.stepVelocity();
    flow.stepInk();
  }
}

}  // namespace inkfly::test
