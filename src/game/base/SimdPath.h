#pragma once

#include <vector>

namespace inkfly {

// The instruction sets that the hot loops (the flow solver's kernels, the spawn
// weights) are compiled for. Every path computes the same results bit for bit, each
// float operation with the same operands in the same order as the plain loops; they
// differ only in speed. The program uses the fastest path the processor has, chosen
// once at start-up. The environment variable INKFLY_SIMD (avx512, avx2, sse2 or plain)
// forces another, and tests and benchmarks switch paths with setActiveSimdPath, so that
// every path keeps being checked against the plain reference.
//
// Every machine but x86-64 (arm64, 32-bit x86, s390x, ...) has the plain path alone:
// no vector path is compiled for it, 32-bit x86 included (its build computes with
// SSE2's scalar arithmetic, but the vector kernels are x86-64's), so canRun says no
// to every other path there and INKFLY_SIMD can only name the plain one.
enum class SimdPath {
  kPlain,   // plain C++: any processor
  kSse2,    // 4 lanes: every x86-64 processor (not 32-bit x86)
  kAvx2,    // 8 lanes: x86-64 processors with AVX2 (never FMA: it would round differently)
  kAvx512,  // 16 lanes: x86-64 processors with AVX-512 that run it at full speed
};

const char* simdPathName(SimdPath path);

// Whether this build has the path and this processor can execute it.
bool canRun(SimdPath path);
// Every path that canRun, plain first.
std::vector<SimdPath> runnableSimdPaths();
// The fastest path that canRun.
SimdPath fastestSimdPath();

// The path in use: INKFLY_SIMD's if it names a runnable path, else the fastest. An
// unknown or unrunnable name is reported once on standard error.
SimdPath activeSimdPath();
// Switches every hot loop to `path`, which must be runnable (tests and benchmarks).
void setActiveSimdPath(SimdPath path);

// Forces a path for the lifetime of the object and restores the previous one after.
class ScopedSimdPath {
 public:
  explicit ScopedSimdPath(SimdPath path) : previous_(activeSimdPath()) { setActiveSimdPath(path); }
  ~ScopedSimdPath() { setActiveSimdPath(previous_); }
  ScopedSimdPath(const ScopedSimdPath&) = delete;
  ScopedSimdPath& operator=(const ScopedSimdPath&) = delete;

 private:
  SimdPath previous_;
};

}  // namespace inkfly
