#pragma once

// Test entries and input for menu tests.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/menu/MenuItem.h"

namespace inkfly::test {

// An entry that writes what happens to it into a shared log ("A: activate",
// "A: label", "A: deleted") and can run a script each time its label is asked, that
// is once per frame while it is current.
class ProbeItem : public MenuItem {
 public:
  ProbeItem(std::string caption, bool positive, std::vector<std::string>* log)
      : MenuItem(std::move(caption)), positive_(positive), log_(log) {}
  ~ProbeItem() override { log_->push_back(caption + ": deleted"); }

  void activate(Menu& menu) override {
    log_->push_back(caption + ": activate");
    if (onActivate) onActivate(menu);
  }
  void left(Menu&) override { log_->push_back(caption + ": left"); }
  void right(Menu&) override { log_->push_back(caption + ": right"); }
  bool positiveInk() const override { return positive_; }
  std::string label() const override {
    log_->push_back(caption + ": label");
    ++labels_;
    if (onLabel) onLabel(labels_);
    return caption;
  }

  std::function<void(Menu&)> onActivate;
  std::function<void(int labelsSoFar)> onLabel;

 private:
  bool positive_;
  std::vector<std::string>* log_;  // not owned: the test's log outlives the menu
  mutable int labels_ = 0;
};

inline void pushEvent(SDL_Event event) { SDL_PushEvent(&event); }

inline SDL_Event keyEvent(SDLKey key, Uint8 type = SDL_KEYDOWN) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  return event;
}

inline void pushKey(SDLKey key) { pushEvent(keyEvent(key)); }

inline void drainEvents() {
  SDL_Event stale;
  while (SDL_PollEvent(&stale)) {
  }
}

// Runs a test in the repository root, where the menu font is installed.
class InRepositoryRoot {
 public:
  InRepositoryRoot() : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(INKFLY_SOURCE_DIR);
  }
  ~InRepositoryRoot() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

}  // namespace inkfly::test
