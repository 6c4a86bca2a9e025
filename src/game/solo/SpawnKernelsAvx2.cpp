// The spawn kernels eight candidates at a time with AVX2. This file alone is compiled
// with -mavx2 (never -mfma); the program calls it only on processors that have AVX2.

#include "game/solo/SpawnKernelsImpl.h"

#if defined(__x86_64__)

namespace inkfly {

extern const SpawnKernels kAvx2SpawnKernels;
const SpawnKernels kAvx2SpawnKernels = spawn_kernels::makeSpawnKernels<simd::Avx2Lanes>();

}  // namespace inkfly

#endif
