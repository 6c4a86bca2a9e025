#include "game/replay/ReplayPlayer.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>

#include "game/base/LittleEndian.h"
#include "game/base/RegularFile.h"
#include "game/base/SteeringLimit.h"

namespace inkfly {

namespace {

// The replay file `name` as a stream, or null. Only a regular file is read: a FIFO
// under the name would block the game forever in open(), so anything but a regular
// file is refused with a message, and so is a file that exists but cannot be read. A
// missing file is no news: the player then steers nothing, as it always has.
std::FILE* openReplay(const std::string& name) {
  RegularFile file = RegularFile::openForReading(name);
  if (!file.isOpen()) {
    if (!file.missing()) reportFileFailure("read", name, file.error());
    return nullptr;
  }
  const int fd = file.release();
  std::FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) {
    ::close(fd);
    return nullptr;
  }
  return stream;
}

// No controller yields more than the steering limit, so a record holding a NaN, an
// infinity or a huge number cannot come from a game. Fed to the flow, such a steering
// turns the field to NaN or stalls it (a black field, a climbing score, a game that
// never ends), so it steers as a damaged record should: not at all. Twice the limit
// leaves room for the rounding of limitSteering(); every recorded game lies within it
// and plays exactly as before.
constexpr float kLargestRecordedSteering = 2.0f * kSteeringLimit;

bool isRecordable(float component) {
  return std::isfinite(component) && std::fabs(component) <= kLargestRecordedSteering;
}

Steering recordableOrStill(Steering steering) {
  if (isRecordable(steering.x) && isRecordable(steering.y)) return steering;
  return Steering{};
}

}  // namespace

ReplayPlayer::ReplayPlayer(const std::string& name) : ReplayPlayer(openReplay(name)) {}

ReplayPlayer::ReplayPlayer(std::FILE* stream) : stream_(stream) {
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
  if (stream_) std::fclose(stream_);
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
    current_ = recordableOrStill(current_);
    return;
  }
  std::fclose(stream_);
  stream_ = nullptr;
  current_ = Steering{};
}

}  // namespace inkfly
