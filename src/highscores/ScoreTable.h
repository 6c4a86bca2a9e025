#pragma once

#include <cstdint>
#include <string>

#include "highscores/ScoreEntry.h"

namespace inkfly {

// A table of the best results: the one-player game offers its result to it at game
// over and draws it; the high-score screen lists it and plays its entries' replays.
class ScoreTable {
 public:
  // Deleted by its user: the finished game, or the high-score screen.
  virtual ~ScoreTable() = default;

  // The heading draw() puts above the rows.
  virtual std::string title() = 0;

  // A copy of every entry, best first; draw() and the high-score screen read it.
  virtual ScoreSet entries() = 0;

  // Lists title and entries, row `highlight` in yellow (-1: none). Called every frame
  // by the game after game over and by the high-score screen; the same for every
  // table, built on title() and entries().
  virtual void draw(int highlight);

  // What a new result must rank before to enter; the game asks before insert().
  virtual ScoreEntry entryToBeat() = 0;

  // Offers a result to the table; the game calls it at game over when the result
  // ranks before entryToBeat().
  virtual void insert(const ScoreEntry& entry) = 0;
};

// One row of the listing: the name left-justified in 24 columns, a space, the score
// right-justified in 10, five spaces, the date left-justified in 30. A field longer
// than its width is not cut and pushes the rest to the right.
std::string scoreRowText(const ScoreEntry& entry);

// `time` as the C library's ctime gives it in local time ("Thu Jan  1 00:00:00
// 1970"), without the newline. The stored 32 bits convert to time_t exactly (they
// span 1901-12-13 to 2038-01-19), so every stored date shows as it is.
std::string dateText(std::int32_t time);

}  // namespace inkfly
