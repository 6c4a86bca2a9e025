#pragma once

#include <SDL.h>

#include "game/base/Controller.h"

namespace inkfly {

// A controller driven by the player: besides its steering each step it takes the
// window's events, which the running scene offers it (through the frame loop).
class InputController : public Controller {
 public:
  // Returns true when the controller consumed the event.
  virtual bool handleEvent(const SDL_Event& event) = 0;
};

}  // namespace inkfly
