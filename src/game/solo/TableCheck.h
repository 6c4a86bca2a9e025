#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scores/ScoreEntry.h"

namespace inkfly {

// Whether the replay of a score table's entry reproduces the entry.
enum class EntryVerdict {
  kReproduced,      // its replay plays to the entry's score
  kMissing,         // no replay file for its seed
  kDamaged,         // the replay cannot be the entry's game as it stands
  kDifferentScore,  // the replay plays to another score
};

struct EntryCheck {
  ScoreEntry entry;
  EntryVerdict verdict = EntryVerdict::kMissing;
  // For anything but kReproduced: what is wrong, for a person. For kReproduced, empty or
  // a note on records the check did not play.
  std::string reason;
};

// What checking a table came to.
struct TableCheck {
  bool tableFound = false;          // false: `dir`/scores.dat could not be read at all
  std::vector<EntryCheck> entries;  // best first, as the table orders them
};

// Reads `dir`/scores.dat as the game reads its table and plays the replay of every
// entry, `dir`/replay-<seed>.dat, headless as the high-score screen would show it, for
// at most `maxTicks` ticks each. A replay is damaged when it is not a regular file,
// when it is shorter than the 8 + 8N bytes its header's count N promises, when its
// header names another seed, or when its game is not over within `maxTicks`. Records
// past the count are not played, as the game does not play them (a game killed at its
// game-over screen leaves some), and the verdict says how many there were. Neither
// file is trusted: the table's reader and the size check bound what is read.
TableCheck checkTable(const std::string& dir, std::int64_t maxTicks);

}  // namespace inkfly
