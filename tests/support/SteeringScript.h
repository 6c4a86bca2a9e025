#pragma once

// A controller that plays a steering script: the vector for tick n is script(n),
// n counting polls from 0. For tests that step a scene without input devices.

#include <functional>
#include <utility>

#include "input/Controller.h"

namespace inkfly::test {

class SteeringScript : public Controller {
 public:
  using Script = std::function<Steering(int tick)>;

  explicit SteeringScript(Script script = [](int) { return Steering{}; })
      : script_(std::move(script)) {}

  Steering velocity() override { return current_; }
  void poll() override { current_ = script_(tick_++); }
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  Script script_;
  int tick_ = 0;
  Steering current_{};
};

}  // namespace inkfly::test
