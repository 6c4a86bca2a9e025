/*
 * Each draw advances one shared state, so reseeding restarts the sequence.
 */
#include "game/base/Random.h"

namespace inkfly {

namespace {
std::uint32_t state = 1;
}

void srand(std::uint32_t seed) { state = seed; }

int rand() {
  state = state * kRandMultiplier + kRandIncrement;
  // From state 1: 1103527590 >> 16 gives 16838.
  return static_cast<int>((state >> 16) & 0x7fff);
}

std::uint32_t randState() { return state; }

}  // namespace inkfly
