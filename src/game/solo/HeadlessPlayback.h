#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/solo/GameStats.h"

namespace inkfly {

class SoloMode;

// What a recorded game came to when played back without a window.
struct PlaybackResult {
  std::uint32_t seed = 0;             // from the file's header
  std::int64_t ticks = 0;             // updates run
  std::int32_t scoreAtGameOver = -1;  // -1: the game was not over when the run stopped
  std::uint64_t hash = 0;             // hashState() of the state after the last tick
  GameStats stats;                    // what happened, over the whole playback
};

// A result, or the reason the file could not be played.
struct PlaybackOutcome {
  std::optional<PlaybackResult> result;
  std::string error;  // set exactly when there is no result
};

// Called after every tick of a headless playback, `tick` counting from 1.
using TickObserver = std::function<void(std::int64_t tick, const SoloMode& scene)>;

// Where a run stops if the game never ends: two hours of game time.
constexpr std::int64_t kDefaultMaxTicks = 216000;

// Plays the replay file `path` as the high-score screen would, but without a window:
// the game is built on a ReplayPlayer and each tick is one update(), which makes every
// draw of the generator that a shown frame makes.
// The run stops once the recorded ticks (the header's count, as the player counts
// them, but no more than the records the file holds) have all been played and the game
// is over, or after `maxTicks` ticks.
//
// A file that is missing, unreadable, not a regular file or shorter than the 8-byte
// header is refused with a message naming it; the game itself would play such a file
// as an unsteered game of seed 0, which is never what a caller of this function means.
PlaybackOutcome playBackHeadless(const std::string& path, std::int64_t maxTicks,
                                 const TickObserver& observe = {});

}  // namespace inkfly
