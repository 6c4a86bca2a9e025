/*
 * Builds the composites through which several devices steer one firefly. The order of the append
 * calls is the order in which children are polled and offered events, so an earlier device can
 * consume an event before a later one sees it.
 */
#include "app/input/ControllerSets.h"

#include "app/input/CompositeController.h"
#include "app/input/JoystickController.h"
#include "app/input/KeyboardController.h"
#include "app/input/MouseController.h"

namespace inkfly {

std::unique_ptr<InputController> makeOnePlayerController() {
  auto all = std::make_unique<CompositeController>();
  all->append(std::make_unique<KeyboardController>(kLetterKeys));
  all->append(std::make_unique<KeyboardController>(kArrowKeys));
  all->append(std::make_unique<JoystickController>());
  all->append(std::make_unique<MouseController>());
  return all;
}

TwoPlayerControllers makeTwoPlayerControllers() {
  auto red = std::make_unique<CompositeController>();
  red->append(std::make_unique<KeyboardController>(kLetterKeys));
  red->append(std::make_unique<JoystickController>());
  auto blue = std::make_unique<CompositeController>();
  blue->append(std::make_unique<KeyboardController>(kArrowKeys));
  blue->append(std::make_unique<MouseController>());
  // The moves are required: inside braces a local unique_ptr is not moved implicitly, and it
  // cannot be copied.
  return {std::move(red), std::move(blue)};
}

}  // namespace inkfly
