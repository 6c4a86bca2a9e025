#pragma once

#include <SDL.h>

namespace inkfly {

// Keeps a loop to a steady number of frames a second by sleeping out what is left of
// each frame. The menus show one text-flow step per frame and ask for buffer swaps that
// wait for the display; where a swap does not wait (Mesa's software renderer, some
// drivers with the wait switched off) the menu loop would otherwise run as fast as the
// processor allows and keep a core busy for a picture that moves no better for it.
//
// A pacer may also hold the loop to a share of one processor core: where a frame's work
// (the game's own and, with a software renderer, the drawing threads') takes more than
// that share of a frame, the frame is stretched until it does not. With Mesa's software
// renderer a 1024 x 768 menu frame costs about 11 ms of processor time, two thirds of a
// 60 Hz frame (a third of it is the pass in which SDL scales the mode to the screen):
// held to under half a core, the menu then runs at about 40 frames a second instead.
class FramePacer {
 public:
  using Clock = Uint32 (*)();      // milliseconds, as SDL_GetTicks counts them
  using Sleep = void (*)(Uint32);  // as SDL_Delay sleeps
  using Work = double (*)();       // the process's processor time so far, in milliseconds

  // `coreShare`: the largest share of one core the loop may take (0: no limit).
  FramePacer(int framesPerSecond, double coreShare, Clock clock = SDL_GetTicks,
             Sleep sleep = SDL_Delay, Work work = processTime)
      : period_(1000.0 / framesPerSecond),
        coreShare_(coreShare),
        clock_(clock),
        sleep_(sleep),
        work_(work) {}

  // Called once per frame, after the swap: sleeps until one frame after the previous
  // frame's due time, the frame as long as the processor time it took allows. A frame
  // that came too late by more than that (a slow machine, a scene run from the menu in
  // between) is not caught up on: the next frame starts now.
  void rest();

  // The processor time this process has used, all its threads, in milliseconds.
  static double processTime();

 private:
  double period_;         // milliseconds
  double coreShare_;      // 0: no limit
  double due_ = 0.0;      // when the frame that is ending was due, on the clock
  double worked_ = -1.0;  // processor time at the previous call; -1 before the first
  Clock clock_;
  Sleep sleep_;
  Work work_;
};

}  // namespace inkfly
