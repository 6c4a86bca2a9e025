#pragma once

// A controller that plays a steering script: the vector for tick n is script(n),
// n counting polls from 0. For tests that step a scene without input devices.

#include <cmath>
#include <functional>
#include <utility>

#include "game/base/Controller.h"

namespace inkfly::test {

class SteeringScript : public Controller {
 public:
  using Script = std::function<Steering(int tick)>;

  explicit SteeringScript(Script script = [](int) { return Steering{}; })
      : script_(std::move(script)) {}

  Steering velocity() override { return current_; }
  void poll() override { current_ = script_(tick_++); }

 private:
  Script script_;
  int tick_ = 0;
  Steering current_{};
};

// Loops of full steering that sweep the field: the firefly crosses its own ink and
// meets the balls often enough to destroy some before one of them gets it. With seed 9
// the game lasts about 300 ticks and destroys two balls.
inline Steering sweepTheField(int tick) {
  return {53.333336f * std::cos(tick / 23.0f), 53.333336f * std::sin(tick / 17.0f)};
}

}  // namespace inkfly::test
