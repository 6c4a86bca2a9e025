// The flow kernels eight cells at a time with AVX2. This file alone is compiled with
// -mavx2 (never -mfma: a fused multiply-add rounds once where the plain code rounds
// twice); the program calls it only on processors that have AVX2.

#include "game/flow/FlowKernelsImpl.h"

#if defined(__x86_64__)

namespace inkfly {

extern const FlowKernels kAvx2FlowKernels;
const FlowKernels kAvx2FlowKernels = flow_kernels::makeFlowKernels<simd::Avx2Lanes>();

}  // namespace inkfly

#endif
