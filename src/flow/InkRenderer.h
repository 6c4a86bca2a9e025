#pragma once

namespace inkfly {

struct ScalarGrid;

// Colour-cycling state shared by every screen that shows ink: each drawInk call,
// from the menus or a game, advances the same phase once.
extern float inkPhase;
extern float negativeInkColour[3];  // one unit of shading for negative (blue side) ink
extern float positiveInkColour[3];  // the same for positive (red side) ink

// Recomputes the two colours from inkPhase and advances the phase (faster while the
// colours look alike). Split from drawInk so the colour cycle runs without GL.
void advanceInkColours();

// Draws the grid as (nx-1) x (ny-1) smoothly shaded quads, vertex (i, j) coloured by
// cell (i, j), then darkens the 20-unit border frame by a quarter. Calls
// advanceInkColours() first.
void drawInk(const ScalarGrid& grid, int nx, int ny);

// Darkens the 20-unit border frame around the play area by a quarter: blends black
// at alpha 0.25 over it and leaves blending off with the blend function
// (source alpha, one minus source alpha) set.
void drawInkBorder();

// Sets the current GL colour for one ink value: value * 20 times the colour of its
// sign (0.05 is full strength before clamping; 0 is black).
void inkColour(float value, float alpha);

// Sets the phase uniformly in [-10000, 10000] with one draw of the game's generator.
void randomiseInkPhase();

}  // namespace inkfly
