// Replays no game could have written: steering that is not a number, or too large to
// come from any controller, and a count far beyond the records in the file. Such a
// file plays as the damaged file it is, and a headless playback of it ends.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "game/replay/ReplayPlayer.h"
#include "game/replay/ScratchDirectory.h"
#include "game/solo/HeadlessPlayback.h"

namespace inkfly {
namespace {

using test::Bytes;
using test::concat;
using test::le32;

constexpr std::uint32_t kSeed = 1234;  // unsteered, this game is over in 298 ticks
constexpr int kRecords = 320;

// A replay of kRecords records, record i being record(i), with `count` in its header.
Bytes replayOf(std::uint32_t count, const std::function<Steering(int)>& record) {
  Bytes file = concat({le32(kSeed), le32(count)});
  for (int i = 0; i < kRecords; ++i) {
    const Steering s = record(i);
    file = concat(
        {file, le32(std::bit_cast<std::uint32_t>(s.x)), le32(std::bit_cast<std::uint32_t>(s.y))});
  }
  return file;
}

TEST(DamagedReplay, RecordsNoControllerCouldMakeSteerAsStill) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    Steering recorded;
    Steering played;
  };
  const Case cases[] = {
      {{kNan, 1.0f}, {}},
      {{1.0f, -kInf}, {}},
      {{kInf, kInf}, {}},
      {{1e30f, 0.0f}, {}},
      {{0.0f, -3.4e38f}, {}},
      {{107.0f, 0.0f}, {}},
      {{106.6f, -106.6f}, {106.6f, -106.6f}},  // within twice the steering limit
      {{-53.333336f, 37.712364f}, {-53.333336f, 37.712364f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recorded.x << ", " << c.recorded.y);
    test::ScratchDirectory dir;
    const Bytes file = concat({le32(1), le32(2), le32(std::bit_cast<std::uint32_t>(c.recorded.x)),
                               le32(std::bit_cast<std::uint32_t>(c.recorded.y)),
                               le32(std::bit_cast<std::uint32_t>(2.5f)), le32(0)});
    test::writeBytes("r.dat", file);
    ReplayPlayer player("r.dat");
    player.poll();
    EXPECT_EQ(player.velocity().x, c.played.x);
    EXPECT_EQ(player.velocity().y, c.played.y);
    player.poll();
    EXPECT_EQ(player.velocity().x, 2.5f) << "the next record plays as it is";
  }
}

// Every damaged file here plays exactly the game of 320 still records: the same ticks,
// score and state, and it ends when its records are used up and the game is over (a
// run that went on would stop at the limit given here, twice as far).
TEST(DamagedReplay, ADamagedFilePlaysAsStillnessAndItsHeadlessPlaybackEnds) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"NaNs, infinities and huge numbers",
       replayOf(kRecords,
                [](int i) {
                  const float damaged[] = {kNan, kInf, -1e30f, 3.4e38f};
                  return Steering{damaged[i % 4], damaged[(i + 1) % 4]};
                })},
      {"a count of 2^31 - 1 over 320 still records",
       replayOf(0x7FFFFFFF, [](int) { return Steering{}; })},
  };
  test::ScratchDirectory dir;
  test::writeBytes("still.dat", replayOf(kRecords, [](int) { return Steering{}; }));
  const PlaybackOutcome still = playBackHeadless("still.dat", kDefaultMaxTicks);
  ASSERT_TRUE(still.result) << still.error;
  ASSERT_EQ(still.result->ticks, kRecords) << "over before its records ran out";
  ASSERT_GE(still.result->scoreAtGameOver, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeBytes("damaged.dat", c.file);
    const PlaybackOutcome played = playBackHeadless("damaged.dat", 2 * kRecords);
    ASSERT_TRUE(played.result) << played.error;
    EXPECT_EQ(played.result->ticks, still.result->ticks);
    EXPECT_EQ(played.result->scoreAtGameOver, still.result->scoreAtGameOver);
    EXPECT_EQ(played.result->hash, still.result->hash);
  }
}

}  // namespace
}  // namespace inkfly
