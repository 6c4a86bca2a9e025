#pragma once

namespace inkfly {

// "Paused" over a game's frozen field: a dark band across the middle of the picture,
// the word in it and, under the word, how to go on. Drawn in the bitmap font, inside the
// picture in every mode.
void drawPausedBanner();

}  // namespace inkfly
