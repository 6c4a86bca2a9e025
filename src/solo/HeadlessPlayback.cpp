/*
 * Plays a replay file through a SoloMode and returns either a result or an error text.
 * readHeader() checks the file first and supplies the record count; a ReplayPlayer then opens the
 * same path afresh and steers the scene, one update per tick, until the records are used up and
 * the game is over, or maxTicks is reached.
 */
#include "solo/HeadlessPlayback.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "render/Texture.h"
#include "replay/LittleEndian.h"
#include "replay/ReplayPlayer.h"
#include "solo/SoloMode.h"
#include "solo/StateHash.h"

namespace inkfly {

namespace {

struct Header {
  std::uint32_t seed = 0;
  std::int32_t recordCount = 0;
};

// Reads the header of `path`, or says why it cannot: the player itself would treat
// every one of these cases as a silent seed-0 game.
std::optional<Header> readHeader(const std::string& path, std::string& error) {
  std::error_code code;
  const auto status = std::filesystem::status(path, code);
  if (!std::filesystem::exists(status)) {
    error = path + ": no such replay file";
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    error = path + ": is a directory, not a replay file";
    return std::nullopt;
  }
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (stream == nullptr) {
    error = path + ": cannot be read (" + SDL_GetError() + ")";
    return std::nullopt;
  }
  Header header;
  std::uint32_t count = 0;
  // The && stops at the first short read, so a 6-byte file yields a seed but no count and is
  // refused.
  const bool complete = readUint32(stream, header.seed) && readUint32(stream, count);
  SDL_RWclose(stream);
  if (!complete) {
    error = path + ": too short for a replay file (under the 8 bytes of its header)";
    return std::nullopt;
  }
  header.recordCount = static_cast<std::int32_t>(count);
  return header;
}

}  // namespace

PlaybackOutcome playBackHeadless(const std::string& path, std::int64_t maxTicks,
                                 const TickObserver& observe) {
  PlaybackOutcome outcome;
  const std::optional<Header> header = readHeader(path, outcome.error);
  if (!header) return outcome;

  // Set before the scene is built, so its constructor already runs with the cache headless.
  TextureCache::setHeadless(true);
  SoloMode scene(std::make_unique<ReplayPlayer>(path));
  // The player plays a damaged header's negative count as no records at all.
  const std::int64_t records = header->recordCount < 0 ? 0 : header->recordCount;
  const auto recordsUsedUp = [records](std::int64_t tick) { return tick >= records; };

  std::int64_t tick = 0;
  // Stopping early takes both conditions: with 100 records and the game over at tick 80, updates
  // continue to tick 100; if it is still running then, they continue until it ends or maxTicks is
  // reached.
  while (tick < maxTicks && !(recordsUsedUp(tick) && scene.isOver())) {
    scene.update();
    scene.consumeDrawRandoms();
    ++tick;
    if (observe) observe(tick, scene);
  }

  PlaybackResult& result = outcome.result.emplace();
  result.seed = scene.seed;
  result.ticks = tick;
  result.scoreAtGameOver = scene.scoreAtGameOver;
  result.hash = hashState(scene);
  result.stats = scene.stats;
  return outcome;
}

}  // namespace inkfly
