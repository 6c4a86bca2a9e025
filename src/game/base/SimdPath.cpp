#include "game/base/SimdPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace inkfly {

namespace {

constexpr SimdPath kAllPaths[] = {SimdPath::kPlain, SimdPath::kSse2, SimdPath::kAvx2,
                                  SimdPath::kAvx512};

#if defined(__x86_64__)
constexpr bool kX86 = true;
#else
constexpr bool kX86 = false;
#endif

// INKFLY_SIMD's path if it names a runnable one, else the fastest.
SimdPath initialPath() {
  const char* wanted = std::getenv("INKFLY_SIMD");
  if (wanted == nullptr || *wanted == '\0') return fastestSimdPath();
  for (SimdPath path : kAllPaths) {
    if (std::strcmp(wanted, simdPathName(path)) != 0) continue;
    if (canRun(path)) return path;
    std::fprintf(stderr, "INKFLY_SIMD=%s: this processor cannot run it; using %s\n", wanted,
                 simdPathName(fastestSimdPath()));
    return fastestSimdPath();
  }
  std::fprintf(stderr, "INKFLY_SIMD=%s: unknown (avx512, avx2, sse2 or plain); using %s\n", wanted,
               simdPathName(fastestSimdPath()));
  return fastestSimdPath();
}

SimdPath& current() {
  static SimdPath path = initialPath();
  return path;
}

}  // namespace

const char* simdPathName(SimdPath path) {
  switch (path) {
    case SimdPath::kAvx512:
      return "avx512";
    case SimdPath::kAvx2:
      return "avx2";
    case SimdPath::kSse2:
      return "sse2";
    case SimdPath::kPlain:
      break;
  }
  return "plain";
}

bool canRun(SimdPath path) {
  switch (path) {
    case SimdPath::kPlain:
      return true;
    case SimdPath::kSse2:
      return kX86;  // part of x86-64 itself
    case SimdPath::kAvx2:
#if defined(__x86_64__)
      // Also checks that the operating system saves the wide registers.
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
    case SimdPath::kAvx512:
#if defined(__x86_64__)
      // The kernels need the foundation alone. The first processors with AVX-512 lower
      // their clock for a while after its wide arithmetic, which would slow the whole
      // game; they lack the byte permutes (VBMI) that every later one has, so those
      // mark the processors that run it at full speed.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vbmi");
#else
      return false;
#endif
  }
  return false;
}

std::vector<SimdPath> runnableSimdPaths() {
  std::vector<SimdPath> paths;
  for (SimdPath path : kAllPaths) {
    if (canRun(path)) paths.push_back(path);
  }
  return paths;
}

SimdPath fastestSimdPath() { return runnableSimdPaths().back(); }

SimdPath activeSimdPath() { return current(); }

void setActiveSimdPath(SimdPath path) {
  if (!canRun(path)) {
    std::fprintf(stderr, "setActiveSimdPath(%s): this processor cannot run it\n",
                 simdPathName(path));
    std::abort();
  }
  current() = path;
}

}  // namespace inkfly
