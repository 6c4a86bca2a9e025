#pragma once

#include <cstddef>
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

// The bitmap font's glyphs keep their pixels in every video mode while the world
// scales with it, so text placed near an edge of the world fits a large picture and is
// cut in a small one (a score's top row at 800 x 600, a table's dates at 640 x 480).
// Text is therefore placed at its world point moved, as little as needed, to where
// every glyph lies inside the picture: a line of n glyphs covers 9 n pixels from its
// raster position rightwards, and from 4 pixels below its baseline (descenders) to 11
// above it (the tallest glyphs).
constexpr int kGlyphWidth = 9;
constexpr int kGlyphBelow = 4;
constexpr int kGlyphAbove = 11;

struct WorldPoint {
  float x = 0, y = 0;
};
// Where to put the raster position for `characters` glyphs meant for world point (x,
// y), in a picture (viewport) of width x height pixels. Text wider or taller than the
// picture keeps its left edge, or its baseline, at the picture's edge.
WorldPoint placeInside(float x, float y, std::size_t characters, int width, int height);

// Sets the raster position for `characters` glyphs meant for world point (x, y), moved
// inside the current viewport (placeInside). The raster colour is the current colour.
void placeBitmapText(float x, float y, std::size_t characters);

// placeBitmapText(x, y, text's length), then drawBitmapText(text).
void drawBitmapTextInside(float x, float y, const std::string& text);

// The same with the text's middle at world x.
void drawBitmapTextCentred(float x, float y, const std::string& text);

}  // namespace inkfly
