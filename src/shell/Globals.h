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

// The menus' text flow and font; created at start-up and owned by the entry point.
extern TextFlow* textFlow;

}  // namespace inkfly
