#pragma once

#include <vector>

#include "game/scores/ScoreTable.h"

namespace inkfly {

// Paints a table's listing (ScoreTable::listing) in the 9 x 15 bitmap font: each line at
// x = 65 and its own height, white, yellow (the highlighted row) or red (an entry
// that could not be saved, and the note under the table). In a picture too small for
// the lines from x = 65 they all move left together, as far as the widest needs
// (placeInside).
void drawListing(const std::vector<ListingLine>& lines);

}  // namespace inkfly
