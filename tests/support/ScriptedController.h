#pragma once

// A controller for tests: its steering comes from a script, and it notes what happens
// to it in a shared log.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/base/Controller.h"

namespace inkfly::test {

class ScriptedController : public Controller {
 public:
  // The steering for the n-th poll (n from 1).
  using Script = std::function<Steering(int poll)>;

  explicit ScriptedController(Script script = {}, std::string name = "",
                              std::vector<std::string>* log = nullptr)
      : script_(std::move(script)), name_(std::move(name)), log_(log) {}
  ~ScriptedController() override { note("delete"); }

  Steering velocity() override {
    note("velocity");
    return current_;
  }
  void poll() override {
    ++polls_;
    note("poll");
    if (script_) current_ = script_(polls_);
  }

 private:
  void note(const std::string& what) {
    if (log_ != nullptr) log_->push_back(name_ + " " + what);
  }

  Script script_;
  std::string name_;
  std::vector<std::string>* log_;  // not owned: the test's
  int polls_ = 0;
  Steering current_;
};

}  // namespace inkfly::test
