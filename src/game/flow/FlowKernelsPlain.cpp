// The flow kernels one cell at a time: the path of processors without SSE2 or AVX2,
// and a check on the others (tests run every path).

#include "game/flow/FlowKernelsImpl.h"

namespace inkfly {

extern const FlowKernels kPlainFlowKernels;
const FlowKernels kPlainFlowKernels = flow_kernels::makeFlowKernels<simd::ScalarLanes>();

}  // namespace inkfly
