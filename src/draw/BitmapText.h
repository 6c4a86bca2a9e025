#pragma once

#include <string>

namespace inkfly {

// Draws `text` with GLUT's 9 x 15 bitmap font at the current raster position in the
// current raster colour (set glColor3f, then glRasterPos2f in world units). Each
// glyph advances the raster position by 9 pixels.
void drawBitmapText(const std::string& text);

}  // namespace inkfly
