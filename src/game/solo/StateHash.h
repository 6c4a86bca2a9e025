#pragma once

#include <bit>
#include <cstdint>

namespace inkfly {

class SoloMode;

// A 64-bit hash of the whole state of a one-player game that later ticks depend on:
// the firefly, every flow array and the ink total, the balls (kind, order and
// fields), the effects, the links, the timers, score and combo, the level progression
// and the current level's state, and the game generator's state; and the result, the
// score at game over. Floats are hashed by their bit patterns, so two states hash
// alike only if they are bit for bit the same. Determinism tests and the replay
// runner compare it tick by tick, and the golden replays list it, for every machine:
// the same game hashes to the same number on every processor and byte order.
std::uint64_t hashState(const SoloMode& scene);

// The hash's step: FNV-1a (offset basis 14695981039346656037, prime 1099511628211)
// over 32-bit words rather than bytes. Each step is a bijection of the running hash,
// so a change in any single word always changes the result. A word is a value, never
// the bytes of one in memory: an int32 as its two's complement bits, a bool as 0 or
// 1, a float as its IEEE 754 single-precision bits; the number its four bytes spell in
// the little-endian order of the game's files. So a big-endian machine hashes the same
// state to the same number.
class StateHasher {
 public:
  void add(std::uint32_t word) {
    hash_ ^= word;
    hash_ *= 1099511628211ull;
  }
  void add(std::int32_t n) { add(static_cast<std::uint32_t>(n)); }
  void add(bool b) { add(b ? 1u : 0u); }
  void add(float f) { add(std::bit_cast<std::uint32_t>(f)); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace inkfly
