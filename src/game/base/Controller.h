#pragma once

namespace inkfly {

// A firefly's steering: a velocity in world units per second, +x right, +y up.
struct Steering {
  float x = 0.0f;
  float y = 0.0f;
};

// Turns what a player does (keyboard, joystick, mouse, or a replay file) into one
// steering velocity per game step. The games never know which kind steers them; the
// program's input controllers also take the window's events (app/input).
class Controller {
 public:
  // The owning game deletes its controllers with itself.
  virtual ~Controller() = default;

  // The velocity fixed by the latest poll() ((0, 0) before the first). Read by the
  // game right after poll(), every step.
  virtual Steering velocity() = 0;

  // Called by the game once per step, before velocity(): recomputes or latches the
  // velocity for this step.
  virtual void poll() = 0;
};

}  // namespace inkfly
