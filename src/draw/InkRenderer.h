#pragma once

namespace inkfly {

struct ScalarGrid;

// Colour-cycling state shared by every screen that shows ink: each drawInk call,
// from the menus or a game, advances the same phase once. A one-player game sets the
// phase as it is first shown (SoloMode::startingInkPhase).
extern float inkPhase;
extern float negativeInkColour[3];  // one unit of shading for negative (blue side) ink
extern float positiveInkColour[3];  // the same for positive (red side) ink

// Recomputes the two colours from inkPhase and advances the phase (faster while the
// colours look alike). Split from drawInk so the colour cycle runs without GL.
void advanceInkColours();

// Draws the grid smoothly shaded over the world rectangle (0, 0)-(nx-1, ny-1), the
// colour of cell (i, j) at the world point (i, j), then darkens the 20-unit border
// frame by a quarter. Calls advanceInkColours() first. Each cell's colour is worked
// out once per frame and the grid is drawn as one linearly filtered texture.
void drawInk(const ScalarGrid& grid, int nx, int ny);

// Darkens the 20-unit border frame around the play area by a quarter: blends black
// at alpha 0.25 over it and leaves blending off with the blend function
// (source alpha, one minus source alpha) set.
void drawInkBorder();

// Sets the current GL colour for one ink value: value * 20 times the colour of its
// sign (0.05 is full strength before clamping; 0 is black).
void inkColour(float value, float alpha);

}  // namespace inkfly
