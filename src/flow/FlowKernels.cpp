/*
 * Turns a SimdPath into a reference to one of the constant kernel tables.
 */
#include "flow/FlowKernels.h"

namespace inkfly {

// Defined in FlowKernelsPlain.cpp, FlowKernelsSse2.cpp and FlowKernelsAvx2.cpp.
extern const FlowKernels kPlainFlowKernels;
#if defined(__x86_64__)
extern const FlowKernels kSse2FlowKernels;
extern const FlowKernels kAvx2FlowKernels;
#endif

const FlowKernels& flowKernels(SimdPath path) {
#if defined(__x86_64__)
  if (path == SimdPath::kAvx2) return kAvx2FlowKernels;
  if (path == SimdPath::kSse2) return kSse2FlowKernels;
#endif
  (void)path;
  // Without x86-64 the tests above are compiled out, so even kAvx2 gets the plain table.
  return kPlainFlowKernels;
}

}  // namespace inkfly
