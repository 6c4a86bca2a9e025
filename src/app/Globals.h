#pragma once

#include <string>

namespace inkfly {

class TextFlow;

// Program-wide state that any part of the game may read.

// Size in pixels of the video mode that setVideoMode() sets; the Options menu
// replaces them with a mode chosen from SDL's list.
extern int screenWidth;
extern int screenHeight;

// Whether setVideoMode() fills the screen (true) or opens a window of the mode's size.
// From the settings file, the command line (--window, --fullscreen) and the Options menu.
extern bool fullScreen;

// Where the settings are kept (app/SettingsFile.h): "settings" in the working directory
// (a run from the repository), or the file the launcher names with --settings (the
// player's $XDG_CONFIG_HOME/inkfly/settings).
extern std::string settingsPath;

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
