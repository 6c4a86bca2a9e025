/*
 * Checks the game's seeded generator against a separately written recurrence, against fixed first
 * draws and for its range; rand() continues from the state srand() set, so each test seeds before
 * drawing.
 */
#include "game/base/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace inkfly {
namespace {

// The portable generator, written out independently of the game's code.
std::vector<int> portableDraws(std::uint32_t seed, int count) {
  std::vector<int> draws;
  std::uint64_t state = seed;
  for (int n = 0; n < count; ++n) {
    // State stays below 2^32, so the product fits in 64 bits. Seed 1 gives 1103527590, and
    // dividing by 65536 yields 16838, the first draw.
    state = (state * 1103515245ull + 12345ull) % 4294967296ull;
    draws.push_back(static_cast<int>((state / 65536) % 32768));
  }
  return draws;
}

TEST(Random, MatchesThePortableGeneratorForKnownSeeds) {
  for (std::uint32_t seed : {1u, 12345u, 0u, 4294967295u}) {
    srand(seed);
    std::vector<int> expected = portableDraws(seed, 1000);
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(rand(), expected[n]) << "seed " << seed << " draw " << n;
  }
}

TEST(Random, FirstDrawsAfterSeedOneAreTheWellKnownOnes) {
  // The sequence every C library with the portable generator gives for srand(1).
  srand(1);
  EXPECT_EQ(rand(), 16838);
  EXPECT_EQ(rand(), 5758);
  EXPECT_EQ(rand(), 10113);
  EXPECT_EQ(rand(), 17515);
}

TEST(Random, EveryDrawLiesInRangeAndBothEndsOccur) {
  srand(7);
  bool sawZero = false, sawMax = false;
  // Two million draws over 32768 values average about 61 apiece, enough to expect both ends, and
  // the fixed seed makes the outcome repeatable.
  for (int n = 0; n < 2000000; ++n) {
    int r = rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRandMax);
    sawZero |= r == 0;
    sawMax |= r == kRandMax;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawMax);
}

}  // namespace
}  // namespace inkfly
