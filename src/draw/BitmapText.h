#pragma once

#include <string>

namespace inkfly {

// Initialises GLUT for its bitmap font (it opens no window, but an X connection of its
// own). The program calls it at start-up; the first drawBitmapText() calls it otherwise.
// If the display takes no more clients, GLUT says so and ends the process with status 1.
void initialiseBitmapText();

// Draws `text` with GLUT's 9 x 15 bitmap font at the current raster position in the
// current raster colour (set glColor3f, then glRasterPos2f in world units). Each
// glyph advances the raster position by 9 pixels.
void drawBitmapText(const std::string& text);

}  // namespace inkfly
