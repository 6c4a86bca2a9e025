#pragma once

#include <bit>

#include "app/input/InputController.h"
#include "game/base/SteeringLimit.h"

namespace inkfly {

// Full deflection of an axis (-32768) steers at exactly the keyboard's strength: the
// scale is the float with bit pattern 0x3AD55556, which is kSteeringLimit / 32768.
inline constexpr float kJoystickScale = std::bit_cast<float>(0x3AD55556u);
static_assert(kJoystickScale == kSteeringLimit / 32768);
static_assert(kJoystickScale == 0.0016276042f);

// Steers with axes 0 and 1 of any opened joystick. Axis events may come at any time
// between two steps; poll() latches the latest position for the next step.
class JoystickController : public InputController {
 public:
  Steering velocity() override;
  void poll() override;
  // Consumes motion of axis 0 or 1; anything else (other axes, buttons) passes on.
  bool handleEvent(const SDL_Event& event) override;

 private:
  Steering pending_;  // written by events
  Steering current_;  // latched from pending_ by poll()
};

}  // namespace inkfly
