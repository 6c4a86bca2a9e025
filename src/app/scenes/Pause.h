#pragma once

#include <SDL.h>

#include <functional>

namespace inkfly {

// The pause of a game in play (a duel, a one-player game, a replay being watched). P
// pauses it, and so does the window losing the keyboard focus or being minimised: the
// player has gone elsewhere (a phone call, another window) and the game must not go on
// without them. While it is paused no step runs, so a one-player game records nothing
// and its replay is the same file as if there had been no pause. Any key, a mouse
// button or a joystick button resumes, P included; a modifier key alone (Shift, Ctrl,
// Alt, ...) does not, so that the Alt of an Alt-Tab back to the game is no wish to play
// on. Escape still leaves the game, paused or not.
class Pause {
 public:
  // Offered every event before the game's controllers see it; true when the pause took
  // it. While paused it takes every event but Escape, the quit event and focus changes,
  // so that nothing steers a game that stands still (mouse motion included).
  bool handleEvent(const SDL_Event& event);

  bool paused() const { return paused_; }

  // Draws the game's picture with `drawField` and, while paused, "Paused" over it. The
  // ink's colours, which move on with every picture, stay as they are while paused, so
  // that the whole field stands still.
  void draw(const std::function<void()>& drawField) const;

 private:
  bool paused_ = false;
};

}  // namespace inkfly
