#pragma once

// An input controller for tests and benchmarks that run the program's scenes without a
// player: its steering comes from any controller (a script, a list), and it takes no
// event.

#include <SDL.h>

#include <memory>
#include <utility>

#include "app/input/InputController.h"

namespace inkfly::test {

class ScriptedInput : public InputController {
 public:
  explicit ScriptedInput(std::unique_ptr<Controller> steering) : steering_(std::move(steering)) {}

  Steering velocity() override { return steering_->velocity(); }
  void poll() override { steering_->poll(); }
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  std::unique_ptr<Controller> steering_;
};

// The same, as the pointer a scene takes.
inline std::unique_ptr<InputController> scripted(std::unique_ptr<Controller> steering) {
  return std::make_unique<ScriptedInput>(std::move(steering));
}

}  // namespace inkfly::test
