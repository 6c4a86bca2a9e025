/*
 * Picks a table of flow kernels by the given path alone; the processor is not asked here whether
 * it can run them.
 */
#include "game/flow/FlowKernels.h"

namespace inkfly {

// Defined in FlowKernelsPlain.cpp, FlowKernelsSse2.cpp, FlowKernelsAvx2.cpp and
// FlowKernelsAvx512.cpp.
extern const FlowKernels kPlainFlowKernels;
#if defined(__x86_64__)
extern const FlowKernels kSse2FlowKernels;
extern const FlowKernels kAvx2FlowKernels;
FlowKernels avx512FlowKernels(const FlowKernels& avx2);
#endif

const FlowKernels& flowKernels(SimdPath path) {
#if defined(__x86_64__)
  if (path == SimdPath::kAvx512) {
    // Built from the AVX2 table on the first request, then kept, so the returned reference stays
    // valid.
    static const FlowKernels kAvx512FlowKernels = avx512FlowKernels(kAvx2FlowKernels);
    return kAvx512FlowKernels;
  }
  if (path == SimdPath::kAvx2) return kAvx2FlowKernels;
  if (path == SimdPath::kSse2) return kSse2FlowKernels;
#endif
  (void)path;
  // Off x86-64 every path ends here.
  return kPlainFlowKernels;
}

}  // namespace inkfly
