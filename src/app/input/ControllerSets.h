#pragma once

#include <memory>

#include "app/input/InputController.h"

namespace inkfly {

// The controllers the game-start actions hand to their scenes.

// One player steers with everything at once: the letter keys, the arrow keys, the
// joystick and the mouse, in that order.
std::unique_ptr<InputController> makeOnePlayerController();

// Two players split the inputs: red (player 1) has the letter keys and the joystick,
// blue (player 2) the arrow keys and the mouse.
struct TwoPlayerControllers {
  std::unique_ptr<InputController> red;
  std::unique_ptr<InputController> blue;
};
TwoPlayerControllers makeTwoPlayerControllers();

}  // namespace inkfly
