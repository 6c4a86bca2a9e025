#include "game/scores/ScoreEntry.h"

#include <limits>

#include "game/replay/ReplayFile.h"

namespace inkfly {

std::string ScoreEntry::replayPath() const { return replayFileName(seed); }

bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.time != b.time) return a.time < b.time;
  // std::string compares through char_traits<char>, which orders bytes as unsigned
  // chars (like memcmp), so "\xe9" sorts after "z" on every host.
  return a.name < b.name;
}

std::int32_t storedTime(std::time_t clock) {
  constexpr std::int32_t kLatest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kEarliest = std::numeric_limits<std::int32_t>::min();
  if (clock > kLatest) return kLatest;
  if (clock < kEarliest) return kEarliest;
  return static_cast<std::int32_t>(clock);
}

}  // namespace inkfly
