#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/scores/ScoreEntry.h"

namespace inkfly {

// One line of a table as it is shown.
struct ListingLine {
  enum class Colour { kWhite, kYellow, kRed };
  int y = 0;  // raster height in world units
  std::string text;
  Colour colour = Colour::kWhite;
  bool operator==(const ListingLine&) const = default;
};

// A table of the best results: the one-player game offers its result to it at game
// over and shows it; the high-score screen lists it and plays its entries' replays.
// What is shown of a table is listing(); draw/ScoreTableDrawing.h paints those lines.
class ScoreTable {
 public:
  // Deleted by its user: the finished game, or the high-score screen.
  virtual ~ScoreTable() = default;

  // The heading listing() puts above the rows.
  virtual std::string title() = 0;

  // A copy of every entry, best first; listing() and the high-score screen read it.
  virtual ScoreSet entries() = 0;

  // The lines that show the table, row `highlight` in yellow (-1: none): the same for
  // every table, tableListing() of title(), entries() and isSaved(). Asked every frame
  // by the game's drawing after game over and by the high-score screen.
  virtual std::vector<ListingLine> listing(int highlight);

  // What a new result must rank before to enter; the game asks before insert().
  virtual ScoreEntry entryToBeat() = 0;

  // Offers a result to the table; the game calls it at game over when the result
  // ranks before entryToBeat().
  virtual void insert(const ScoreEntry& entry) = 0;

  // Whether `entry` is kept for good; listing() shows an entry that is not (its save
  // failed) in red, with a line under the table saying so. True unless a table says
  // otherwise.
  virtual bool isSaved(const ScoreEntry& entry);
};

// One row of the listing: the name left-justified in 24 columns, a space, the score
// right-justified in 10, five spaces, the date left-justified in 30. A name longer than
// its column shows its first 23 bytes and "~".
inline constexpr std::size_t kNameColumns = 24;
std::string scoreRowText(const ScoreEntry& entry);

// The line listing() puts under a table that lists an entry it could not save.
inline constexpr const char* kNotSavedNote = "Your result could not be saved";

// Where the listing puts things: every line starts at x = 65; the title, row `i` of `n`,
// and the note under the rows (the place of a row after the last) at these heights,
// in world units. Rows step 8 units apart around y = 112, so the block stays centred
// however many rows there are.
inline constexpr float kListingX = 65.0f;
inline int titleRasterY(int n) { return 112 + 4 * n; }
inline int rowRasterY(int n, int i) { return 104 + 4 * n - 8 * i; }
// Whether a raster position at this height lies on the screen (0 to 225 inclusive);
// OpenGL draws nothing for one that does not.
inline bool rasterYShows(int y) { return y >= 0 && y <= 225; }

// What is shown of a table, top to bottom: the title in white; each row in white,
// the highlighted one in yellow and one that is not saved in red; and, under a table
// with an unsaved row, kNotSavedNote in red. Lines whose raster position falls off the
// screen are left out (OpenGL would draw nothing for them), so that the work is that
// of the lines shown, whatever the table's size.
std::vector<ListingLine> tableListing(const std::string& title, const ScoreSet& rows, int highlight,
                                      const std::function<bool(const ScoreEntry&)>& isSaved);

// `time` as the C library's ctime gives it in local time ("Thu Jan  1 00:00:00
// 1970"), without the newline. The stored 32 bits convert to time_t exactly (they
// span 1901-12-13 to 2038-01-19), so every stored date shows as it is.
std::string dateText(std::int32_t time);

}  // namespace inkfly
