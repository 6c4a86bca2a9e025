#pragma once

// The system's requests to end the game: SIGINT (Ctrl-C in a terminal), SIGTERM (a
// logout, a shutdown, kill) and SIGHUP (the terminal closed). Each arrives as the quit
// event, SDL_QUIT, which the frame loop and the menus answer as Escape ends a scene
// and then by leaving every loop, so that the program shuts down in its normal order
// and exits with status 0: a live game that is over keeps its saved result and
// replay, one that is not leaves nothing behind, as when it is left with Escape.

namespace inkfly {

// Installs the handlers of the three signals. A handler only notes that its signal
// came (all a handler may safely do); postQuitOnSignal() turns that into the event.
// Each handler is reset as it runs, so that a second signal of the same kind ends a
// game that no longer responds at once, as if it were not handled at all. Installed
// before SDL starts, which then leaves SIGINT and SIGTERM to them.
void catchQuitSignals();

// Pushes SDL_QUIT onto the event queue when a quit signal has come since the last
// call. The frame loop and the menu loop call it before they poll.
void postQuitOnSignal();

}  // namespace inkfly
