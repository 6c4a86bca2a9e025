#pragma once

#include <cstddef>
#include <vector>

#include "game/base/Controller.h"

namespace inkfly::test {

// Yields a fixed list of steerings, one per poll, then (0, 0), and notes its own
// deletion.
class SteeringListController : public Controller {
 public:
  explicit SteeringListController(std::vector<Steering> script, bool* deleted = nullptr)
      : script_(std::move(script)), deleted_(deleted) {}
  ~SteeringListController() override {
    if (deleted_) *deleted_ = true;
  }
  Steering velocity() override { return current_; }
  void poll() override { current_ = next_ < script_.size() ? script_[next_++] : Steering{}; }

 private:
  std::vector<Steering> script_;
  std::size_t next_ = 0;
  Steering current_;
  bool* deleted_;  // not owned: the test's flag
};

}  // namespace inkfly::test
