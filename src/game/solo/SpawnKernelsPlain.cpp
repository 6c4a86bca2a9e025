// The spawn kernels one candidate at a time: the path of processors without SSE2 or
// AVX2, and a check on the others (tests run every path).

#include "game/solo/SpawnKernelsImpl.h"

namespace inkfly {

extern const SpawnKernels kPlainSpawnKernels;
const SpawnKernels kPlainSpawnKernels = spawn_kernels::makeSpawnKernels<simd::ScalarLanes>();

}  // namespace inkfly
