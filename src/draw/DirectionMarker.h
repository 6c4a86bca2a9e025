#pragma once

#include <SDL.h>

#include <string>

namespace inkfly {

// Which way a menu's list goes on from its current entry. The menus append a
// two-character marker to the entry's label (a space and "!", "@" or "#"); the text
// flow keeps those characters in its line, so that the line is rasterised, sized and
// stretched exactly as before, but draws the marker's glyph as an arrow: the font's
// punctuation says nothing about a direction to a player.
enum class ListDirection {
  kNone,       // a single entry: the marker is two spaces
  kUp,         // entries before the current one only: " @"
  kDown,       // entries after it only: " !"
  kUpAndDown,  // entries on both sides: " #"
};

// The marker of an entry that has entries before it and/or after it.
const char* directionMarker(bool before, bool after);

// The direction that a line's last two characters mark; kNone when they are no marker.
ListDirection markedDirection(const std::string& line);

// Whether the arrow of `direction` covers the point (u, v) of its box: u across, from
// -1 (left edge) to 1 (right edge); v down, from 0 (top) to 1 (bottom). Up is a
// triangular head at the top on a stem, down the same turned over, up-and-down a stem
// with a head at each end.
bool arrowCovers(ListDirection direction, float u, float v);

// Replaces the marker glyph at the end of a rasterised line by its arrow, in the lit
// value the line's letters have. `surface` is the 8-bit rasterisation of a whole line
// (0 is the background); the marker's glyph starts at column `glyphLeft` (everything
// from there to the right edge is cleared) and the arrow is centred between
// `labelRight` (where the label's last letter ends, before the marker's space) and the
// right edge. The arrow stands on `baseline` (a pixel row) and is `height` pixels tall,
// the height of the font's capitals, and about six tenths of that wide.
void drawMarkerArrow(SDL_Surface& surface, ListDirection direction, int labelRight, int glyphLeft,
                     int baseline, int height);

}  // namespace inkfly
