#pragma once

#include <SDL.h>

namespace inkfly {

// A firefly's steering: a velocity in world units per second, +x right, +y up.
struct Steering {
  float x = 0.0f;
  float y = 0.0f;
};

// Turns what a player does (keyboard, joystick, mouse, or a replay file) into one
// steering velocity per game step. Scenes never know which kind steers them.
class Controller {
 public:
  // The owning scene deletes its controllers with itself.
  virtual ~Controller() = default;

  // The velocity fixed by the latest poll() ((0, 0) before the first). Read by the
  // scene right after poll(), every step.
  virtual Steering velocity() = 0;

  // Called by the scene once per step, before velocity(): recomputes or latches the
  // velocity for this step.
  virtual void poll() = 0;

  // Offered each SDL event by the scene (through the frame loop); returns true when
  // the controller consumed it.
  virtual bool handleEvent(const SDL_Event& event) = 0;
};

}  // namespace inkfly
