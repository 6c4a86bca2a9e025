#pragma once

namespace inkfly {

// The part of a width x height frame that the game draws in: the largest rectangle of
// the world's shape, 4:3, centred. The rest stays black, as bars at the sides of a wider
// frame and above and below a taller one, so that the playfield keeps its shape (balls
// stay round) in every mode.
struct PictureArea {
  int x = 0, y = 0;  // from the frame's bottom left corner, as glViewport takes it
  int width = 0, height = 0;
};
PictureArea pictureArea(int width, int height);

// The smallest picture the game's text fits in: a row of the score table is 70 glyphs
// of 9 pixels (draw/BitmapText.h). The options offer no mode with a smaller picture.
inline constexpr int kMinPictureWidth = 640;
inline constexpr int kMinPictureHeight = 480;

// The size of the window that shows a width x height mode on a desktopWidth x
// desktopHeight screen: the mode's own size when it fits, else the largest size of the
// same shape that does (a desktop of 0 x 0, not known, fits anything).
struct WindowSize {
  int width = 0, height = 0;
};
WindowSize windowSizeFor(int width, int height, int desktopWidth, int desktopHeight);

// Sets the OpenGL mode screenWidth x screenHeight, full screen or in a window as
// fullScreen says, and the fixed world projection: x from 0 (left) to 300 (right), y
// from 0 (bottom) to 225 (top), over the frame's picture area (pictureArea). Asks for
// buffer swaps that wait for the display (swap interval 1). Without a window manager
// it places the window itself (WindowPlacement.h). Texturing is enabled for the whole
// run. After each change the drawing's OpenGL objects are made again
// (draw/GraphicsContext.h). On failure prints "Failed to set video mode: " and SDL's
// error on standard error and exits with 1.
void setVideoMode();
// As setVideoMode, but a mode the display refuses returns false (SDL_GetError() says
// why) and the game goes on without a window.
bool trySetVideoMode();

// Keeps the video mode and fullScreen in the settings file (settingsPath) for the next
// run. A save that fails says why on standard error; the game goes on.
void saveVideoSettings();

// Start-up up to the text flow: SDL itself, the window's title and icon, the video
// mode (screenWidth x screenHeight, or 1024 x 768 when the display no longer offers
// or refuses that mode: a remembered mode from another screen), the first joystick that
// opens, and the hidden cursor.
void initialisePlatform();

}  // namespace inkfly
