#pragma once

#include <cstdint>

namespace inkfly {

class SoloMode;

// A 64-bit hash of the whole state of a one-player game that later ticks depend on:
// the firefly, every flow array and the ink total, the balls (kind, order and
// fields), the effects, the links, the timers, score and combo, the level progression
// and the current level's state, and the game generator's state; and the result, the
// score at game over. Floats are hashed by their bit patterns, so two states hash
// alike only if they are bit for bit the same. Determinism tests and the replay
// runner compare it tick by tick.
std::uint64_t hashState(const SoloMode& scene);

}  // namespace inkfly
