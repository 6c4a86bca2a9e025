#pragma once

namespace inkfly {

class TextFlow;

// Program-wide state that any part of the game may read.

// Size in pixels of the video mode that setVideoMode() sets; the Options menu
// replaces them with a mode chosen from SDL's list.
extern int screenWidth;
extern int screenHeight;

// Stop flag of the frame loop: a scene raises it to end itself, and the loop raises
// it on an Escape key press that the scene did not consume.
extern bool quitRequested;

// Set by the quit event (SDL_QUIT: a signal, or the window closed): the scene that is
// running ends as Escape would end it, every menu loop ends, nested ones too, and the
// program shuts down in its normal order. Never cleared.
extern bool shutdownRequested;

// The menus' text flow and font; created at start-up and owned by the entry point.
extern TextFlow* textFlow;

}  // namespace inkfly
