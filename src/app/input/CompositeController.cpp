/*
 * Lets several controllers act as one: poll() refreshes the children and stores their limited sum,
 * which velocity() returns until the next poll().
 */
#include "app/input/CompositeController.h"

#include "game/base/SteeringLimit.h"

namespace inkfly {

// Popped one by one because std::list's own destructor promises no order of deletion.
CompositeController::~CompositeController() {
  while (!children_.empty()) children_.pop_front();
}

void CompositeController::append(std::unique_ptr<InputController> child) {
  children_.push_back(std::move(child));
}

Steering CompositeController::velocity() { return sum_; }

void CompositeController::poll() {
  Steering sum;
  for (const auto& child : children_) {
    child->poll();
    const Steering v = child->velocity();
    sum.x += v.x;
    sum.y += v.y;
  }
  // Limited only after the whole sum, so opposite pushes cancel first.
  sum_ = limitSteering(sum);
}

bool CompositeController::handleEvent(const SDL_Event& event) {
  for (const auto& child : children_) {
    if (child->handleEvent(event)) return true;
  }
  return false;
}

}  // namespace inkfly
