/*
 * Passes a controller's steering on while recording it: the constructor writes the seed and a zero
 * count, each poll() appends one 8-byte record, and the destructor goes back to fill in the count.
 */
#include "replay/ReplayRecorder.h"

#include <utility>

#include "replay/LittleEndian.h"

namespace inkfly {

namespace {
// The step count sits right after the seed.
constexpr int kTickCountOffset = 4;
}  // namespace

ReplayRecorder::ReplayRecorder(std::uint32_t seed, const std::string& name,
                               std::unique_ptr<Controller> inner)
    : inner_(std::move(inner)), stream_(SDL_RWFromFile(name.c_str(), "wb")) {
  if (!stream_) return;
  writeUint32(stream_, seed);
  writeUint32(stream_, 0);  // patched with the real count when recording ends
}

ReplayRecorder::~ReplayRecorder() {
  if (stream_) {
    // After three steps the file holds 8 + 3 * 8 = 32 bytes; seeking to byte 4 replaces the count
    // alone.
    SDL_RWseek(stream_, kTickCountOffset, RW_SEEK_SET);
    writeUint32(stream_, static_cast<std::uint32_t>(tickCount_));
    SDL_RWclose(stream_);
  }
}

Steering ReplayRecorder::velocity() { return current_; }

void ReplayRecorder::poll() {
  // Polling comes first, so velocity() and the record both carry this step's steering.
  inner_->poll();
  current_ = inner_->velocity();
  ++tickCount_;
  if (!stream_) return;
  std::uint8_t record[8];
  encodeFloat(current_.x, record);
  encodeFloat(current_.y, record + 4);
  SDL_RWwrite(stream_, record, 1, 8);
}

bool ReplayRecorder::handleEvent(const SDL_Event& event) { return inner_->handleEvent(event); }

}  // namespace inkfly
