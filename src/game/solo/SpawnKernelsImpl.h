#pragma once

// The spawn pick's kernels as templates over a lane type of game/base/SimdLanes.h. Only
// SpawnKernelsPlain.cpp, SpawnKernelsSse2.cpp and SpawnKernelsAvx2.cpp include this,
// each instantiating makeSpawnKernels for its own lanes; everything here has internal
// linkage so that the copies built for different instruction sets stay apart. Each
// lane gets exactly the operations, operands and order of the plain loops
// (SoloMode::spawnScore and tests/support/ReferenceSpawnPick), so every path has the
// same results bit for bit.

#include <cstdint>

#include "game/base/Random.h"
#include "game/base/SimdLanes.h"
#include "game/solo/SpawnKernels.h"
#include "game/solo/SpawnRules.h"

namespace inkfly::spawn_kernels {
namespace {

using simd::coverOverlapping;
using simd::ScalarLanes;

// k steps of the generator as one affine map: state -> multiplier * state + increment.
struct Jump {
  std::uint32_t multiplier;
  std::uint32_t increment;
};

constexpr Jump jumpOf(int steps) {
  Jump jump{1u, 0u};
  for (int k = 0; k < steps; ++k) {
    jump.multiplier *= kRandMultiplier;
    jump.increment = jump.increment * kRandMultiplier + kRandIncrement;
  }
  return jump;
}

int highestBit(int bits) { return 31 - __builtin_clz(static_cast<unsigned>(bits)); }

template <class L>
struct Kernels {
  static constexpr int W = L::kWidth;
  // Balls whose distances along x are worked out once per column; any beyond (more
  // than the game ever has) are weighed the longer way.
  static constexpr int kMaxBalls = 64;

  // Per candidate, as SoloMode::spawnScore: d = sqrt(dx * dx + dy * dy) to the
  // firefly; 0 if d < 50; else (1 - 100 v if v < 0.01, else 0) + 0.01 d, plus
  // 0.005 * the nearest ball's distance when there are balls.
  static void weigh(const SpawnField& field, float* weights) {
    // Per column, each ball's squared distance along x, the first term of its squared
    // distance bx * bx + by * by (a sum of two terms is the same in either order).
    float squaresAlongX[kMaxBalls];
    for (int c = 0; c < kSpawnColumns; ++c) {
      const float x = static_cast<float>(kSpawnLeft + c);
      const float* ink = field.inkColumns[c];
      float* column = weights + static_cast<std::ptrdiff_t>(c) * kSpawnRows;
      const int balls = field.ballCount < kMaxBalls ? field.ballCount : kMaxBalls;
      for (int b = 0; b < balls; ++b) {
        const float bx = x - field.ballX[b];
        squaresAlongX[b] = bx * bx;
      }
      auto cells = [&](auto lanes, int r) INKFLY_INLINE {
        using V = decltype(lanes);
        const auto y = V::toFloat(V::addInt(V::splatInt(kSpawnBottom + r), V::iota()));
        const auto dx = V::splat(x - field.fireflyX);
        const auto dy = V::sub(y, V::splat(field.fireflyY));
        const auto d = V::sqrt(V::add(V::mul(dx, dx), V::mul(dy, dy)));
        const auto v = V::gather(ink, V::loadInt(field.inkRows + r));
        const auto inkTerm =
            V::select(V::less(v, V::splat(kWeightInkBelow)),
                      V::sub(V::splat(1.0f), V::mul(V::splat(100.0f), v)), V::splat(0.0f));
        auto w = V::add(inkTerm, V::mul(V::splat(kWeightPerDistance), d));
        if (field.ballCount > 0) {
          auto squared = [&](int b) INKFLY_INLINE {
            const auto by = V::sub(y, V::splat(field.ballY[b]));
            if (b < kMaxBalls) return V::add(V::splat(squaresAlongX[b]), V::mul(by, by));
            const auto bx = V::splat(x - field.ballX[b]);
            return V::add(V::mul(bx, bx), V::mul(by, by));
          };
          // The first ball's, then any strictly less: min(a, b) is a < b ? a : b.
          auto nearest = squared(0);
          for (int b = 1; b < field.ballCount; ++b) nearest = V::min(squared(b), nearest);
          w = V::add(w, V::mul(V::splat(kWeightPerBallDistance), V::sqrt(nearest)));
        }
        V::store(column + r, V::select(V::less(d, V::splat(kSpawnKeepOff)), V::splat(0.0f), w));
      };
      coverOverlapping<W>(
          0, kSpawnRows - 1, [&](int r) INKFLY_INLINE { cells(L{}, r); },
          [&](int r) INKFLY_INLINE { cells(ScalarLanes{}, r); });
    }
  }

  // Lane l makes draws l, l + W, l + 2W, ...: its state starts l + 1 steps on and
  // moves W steps at a time.
  static int choose(const float* weights, const float* sums, int count, std::uint32_t state) {
    std::int32_t starts[W];
    for (int l = 0; l < W; ++l) {
      const Jump jump = jumpOf(l + 1);
      starts[l] = static_cast<std::int32_t>(jump.multiplier * state + jump.increment);
    }
    constexpr Jump kStep = jumpOf(W);
    const auto multiplier = L::splatInt(static_cast<std::int32_t>(kStep.multiplier));
    const auto increment = L::splatInt(static_cast<std::int32_t>(kStep.increment));
    auto states = L::loadInt(starts);
    int chosen = -1;
    int n = 0;
    for (; n + W <= count; n += W) {
      const auto r = L::toFloat(L::drawBits(states));
      const auto passes =
          L::less(L::div(L::mul(r, L::load(sums + n)), L::splat(static_cast<float>(kRandMax))),
                  L::load(weights + n));
      const int bits = L::bits(passes);
      if (bits != 0) chosen = n + highestBit(bits);
      states = L::addInt(L::mulInt(states, multiplier), increment);
    }
    // The draws left over, one by one.
    std::uint32_t s = generatorAfter(state, static_cast<std::uint32_t>(n));
    for (; n < count; ++n) {
      s = s * kRandMultiplier + kRandIncrement;
      const float r = static_cast<float>((s >> 16) & 0x7fff);
      if ((r * sums[n]) / static_cast<float>(kRandMax) < weights[n]) chosen = n;
    }
    return chosen;
  }
};

template <class L>
constexpr SpawnKernels makeSpawnKernels() {
  return {Kernels<L>::weigh, Kernels<L>::choose};
}

}  // namespace
}  // namespace inkfly::spawn_kernels
