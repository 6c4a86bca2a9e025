// The spawn kernels four candidates at a time with SSE2, which every x86-64 processor
// has.

#include "game/solo/SpawnKernelsImpl.h"

#if defined(__x86_64__)

namespace inkfly {

extern const SpawnKernels kSse2SpawnKernels;
const SpawnKernels kSse2SpawnKernels = spawn_kernels::makeSpawnKernels<simd::Sse2Lanes>();

}  // namespace inkfly

#endif
