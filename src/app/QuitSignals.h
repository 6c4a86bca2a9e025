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

// Ignores the two signals that a failed write would otherwise end the game with, so
// that the write fails and says why instead: SIGXFSZ (a file-size limit, as `ulimit -f`
// or `prlimit --fsize` set it, reached by a save: the save then fails with "File too
// large" and its result is listed in red like any other that could not be saved) and
// SIGPIPE (standard output closed by whoever read it, as `inkfly | head` does: the
// "FPS:" lines are then lost, and nothing else).
void ignoreWriteSignals();

// Pushes SDL_QUIT onto the event queue when a quit signal has come since the last
// call. The frame loop and the menu loop call it before they poll.
void postQuitOnSignal();

}  // namespace inkfly
