#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "input/Controller.h"

namespace inkfly {

// Sits between a live one-player game and the player's real controller: each step it
// polls the real controller, hands its steering on unchanged and appends it to the
// replay file (layout in replay/ReplayFile.h). If the file cannot be opened (no
// "scores" directory, say) it still passes the steering through and counts steps,
// silently writing nothing.
class ReplayRecorder : public Controller {
 public:
  // Creates (or truncates) `name` and writes the header with a step count of 0; the
  // one-player game builds it right after srand(seed).
  ReplayRecorder(std::uint32_t seed, const std::string& name, std::unique_ptr<Controller> inner);

  // Writes the step count into the header, closes the file, then deletes the inner
  // controller. A game that ends without this leaves a count of 0 in the file.
  ~ReplayRecorder() override;

  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  Steering velocity() override;
  void poll() override;
  // Events reach the real controller untouched and are not recorded.
  bool handleEvent(const SDL_Event& event) override;

  // The steps polled so far, whether or not a file is being written.
  std::int32_t tickCount() const { return tickCount_; }

 private:
  std::unique_ptr<Controller> inner_;
  std::int32_t tickCount_ = 0;
  SDL_RWops* stream_ = nullptr;  // owned; null when the file could not be opened
  Steering current_;
};

}  // namespace inkfly
