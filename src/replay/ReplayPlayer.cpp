#include "replay/ReplayPlayer.h"

#include <bit>

#include "replay/LittleEndian.h"

namespace inkfly {

ReplayPlayer::ReplayPlayer(const std::string& name)
    : ReplayPlayer(SDL_RWFromFile(name.c_str(), "rb")) {}

ReplayPlayer::ReplayPlayer(SDL_RWops* stream) : stream_(stream) {
  if (!stream_) return;
  // A header cut short leaves the missing fields at 0.
  std::uint32_t count = 0;
  readUint32(stream_, seed_);
  readUint32(stream_, count);
  remainingRecords_ = static_cast<std::int32_t>(count);
  // The recorder never writes a negative count (that would take 2^31 steps, two years
  // of play); a damaged header's negative count plays as no records at all, so the
  // file closes on the first poll.
  if (remainingRecords_ < 0) remainingRecords_ = 0;
}

ReplayPlayer::~ReplayPlayer() {
  if (stream_) SDL_RWclose(stream_);
}

Steering ReplayPlayer::velocity() { return current_; }

void ReplayPlayer::poll() {
  if (!stream_) {
    current_ = Steering{};
    return;
  }
  if (remainingRecords_ != 0) {
    --remainingRecords_;
    // A count larger than the records present is not detected: for the missing
    // records (or the missing half of a cut one) the steering keeps its previous
    // value, so a cut file plays the same way on every build.
    std::uint32_t bits = 0;
    if (readUint32(stream_, bits)) current_.x = std::bit_cast<float>(bits);
    if (readUint32(stream_, bits)) current_.y = std::bit_cast<float>(bits);
    return;
  }
  SDL_RWclose(stream_);
  stream_ = nullptr;
  current_ = Steering{};
}

bool ReplayPlayer::handleEvent(const SDL_Event&) { return false; }

}  // namespace inkfly
