#pragma once

#include "app/input/InputController.h"

namespace inkfly {

// Steers with mouse motion used as a velocity stick: each motion adds to the steering
// for good (10 pixels to the right add 1 to x) until the mouse is moved back; nothing
// decays it. poll() latches it for the next step.
class MouseController : public InputController {
 public:
  Steering velocity() override;
  void poll() override;
  // Consumes every mouse motion, nothing else.
  bool handleEvent(const SDL_Event& event) override;

 private:
  Steering pending_;  // written by events, kept within kSteeringLimit
  Steering current_;  // latched from pending_ by poll()
};

}  // namespace inkfly
