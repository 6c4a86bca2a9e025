// What a score table's listing shows, without a window: the lines, where they go and
// their colours.

#include "game/scores/ScoreTable.h"

#include <gtest/gtest.h>

#include <string>

namespace inkfly {
namespace {

using Colour = ListingLine::Colour;

// Entries named "row<i>", best first in that order.
ScoreSet rows(int count) {
  ScoreSet set;
  for (int i = 0; i < count; ++i) {
    set.insert({1000000 - i, "row" + std::to_string(i), 0, static_cast<std::uint32_t>(i)});
  }
  return set;
}

const auto kAllSaved = [](const ScoreEntry&) { return true; };

TEST(TableListing, TitleAndRowsStepDownAroundTheMiddleWithTheHighlightInYellow) {
  const ScoreSet three = rows(3);
  auto it = three.begin();
  const std::vector<ListingLine> expected = {
      {124, "Local High Scores", Colour::kWhite},
      {116, scoreRowText(*it++), Colour::kWhite},
      {108, scoreRowText(*it++), Colour::kYellow},
      {100, scoreRowText(*it++), Colour::kWhite},
  };
  EXPECT_EQ(tableListing("Local High Scores", three, 1, kAllSaved), expected);
}

TEST(TableListing, AnEntryThatCouldNotBeSavedIsRedWithANoteUnderTheTable) {
  const ScoreSet three = rows(3);
  const ScoreEntry unsaved = *std::next(three.begin(), 2);
  const auto saved = [&](const ScoreEntry& entry) { return !(entry == unsaved); };
  const std::vector<ListingLine> lines = tableListing("T", three, -1, saved);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].colour, Colour::kWhite);
  EXPECT_EQ(lines[2].colour, Colour::kWhite);
  EXPECT_EQ(lines[3], (ListingLine{100, scoreRowText(unsaved), Colour::kRed}));
  EXPECT_EQ(lines[4], (ListingLine{92, kNotSavedNote, Colour::kRed}));
}

// 1000 rows centred on y = 112: row i sits at 4104 - 8i, so rows 485 (at 224) to 513
// (at 0) are on the screen; the title (at 4112) and the rest lie off it and are not
// listed, as OpenGL would draw nothing for them.
TEST(TableListing, AHugeTableListsOnlyTheRowsOnTheScreen) {
  const std::vector<ListingLine> lines = tableListing("T", rows(1000), 500, kAllSaved);
  ASSERT_EQ(lines.size(), 29u);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int i = 485 + static_cast<int>(n);
    EXPECT_EQ(lines[n].y, 4104 - 8 * i);
    EXPECT_EQ(lines[n].text.rfind("row" + std::to_string(i) + " ", 0), 0u) << lines[n].text;
    EXPECT_EQ(lines[n].colour, i == 500 ? Colour::kYellow : Colour::kWhite);
  }
}

}  // namespace
}  // namespace inkfly
