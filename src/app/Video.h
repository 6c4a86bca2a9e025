#pragma once

namespace inkfly {

// Sets the full-screen OpenGL mode screenWidth x screenHeight and the fixed world
// projection: x from 0 (left) to 300 (right), y from 0 (bottom) to 225 (top), whatever
// the mode. Texturing is enabled for the whole run. After each change the drawing's
// OpenGL objects are made again (draw/GraphicsContext.h). On failure prints
// "Failed to set video mode: " and SDL's error on standard error and exits with 1.
void setVideoMode();

// Start-up up to the text flow: SDL itself, the video mode, the first joystick that
// opens, and the hidden cursor.
void initialisePlatform();

}  // namespace inkfly
