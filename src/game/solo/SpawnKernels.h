#pragma once

#include <cstdint>

#include "game/base/SimdPath.h"

namespace inkfly {

// What the spawn weights depend on, as flat arrays: no virtual call per candidate and
// ball.
struct SpawnField {
  float fireflyX;
  float fireflyY;
  const float* const* inkColumns;  // not owned: per candidate column, the ink column holding it
  const std::int32_t* inkRows;     // not owned: per candidate row, the ink row holding it
  const float* ballX;              // not owned: the balls' positions, in list order
  const float* ballY;
  int ballCount;
};

// The spawn pick's hot loops, compiled once per instruction set (SpawnKernelsPlain.cpp,
// SpawnKernelsSse2.cpp, SpawnKernelsAvx2.cpp); every path gives the results of the
// plain one-candidate-at-a-time loops bit for bit.
struct SpawnKernels {
  // The weight of every candidate, x-major: candidate (x, y) at
  // (x - kSpawnLeft) * kSpawnRows + (y - kSpawnBottom). The nearest ball's distance
  // is the square root of the least squared distance, which is the least distance
  // exactly: the square root is correctly rounded and never decreasing.
  void (*weigh)(const SpawnField& field, float* weights);
  // The weighted reservoir choice over count candidates: the last n whose draw r
  // passes (r * sums[n]) / 32767 < weights[n], r being the n-th number the game's
  // generator would give from `state`; -1 if none does.
  int (*choose)(const float* weights, const float* sums, int count, std::uint32_t state);
};

// The kernels of `path`, which must be runnable (see SimdPath.h).
const SpawnKernels& spawnKernels(SimdPath path);
// The kernels of the active path.
inline const SpawnKernels& spawnKernels() { return spawnKernels(activeSimdPath()); }

// The generator's state after `steps` draws from `state`: the generator is affine,
// state -> a * state + c (mod 2^32), so k steps are again one affine map.
std::uint32_t generatorAfter(std::uint32_t state, std::uint32_t steps);

}  // namespace inkfly
