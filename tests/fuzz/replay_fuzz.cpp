// Plays arbitrary bytes as a replay file, read from memory. Beyond not crashing
// (ASan, UBSan), the player must yield each whole record of the file in turn (a record
// no controller could make as (0, 0), so never a NaN or an infinity), keep the
// previous steering where records are missing, and close with (0, 0) on the poll
// after its count runs out. Counts are bounded by how many polls are made here, so a
// count of 2^31 - 1 stays cheap.

#include <stdio.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/base/LittleEndian.h"
#include "game/base/SteeringLimit.h"
#include "game/replay/ReplayPlayer.h"

using namespace inkfly;

namespace {

bool sameBits(Steering a, Steering b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

// A record no controller could make (a NaN, an infinity, a component beyond twice the
// steering limit) plays as (0, 0); every other one as it is.
Steering asPlayed(Steering recorded) {
  const auto recordable = [](float c) {
    return std::isfinite(c) && std::fabs(c) <= 2.0f * kSteeringLimit;
  };
  return recordable(recorded.x) && recordable(recorded.y) ? recorded : Steering{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // fmemopen reads the bytes where they are (it never writes in "rb"); an empty input
  // plays as the empty file it is, or, where fmemopen refuses a size of 0, as a missing
  // one: the same game of seed 0 with no records.
  std::FILE* stream = size == 0 ? nullptr : fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  ReplayPlayer player(stream);

  // What the header says, read independently of the player.
  std::uint32_t seed = size >= 4 ? decodeUint32(data) : 0;
  std::int32_t count = size >= 8 ? decodeInt32(data + 4) : 0;
  if (count < 0) count = 0;
  std::size_t wholeRecords = size >= 8 ? (size - 8) / 8 : 0;
  if (player.seed() != seed) std::abort();

  const std::int64_t kPollLimit = static_cast<std::int64_t>(wholeRecords) + 64;
  std::int64_t polls = std::min<std::int64_t>(count, kPollLimit);
  Steering previous;
  for (std::int64_t i = 0; i < polls; ++i) {
    player.poll();
    Steering now = player.velocity();
    std::size_t index = static_cast<std::size_t>(i);
    if (index < wholeRecords) {
      const std::uint8_t* record = data + 8 + 8 * index;
      if (!sameBits(now, asPlayed({decodeFloat(record), decodeFloat(record + 4)}))) std::abort();
    } else {
      // A record cut after its x changes x only; past the data nothing changes.
      Steering expected = previous;
      std::size_t left = size >= 8 ? size - 8 - 8 * wholeRecords : 0;
      if (index == wholeRecords && left >= 4) expected.x = decodeFloat(data + 8 + 8 * index);
      if (!sameBits(now, asPlayed(expected))) std::abort();
    }
    if (!std::isfinite(now.x) || !std::isfinite(now.y)) std::abort();
    if (!player.isOpen()) std::abort();
    previous = now;
  }
  if (count <= kPollLimit) {
    player.poll();
    if (player.isOpen() || !sameBits(player.velocity(), Steering{})) std::abort();
  }
  return 0;
}
