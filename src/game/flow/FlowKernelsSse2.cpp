// The flow kernels four cells at a time with SSE2, which every x86-64 processor has.

#include "game/flow/FlowKernelsImpl.h"

#if defined(__x86_64__)

namespace inkfly {

extern const FlowKernels kSse2FlowKernels;
const FlowKernels kSse2FlowKernels = flow_kernels::makeFlowKernels<simd::Sse2Lanes>();

}  // namespace inkfly

#endif
