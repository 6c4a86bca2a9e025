#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/base/Controller.h"

namespace inkfly {

// Steers a watched game from a replay file (layout in game/replay/ReplayFile.h) instead of
// from the player: the (i + 1)-th poll yields record i, the step it was recorded in.
// The poll after the last record closes the file, and from then on the steering is
// (0, 0) for good. No input reaches it. A record that no controller could have made
// (a NaN, an infinity, or a component beyond twice the steering limit: only a damaged
// file holds one) steers as (0, 0).
class ReplayPlayer : public Controller {
 public:
  // Opens the replay file `name` and reads its header. A file that cannot be opened
  // gives seed 0 and no steering at all; so does anything under the name that is not a
  // regular file (a FIFO, a directory), which is refused with a message.
  explicit ReplayPlayer(const std::string& name);

  // Plays from an already opened stream, which the player then owns and closes (null
  // behaves as a missing file). The fuzz target reads replays from memory this way.
  explicit ReplayPlayer(std::FILE* stream);

  // Closes the file if the game was left before its records ran out.
  ~ReplayPlayer() override;

  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // The seed read from the header; the playback scene seeds the generator with it.
  std::uint32_t seed() const { return seed_; }

  Steering velocity() override;
  void poll() override;
  // Whether the file is still open (records left, or the closing poll not yet made).
  bool isOpen() const { return stream_ != nullptr; }

 private:
  std::FILE* stream_ = nullptr;  // owned; null when not opened or already exhausted
  std::int32_t remainingRecords_ = 0;
  std::uint32_t seed_ = 0;
  Steering current_;
};

}  // namespace inkfly
