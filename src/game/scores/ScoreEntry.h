#pragma once

#include <cstdint>
#include <ctime>
#include <set>
#include <string>

namespace inkfly {

// One result of the one-player game, as the score table keeps it.
struct ScoreEntry {
  std::int32_t score = 0;  // points of the game
  std::string name;        // the player's name
  std::int32_t time = 0;   // when the game ended, seconds since 1970-01-01 UTC
  std::uint32_t seed = 0;  // the game's seed, which also names its replay file

  // The replay file of this entry's game (the recorder's naming rule).
  std::string replayPath() const;

  bool operator==(const ScoreEntry&) const = default;
};

// The table's order, best first: the higher score; on equal scores the earlier time;
// on equal times too the name, compared bytewise. The seed takes no part, so two
// entries differing only in their seed are one entry to the table.
bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b);

struct RanksBefore {
  bool operator()(const ScoreEntry& a, const ScoreEntry& b) const { return ranksBefore(a, b); }
};

// Entries best first, without two that rank alike.
using ScoreSet = std::set<ScoreEntry, RanksBefore>;

// The `time` to store for a result that ended at `clock` (a time() value). The field
// is 32 bits, as the file has it. A clock past 2038-01-19 03:14:07 UTC saturates to
// that last representable second, and one before 1901-12-13 20:45:52 UTC to the
// first: such an entry shows the boundary date and ranks as the latest (or earliest)
// of its score, rather than wrapping round to a date 136 years away.
std::int32_t storedTime(std::time_t clock);

}  // namespace inkfly
