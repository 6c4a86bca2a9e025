#include "app/input/JoystickController.h"

namespace inkfly {

Steering JoystickController::velocity() { return current_; }

void JoystickController::poll() { current_ = pending_; }

bool JoystickController::handleEvent(const SDL_Event& event) {
  if (event.type != SDL_JOYAXISMOTION) return false;
  // Axis events of every opened joystick steer this controller: the index is not read.
  const int value = event.jaxis.value;
  switch (event.jaxis.axis) {
    case 0:
      pending_.x = value * kJoystickScale;
      return true;
    case 1:
      // Pushing the stick up reports negative values; the world's y grows upwards.
      pending_.y = -value * kJoystickScale;
      return true;
    default:
      return false;
  }
}

}  // namespace inkfly
