#pragma once

#include <cstdint>

namespace inkfly {

// The game's one pseudo-random generator. Every random choice of the game (motes,
// colour phase, level choices, ball placement, the spark crackle) draws from it, and
// a replay reproduces its game only if every build draws the same numbers in the same
// order. It is the portable linear congruential generator
//     state = state * 1103515245 + 12345   (unsigned 32-bit)
// returning bits 16..30 of the new state, so results lie in 0..kRandMax. The C
// library's rand() must never be used: glibc's results run to 2^31 - 1, which breaks
// every formula that divides a draw by 32767.
constexpr int kRandMax = 32767;
constexpr std::uint32_t kRandMultiplier = 1103515245u;
constexpr std::uint32_t kRandIncrement = 12345u;

void srand(std::uint32_t seed);
int rand();

// The raw state, for hashing a game's state in tests and tools.
std::uint32_t randState();

}  // namespace inkfly
