// Determinism across builds: a fixed stirred scenario must end in exactly the same
// flow on every compiler, optimisation level and sanitizer build. The test command
// runs this file under g++, g++ with ASan/UBSan, clang and g++ -O0, each on every
// instruction-set path the processor has, so one committed constant per scenario
// proves that they all agree bit for bit. If a deliberate
// change to the flow moves a hash, every golden replay moves with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

#include "game/flow/FlowSolver.h"
#include "support/SimdPaths.h"
#include "support/StirredFlow.h"

namespace inkfly {
namespace {

// 64-bit FNV-1a over raw bytes.
class Fnv1a {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t n = 0; n < size; ++n) hash_ = (hash_ ^ bytes[n]) * 0x100000001B3ull;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::uint64_t flowHash(const FlowSolver& solver) {
  Fnv1a hash;
  hash.add(solver.u.data(), solver.u.size() * sizeof(float));
  hash.add(solver.v.data(), solver.v.size() * sizeof(float));
  hash.add(solver.ink.value.data(), solver.ink.value.size() * sizeof(float));
  hash.add(&solver.ink.total, sizeof solver.ink.total);
  return hash.value();
}

// Runs the stirred scenario for `steps` steps; `extraPush` adds one tiny force at
// the first step, to show that the hash notices the smallest difference.
std::uint64_t stirredHash(float viscosity, int steps, bool extraPush = false) {
  FlowSolver solver(300, 225, 0, 0, 300, 225, 0.0f, viscosity);
  for (int n = 0; n < steps; ++n) {
    test::stirredStep(
        n, [&](float x, float y, float fx, float fy) { solver.stir(x, y, fx, fy); },
        [&](float x, float y, float amount) { solver.ink.addAt(x, y, amount); });
    if (extraPush && n == 0) solver.addForce(150, 100, 0.001f, 0);
    solver.stepVelocity();
    solver.stepInk();
  }
  return flowHash(solver);
}

// The menus' flow is checked over fewer steps: its one difference from the game's,
// the diffusion sweep, shows from the first step, and the sanitizer builds are slow.
struct Golden {
  const char* name;
  float viscosity;
  int steps;
  std::uint64_t hash;
};

void PrintTo(const Golden& golden, std::ostream* out) { *out << golden.name; }

class FlowGoldenHash : public ::testing::TestWithParam<std::tuple<Golden, SimdPath>> {};

TEST_P(FlowGoldenHash, StirredScenarioEndsInTheCommittedState) {
  const auto& [golden, path] = GetParam();
  ScopedSimdPath use(path);
  const std::uint64_t hash = stirredHash(golden.viscosity, golden.steps);
  char shown[32];
  std::snprintf(shown, sizeof shown, "0x%016llX", static_cast<unsigned long long>(hash));
  EXPECT_EQ(hash, golden.hash) << golden.name << " now hashes to " << shown;
}

INSTANTIATE_TEST_SUITE_P(
    , FlowGoldenHash,
    ::testing::Combine(::testing::Values(Golden{"Game", 0.0f, 300, 0xCAB1F9D94B3A1247ull},
                                         Golden{"TextFlow", 0.0001f, 100, 0xD09B4DA953724300ull}),
                       ::testing::ValuesIn(test::everyRunnablePath())),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" +
             simdPathName(std::get<1>(info.param));
    });

TEST(FlowHash, SeesTheSmallestChange) {
  // A checker that compares nothing passes everything; this one must not.
  EXPECT_NE(stirredHash(0.0f, 10), stirredHash(0.0f, 10, true));
}

}  // namespace
}  // namespace inkfly
