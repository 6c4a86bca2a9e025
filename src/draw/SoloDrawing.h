#pragma once

namespace inkfly {

class SoloMode;

// The whole one-player screen, from the game's state, changing nothing of it: the ink,
// the balls in list order, the blasts, the firefly with its charge (while it lives),
// the score at the top right, the table once the game is over, and the level's title
// while it shows.
void drawSolo(const SoloMode& game);

}  // namespace inkfly
