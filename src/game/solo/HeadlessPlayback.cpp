#include "game/solo/HeadlessPlayback.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "game/base/LittleEndian.h"
#include "game/base/RegularFile.h"
#include "game/replay/ReplayPlayer.h"
#include "game/solo/SoloMode.h"
#include "game/solo/StateHash.h"

namespace inkfly {

namespace {

struct Header {
  std::uint32_t seed = 0;
  std::int32_t recordCount = 0;
  std::int64_t recordsInFile = 0;  // records whose bytes the file holds, a cut last one too
};

constexpr std::int64_t kHeaderBytes = 8;
constexpr std::int64_t kRecordBytes = 8;

// Reads the header of `path`, or says why it cannot: the player itself would treat
// every one of these cases as a silent seed-0 game. Opened as the player opens it,
// without blocking, so that a FIFO is refused rather than waited on.
std::optional<Header> readHeader(const std::string& path, std::string& error) {
  RegularFile file = RegularFile::openForReading(path);
  if (!file.isOpen()) {
    std::error_code code;
    if (file.missing()) {
      error = path + ": no such replay file";
    } else if (std::filesystem::is_directory(path, code)) {
      error = path + ": is a directory, not a replay file";
    } else {
      error = path + ": cannot be read (" + file.error() + ")";
    }
    return std::nullopt;
  }
  std::uint8_t bytes[kHeaderBytes];
  std::int64_t got = 0;
  while (got < kHeaderBytes) {
    const ssize_t n = ::read(file.fd(), bytes + got, static_cast<std::size_t>(kHeaderBytes - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  if (got < kHeaderBytes) {
    error = path + ": too short for a replay file (under the 8 bytes of its header)";
    return std::nullopt;
  }
  Header header;
  header.seed = decodeUint32(bytes);
  header.recordCount = decodeInt32(bytes + 4);
  header.recordsInFile = (file.size() - kHeaderBytes + kRecordBytes - 1) / kRecordBytes;
  return header;
}

}  // namespace

PlaybackOutcome playBackHeadless(const std::string& path, std::int64_t maxTicks,
                                 const TickObserver& observe) {
  PlaybackOutcome outcome;
  const std::optional<Header> header = readHeader(path, outcome.error);
  if (!header) return outcome;

  SoloMode scene(std::make_unique<ReplayPlayer>(path));
  // The player plays a damaged header's negative count as no records at all. A count
  // beyond the records in the file is used up once the file's records are: from then on
  // the steering can no longer change (the player keeps the last one), so the game is
  // as good as over once it is over, rather than after the count's billions of ticks.
  const std::int64_t counted = header->recordCount < 0 ? 0 : header->recordCount;
  const std::int64_t records = std::min(counted, header->recordsInFile);
  const auto recordsUsedUp = [records](std::int64_t tick) { return tick >= records; };

  std::int64_t tick = 0;
  while (tick < maxTicks && !(recordsUsedUp(tick) && scene.isOver())) {
    scene.update();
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
