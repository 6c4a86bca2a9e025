#pragma once

#include <list>
#include <memory>

#include "app/input/InputController.h"

namespace inkfly {

// Several controllers steering one firefly together: their velocities are summed
// and the sum is limited to kSteeringLimit, so two inputs pushing the same way steer
// no faster than one.
class CompositeController : public InputController {
 public:
  CompositeController() = default;
  // Deletes the children in the order they were appended.
  ~CompositeController() override;
  CompositeController(const CompositeController&) = delete;
  CompositeController& operator=(const CompositeController&) = delete;

  // Adds a child after those already there; the composite owns it from now on.
  void append(std::unique_ptr<InputController> child);

  Steering velocity() override;
  // Polls each child in order and sums their velocities.
  void poll() override;
  // Offers the event to the children in order, stopping at the first that consumes it.
  bool handleEvent(const SDL_Event& event) override;

 private:
  std::list<std::unique_ptr<InputController>> children_;
  Steering sum_;
};

}  // namespace inkfly
