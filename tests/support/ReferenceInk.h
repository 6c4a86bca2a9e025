#pragma once

// The ink drawn the plainest way: every quad of the grid in immediate mode, each of its
// four vertices coloured by inkColour() of its own cell, so each value's colour is
// worked out four times. This is the picture the game's drawInk must keep (the
// screenshot test compares the two) and the baseline of the frame benchmark.

namespace inkfly {
struct ScalarGrid;
}

namespace inkfly::test {

// Everything drawInk does, by the plain route: the colour cycle advances once, the
// (nx - 1) x (ny - 1) quads are drawn unblended, then the border frame.
void drawInkImmediate(const ScalarGrid& grid, int nx, int ny);

}  // namespace inkfly::test
