#pragma once

#include <SDL.h>

namespace inkfly {

// Keeps a loop to a steady number of frames a second by sleeping out what is left of
// each frame. The menus show one text-flow step per frame and ask for buffer swaps that
// wait for the display; where a swap does not wait (Mesa's software renderer, some
// drivers with the wait switched off) the menu loop would otherwise run as fast as the
// processor allows and keep a core busy for a picture that moves no better for it.
class FramePacer {
 public:
  using Clock = Uint32 (*)();      // milliseconds, as SDL_GetTicks counts them
  using Sleep = void (*)(Uint32);  // as SDL_Delay sleeps

  explicit FramePacer(int framesPerSecond, Clock clock = SDL_GetTicks, Sleep sleep = SDL_Delay)
      : period_(1000.0 / framesPerSecond), clock_(clock), sleep_(sleep) {}

  // Called once per frame, after the swap: sleeps until one period after the previous
  // frame's due time. A frame that came too late by more than a period (a slow machine,
  // a scene run from the menu in between) is not caught up on: the next period starts
  // now.
  void rest();

 private:
  double period_;     // milliseconds
  double due_ = 0.0;  // when the frame that is ending was due, on the clock
  Clock clock_;
  Sleep sleep_;
};

}  // namespace inkfly
