#include "game/solo/SpawnKernels.h"

#include "game/base/Random.h"

namespace inkfly {

// Defined in SpawnKernelsPlain.cpp, SpawnKernelsSse2.cpp and SpawnKernelsAvx2.cpp.
extern const SpawnKernels kPlainSpawnKernels;
#if defined(__x86_64__)
extern const SpawnKernels kSse2SpawnKernels;
extern const SpawnKernels kAvx2SpawnKernels;
#endif

const SpawnKernels& spawnKernels(SimdPath path) {
#if defined(__x86_64__)
  // The pick runs on eight lanes on processors with AVX-512 too.
  if (path == SimdPath::kAvx2 || path == SimdPath::kAvx512) return kAvx2SpawnKernels;
  if (path == SimdPath::kSse2) return kSse2SpawnKernels;
#endif
  (void)path;
  return kPlainSpawnKernels;
}

// Squaring the map: two steps of (a, c) are (a * a, a * c + c). Binary powers of the
// one-step map, applied for each bit of `steps`.
std::uint32_t generatorAfter(std::uint32_t state, std::uint32_t steps) {
  std::uint32_t multiplier = kRandMultiplier;
  std::uint32_t increment = kRandIncrement;
  for (; steps != 0; steps >>= 1) {
    if (steps & 1u) state = state * multiplier + increment;
    increment = multiplier * increment + increment;
    multiplier *= multiplier;
  }
  return state;
}

}  // namespace inkfly
