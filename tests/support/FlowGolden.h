#pragma once

// The flow's golden hashes: a fixed stirred scenario (support/StirredFlow.h) must end
// in exactly the same flow on every compiler, optimisation level, sanitizer build,
// instruction-set path and processor. FlowGoldenHash_replaytest.cpp checks them in
// every native build; tests/cross/cross_check.cpp on arm64, i386 and s390x.

#include <cstddef>
#include <cstdint>

#include "game/base/LittleEndian.h"
#include "game/flow/FlowSolver.h"
#include "support/StirredFlow.h"

namespace inkfly::test {

// 64-bit FNV-1a over the little-endian bytes of 32-bit values. The bytes are the
// values' own (each float's IEEE 754 bits, low byte first), never the host's memory,
// so that a big-endian machine hashes the same flow to the same number.
class LittleEndianFnv1a {
 public:
  void add(float value) {
    std::uint8_t bytes[4];
    encodeFloat(value, bytes);
    for (std::uint8_t byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001B3ull;
  }
  void add(const float* values, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n) add(values[n]);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

inline std::uint64_t flowHash(const FlowSolver& solver) {
  LittleEndianFnv1a hash;
  hash.add(solver.u.data(), solver.u.size());
  hash.add(solver.v.data(), solver.v.size());
  hash.add(solver.ink.value.data(), solver.ink.value.size());
  hash.add(solver.ink.total);
  return hash.value();
}

// Runs the stirred scenario for `steps` steps; `extraPush` adds one tiny force at
// the first step, to show that the hash notices the smallest difference.
inline std::uint64_t stirredHash(float viscosity, int steps, bool extraPush = false) {
  FlowSolver solver(300, 225, 0, 0, 300, 225, 0.0f, viscosity);
  for (int n = 0; n < steps; ++n) {
    stirredStep(
        n, [&](float x, float y, float fx, float fy) { solver.stir(x, y, fx, fy); },
        [&](float x, float y, float amount) { solver.ink.addAt(x, y, amount); });
    if (extraPush && n == 0) solver.addForce(150, 100, 0.001f, 0);
    solver.stepVelocity();
    solver.stepInk();
  }
  return flowHash(solver);
}

// The scenarios and the hashes they end in. The menus' flow is checked over fewer
// steps: its one difference from the game's, the diffusion sweep, shows from the
// first step, and the sanitizer builds and the emulated machines are slow. If a
// deliberate change to the flow moves a hash, every golden replay moves with it.
struct FlowGolden {
  const char* name;
  float viscosity;
  int steps;
  std::uint64_t hash;
};

inline constexpr FlowGolden kFlowGoldens[] = {
    {"Game", 0.0f, 300, 0xCAB1F9D94B3A1247ull},
    {"TextFlow", 0.0001f, 100, 0xD09B4DA953724300ull},
};

}  // namespace inkfly::test
