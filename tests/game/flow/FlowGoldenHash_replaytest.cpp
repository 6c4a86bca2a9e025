// Determinism across builds: a fixed stirred scenario must end in exactly the same
// flow on every compiler, optimisation level and sanitizer build. The test command
// runs this file under g++, g++ with ASan/UBSan, clang and g++ -O0, each on every
// instruction-set path the processor has, and scripts/cross-replays.sh the same
// scenarios on arm64, i386 and s390x, so one committed constant per scenario
// (support/FlowGolden.h) proves that they all agree bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

#include "support/FlowGolden.h"
#include "support/SimdPaths.h"

namespace inkfly {
namespace test {

void PrintTo(const FlowGolden& golden, std::ostream* out) { *out << golden.name; }

}  // namespace test

namespace {

class FlowGoldenHash : public ::testing::TestWithParam<std::tuple<test::FlowGolden, SimdPath>> {};

TEST_P(FlowGoldenHash, StirredScenarioEndsInTheCommittedState) {
  const auto& [golden, path] = GetParam();
  ScopedSimdPath use(path);
  const std::uint64_t hash = test::stirredHash(golden.viscosity, golden.steps);
  char shown[32];
  std::snprintf(shown, sizeof shown, "0x%016llX", static_cast<unsigned long long>(hash));
  EXPECT_EQ(hash, golden.hash) << golden.name << " now hashes to " << shown;
}

INSTANTIATE_TEST_SUITE_P(, FlowGoldenHash,
                         ::testing::Combine(::testing::ValuesIn(test::kFlowGoldens),
                                            ::testing::ValuesIn(test::everyRunnablePath())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  simdPathName(std::get<1>(info.param));
                         });

TEST(FlowHash, SeesTheSmallestChange) {
  // A checker that compares nothing passes everything; this one must not.
  EXPECT_NE(test::stirredHash(0.0f, 10), test::stirredHash(0.0f, 10, true));
}

TEST(FlowHash, HashesTheLittleEndianBytesOfEachValue) {
  // FNV-1a (offset 0xCBF29CE484222325, prime 0x100000001B3) of the bytes 00 00 80 3F,
  // 00 00 20 C0, 78 56 34 12: 1.0f, -2.5f and the float with bits 0x12345678, low byte
  // first, as on x86-64 (computed apart from this code). Hashing the host's memory would
  // give 0x502B2C82510ED84A on a big-endian machine.
  test::LittleEndianFnv1a hash;
  hash.add(1.0f);
  hash.add(-2.5f);
  hash.add(std::bit_cast<float>(0x12345678u));
  EXPECT_EQ(hash.value(), 0xEC399D832BD1AAD0ull);
}

}  // namespace
}  // namespace inkfly
