/*
 * Checks playback of recorded steering from a file holding a 32-bit seed, a 32-bit record count
 * and then pairs of floats, all little-endian. Opening the player reads the seed, each poll moves
 * on to the next record, and velocity reports the current one. The poll after the last record
 * closes the file and returns the steering to zero. Input files are built byte by byte or written
 * by the recorder, inside a scratch directory declared before the player so that it outlives it.
 */
#include "game/replay/ReplayPlayer.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <memory>

#include "game/replay/ReplayRecorder.h"
#include "game/replay/ScratchDirectory.h"
#include "game/replay/SteeringListController.h"

namespace inkfly {
namespace {

using test::Bytes;
using test::concat;
using test::le32;
using test::ScratchDirectory;
using test::SteeringListController;

Bytes leFloat(float value) { return le32(std::bit_cast<std::uint32_t>(value)); }

Bytes record(float x, float y) { return concat({leFloat(x), leFloat(y)}); }

// Compares bit patterns, because == would accept -0.0 for 0.0 and would never match a NaN.
void expectSteering(Steering actual, float x, float y) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(x));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(y));
}

// The listing can include the descriptor opened to read the directory itself, so only the
// difference between two calls is meaningful.
int openFileDescriptors() {
  int count = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST(ReplayPlayer, YieldsTheNRecordsThenClosesOnTheNextPollAndStaysStill) {
  const std::vector<Steering> records = {{1.5f, -2.0f}, {53.333336f, 0.0f}, {-0.25f, 37.712364f}};
  // With n = 0 the very first poll is the one that closes.
  for (std::size_t n : {0u, 1u, 3u}) {
    SCOPED_TRACE(n);
    ScratchDirectory dir;
    Bytes file = concat({le32(4294967295u), le32(static_cast<std::uint32_t>(n))});
    for (std::size_t i = 0; i < n; ++i) file = concat({file, record(records[i].x, records[i].y)});
    test::writeBytes("scores/replay-4294967295.dat", file);

    ReplayPlayer player("scores/replay-4294967295.dat");
    EXPECT_EQ(player.seed(), 4294967295u);
    expectSteering(player.velocity(), 0, 0);
    for (std::size_t i = 0; i < n; ++i) {
      player.poll();
      expectSteering(player.velocity(), records[i].x, records[i].y);
      EXPECT_TRUE(player.isOpen()) << "closed at poll " << i + 1;
    }
    player.poll();
    EXPECT_FALSE(player.isOpen());
    expectSteering(player.velocity(), 0, 0);
    // Polling a closed player must stay harmless.
    player.poll();
    expectSteering(player.velocity(), 0, 0);
  }
}

TEST(ReplayPlayer, PlaysBackExactlyWhatTheRecorderWrote) {
  ScratchDirectory dir;
  // Bit patterns that must survive as they are: -0.0, a denormal, the steering limit.
  // The recorder writes a NaN with its payload as it is, but no game can steer with
  // one: the player plays that record as (0, 0).
  const Steering nan{std::bit_cast<float>(0x7FC00123u), 1.0f};
  const std::vector<Steering> script = {
      {-0.0f, std::bit_cast<float>(0x00000001u)}, nan, {0.1f, -53.333336f}};
  {
    // The inner block destroys the recorder before the file is read back, so nothing it writes on
    // the way out is missed.
    ReplayRecorder recorder(2000000000u, "scores/replay-2000000000.dat",
                            std::make_unique<SteeringListController>(script));
    for (std::size_t i = 0; i < script.size(); ++i) recorder.poll();
  }
  const Bytes file = test::readBytes("scores/replay-2000000000.dat");
  // The header takes 8 bytes and the first record 8 more, so byte 16 starts the x of the NaN
  // record.
  EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 20), le32(0x7FC00123u));
  ReplayPlayer player("scores/replay-2000000000.dat");
  EXPECT_EQ(player.seed(), 2000000000u);
  for (const Steering& recorded : script) {
    player.poll();
    // The record is recognised by its address, as a NaN does not equal itself. Its valid y of 1.0
    // is expected to be dropped along with x.
    const bool isNan = &recorded == &script[1];
    expectSteering(player.velocity(), isNan ? 0.0f : recorded.x, isNan ? 0.0f : recorded.y);
  }
  player.poll();
  EXPECT_FALSE(player.isOpen());
}

TEST(ReplayPlayer, AMissingFileGivesSeedZeroAndNoSteering) {
  ScratchDirectory dir;
  ReplayPlayer player("scores/replay-1.dat");
  EXPECT_EQ(player.seed(), 0u);
  EXPECT_FALSE(player.isOpen());
  player.poll();
  expectSteering(player.velocity(), 0, 0);
}

TEST(ReplayPlayer, DamagedFilesPlayWithoutReadingBeyondTheirEnd) {
  struct Case {
    const char* what;
    Bytes file;
    std::uint32_t seed;
    std::vector<Steering> beforeClosing;  // the steering after each poll while open
  };
  // A whole seed survives a cut count, and a count of 0xFFFFFFFF plays nothing even though a
  // record follows. In the last case the second poll finds x = 3 but only two bytes of y, so y
  // stays 2; polls three and four repeat (3, 2) and the fifth closes.
  const Case cases[] = {
      {"empty file", {}, 0, {}},
      {"header cut inside the count", concat({le32(77), Bytes{5, 0}}), 77, {}},
      {"negative count", concat({le32(3), le32(0xFFFFFFFF), record(1, 1)}), 3, {}},
      // Missing records, and the missing half of a cut one, keep the previous steering.
      {"count beyond the records",
       concat({le32(8), le32(4), record(1, 2), leFloat(3), Bytes{0x11, 0x22}}),
       8,
       {{1, 2}, {3, 2}, {3, 2}, {3, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    test::writeBytes("scores/replay-0.dat", c.file);
    ReplayPlayer player("scores/replay-0.dat");
    EXPECT_EQ(player.seed(), c.seed);
    for (const Steering& expected : c.beforeClosing) {
      player.poll();
      expectSteering(player.velocity(), expected.x, expected.y);
    }
    // Where no steering is listed, this is the first poll, and it must already close the file.
    player.poll();
    EXPECT_FALSE(player.isOpen());
    expectSteering(player.velocity(), 0, 0);
  }
}

TEST(ReplayPlayer, LeavingBeforeTheRecordsRunOutClosesTheFile) {
  ScratchDirectory dir;
  test::writeBytes("scores/replay-3.dat", concat({le32(3), le32(2), record(1, 1), record(2, 2)}));
  int before = openFileDescriptors();
  {
    ReplayPlayer player("scores/replay-3.dat");
    player.poll();
    // One of two records is played, so the file is still held open here and only the player's
    // destruction can release it.
    EXPECT_EQ(openFileDescriptors(), before + 1);
  }
  EXPECT_EQ(openFileDescriptors(), before);
}

}  // namespace
}  // namespace inkfly
