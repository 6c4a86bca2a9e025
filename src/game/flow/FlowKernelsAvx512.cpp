// The flow kernels sixteen cells at a time with AVX-512. This file alone is compiled
// with -mavx512f (never -mfma: a fused multiply-add rounds once where the plain code
// rounds twice; see game/base/SimdLanes.h); the program calls it only on processors that
// have AVX-512.
//
// The back-traces and the copies to and from the diagonal layout stay on eight lanes,
// compiled for AVX2 alone, which measured faster: sixteen lanes of a back-trace less
// often sample consecutive cells of one column, a block of sixteen diagonals
// transposes more slowly, and eight-lane code compiled here ran slower than the same
// code compiled for AVX2.

#include "game/flow/FlowKernelsImpl.h"

#if defined(__x86_64__)

namespace inkfly {

FlowKernels avx512FlowKernels(const FlowKernels& avx2) {
  return flow_kernels::makeWideFlowKernels<simd::Avx512Lanes>(avx2);
}

}  // namespace inkfly

#endif
