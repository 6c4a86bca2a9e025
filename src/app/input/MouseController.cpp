#include "app/input/MouseController.h"

#include "game/base/SteeringLimit.h"

namespace inkfly {

namespace {
constexpr float kPixelsToSteering = 0.1f;
}

Steering MouseController::velocity() { return current_; }

void MouseController::poll() { current_ = pending_; }

bool MouseController::handleEvent(const SDL_Event& event) {
  if (event.type != SDL_MOUSEMOTION) return false;
  pending_.x += event.motion.xrel * kPixelsToSteering;
  // Screen y grows downwards, world y upwards: moving the mouse up steers up.
  pending_.y += -event.motion.yrel * kPixelsToSteering;
  pending_ = limitSteering(pending_);
  return true;
}

}  // namespace inkfly
