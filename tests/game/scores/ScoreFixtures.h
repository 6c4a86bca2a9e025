#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/replay/ScratchDirectory.h"
#include "game/scores/ScoreEntry.h"

namespace inkfly {

// Lets GoogleTest show entries in failure messages.
inline void PrintTo(const ScoreEntry& e, std::ostream* out) {
  *out << "{" << e.score << ", \"" << e.name << "\", " << e.time << ", " << e.seed << "}";
}

namespace test {

// One record of a score file, laid out by hand: score, name length, name, time, seed.
inline Bytes scoreRecord(std::int32_t score, const std::string& name, std::int32_t time,
                         std::uint32_t seed) {
  Bytes bytes = concat(
      {le32(static_cast<std::uint32_t>(score)), le32(static_cast<std::uint32_t>(name.size()))});
  bytes.insert(bytes.end(), name.begin(), name.end());
  return concat({bytes, le32(static_cast<std::uint32_t>(time)), le32(seed)});
}

inline std::vector<ScoreEntry> listOf(const ScoreSet& set) { return {set.begin(), set.end()}; }

}  // namespace test
}  // namespace inkfly
