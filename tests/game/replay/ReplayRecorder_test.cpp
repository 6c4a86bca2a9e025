/*
 * Drives a recorder with scripted steerings inside a scratch directory and compares the file it
 * leaves with bytes built by hand. Where the file is read back, the recorder lives in an inner
 * block, so its destructor has run before the bytes are checked. The scratch directory has to
 * outlive it, because the paths are relative to the working directory. The last tests cover how a
 * seed becomes a file name and how a live game picks a seed whose replay does not exist yet.
 */
#include "game/replay/ReplayRecorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <memory>

#include "game/replay/ReplayFile.h"
#include "game/replay/ScratchDirectory.h"
#include "game/replay/SteeringListController.h"

namespace inkfly {
namespace {

using test::Bytes;
using test::concat;
using test::le32;
using test::readBytes;
using test::ScratchDirectory;
using test::SteeringListController;
namespace fs = std::filesystem;

// Takes bit patterns so that the expected file bytes can be read straight off the arguments.
Steering fromBits(std::uint32_t x, std::uint32_t y) {
  return {std::bit_cast<float>(x), std::bit_cast<float>(y)};
}

// Compares bits because float equality treats -0.0 and 0.0 as equal, so a lost sign bit would go
// unnoticed.
void expectSameBits(Steering actual, Steering expected) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(expected.x));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(expected.y));
}

TEST(ReplayRecorder, WritesTheSeedTheCountAndEveryStepLittleEndian) {
  ScratchDirectory dir;
  // 1.0, -2.5, the steering limit 53.333336 and -0.0, given by their bit patterns.
  std::vector<Steering> script = {fromBits(0x3F800000, 0xC0200000),
                                  fromBits(0x42555556, 0x80000000)};
  {
    // The seed has four different bytes, so a wrong byte order shows; 0x01020304 is 16909060 in
    // decimal, the number in the file name.
    ReplayRecorder recorder(0x01020304u, "scores/replay-16909060.dat",
                            std::make_unique<SteeringListController>(script));
    for (const Steering& expected : script) {
      recorder.poll();
      expectSameBits(recorder.velocity(), expected);
    }
  }
  Bytes expected = {0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00,   // seed, count
                    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0,   // step 0
                    0x56, 0x55, 0x55, 0x42, 0x00, 0x00, 0x00, 0x80};  // step 1
  EXPECT_EQ(readBytes("scores/replay-16909060.dat"), expected);
}

TEST(ReplayRecorder, AGameOfNStepsLeavesEightPlusEightNBytesWithNInItsSecondField) {
  for (std::uint32_t steps : {0u, 1u, 7u, 1000u}) {
    SCOPED_TRACE(steps);
    ScratchDirectory dir;
    {
      // With an empty script each poll yields (0, 0), which still has to take eight bytes in the
      // file: 7 steps give 8 + 56 = 64.
      ReplayRecorder recorder(42, "scores/replay-42.dat",
                              std::make_unique<SteeringListController>(std::vector<Steering>{}));
      for (std::uint32_t i = 0; i < steps; ++i) recorder.poll();
    }
    Bytes bytes = readBytes("scores/replay-42.dat");
    ASSERT_EQ(bytes.size(), 8 + 8 * std::size_t{steps});
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), concat({le32(42), le32(steps)}));
  }
}

TEST(ReplayRecorder, TruncatesAnOlderFileOfTheSameName) {
  ScratchDirectory dir;
  test::writeBytes("scores/replay-5.dat", Bytes(100, 0xAA));
  {
    ReplayRecorder recorder(
        5, "scores/replay-5.dat",
        std::make_unique<SteeringListController>(std::vector<Steering>{{3, 4}}));
    // One step makes 8 + 8 = 16 bytes; if the old 100 bytes were only overwritten at the front,
    // the size would stay 100.
    recorder.poll();
  }
  EXPECT_EQ(readBytes("scores/replay-5.dat").size(), 16u);
}

TEST(ReplayRecorder, WithoutAScoresDirectoryStillSteersAndCountsButWritesNothing) {
  ScratchDirectory dir(/*withScores=*/false);
  std::vector<Steering> script = {{1, 2}, {3, 4}, {5, 6}};
  ReplayRecorder recorder(7, "scores/replay-7.dat",
                          std::make_unique<SteeringListController>(script));
  for (const Steering& expected : script) {
    recorder.poll();
    EXPECT_EQ(recorder.velocity().x, expected.x);
    EXPECT_EQ(recorder.velocity().y, expected.y);
  }
  EXPECT_EQ(recorder.tickCount(), 3);
  EXPECT_FALSE(fs::exists("scores"));
}

TEST(ReplayRecorder, DeletesItsControllerWithItself) {
  ScratchDirectory dir;
  // Declared outside the block because the controller's destructor writes through this pointer
  // when the recorder goes.
  bool innerDeleted = false;
  {
    ReplayRecorder recorder(
        9, "scores/replay-9.dat",
        std::make_unique<SteeringListController>(std::vector<Steering>{}, &innerDeleted));
    EXPECT_FALSE(innerDeleted);
  }
  EXPECT_TRUE(innerDeleted);
  EXPECT_EQ(readBytes("scores/replay-9.dat").size(), 8u);  // the header alone
}

TEST(ReplayFileName, IsTheSeedAsAnUnsignedDecimal) {
  struct Case {
    std::uint32_t seed;
    const char* name;
  };
  // The last two seeds do not fit a signed 32-bit integer: printed as signed they would come out
  // as -2147483648 and -1.
  for (const Case& c :
       {Case{0, "scores/replay-0.dat"}, Case{1700000000, "scores/replay-1700000000.dat"},
        Case{2147483648u, "scores/replay-2147483648.dat"},
        Case{4294967295u, "scores/replay-4294967295.dat"}}) {
    EXPECT_EQ(replayFileName(c.seed), c.name);
  }
}

TEST(ChooseLiveSeed, TakesTheFirstSecondFromTheClockOnWhoseReplayIsFree) {
  struct Case {
    std::vector<std::uint32_t> existing;
    std::uint32_t clock;
    std::uint32_t expected;
  };
  // With 100, 101 and 103 taken and the clock at 100, the search passes 100 and 101 and stops at
  // 102. In the last case the seed wraps: after 4294967295 comes 0.
  const Case cases[] = {
      {{}, 100, 100},
      {{100}, 100, 101},
      {{100, 101, 103}, 100, 102},
      {{99, 101}, 100, 100},  // only files from the clock's second on matter
      {{4294967295u}, 4294967295u, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    ScratchDirectory dir;
    for (std::uint32_t seed : c.existing) test::writeBytes(replayFileName(seed), Bytes(8, 0));
    EXPECT_EQ(chooseLiveSeed(c.clock), c.expected);
  }
}

TEST(ChooseLiveSeed, WithoutAScoresDirectoryTakesTheClock) {
  ScratchDirectory dir(/*withScores=*/false);
  EXPECT_EQ(chooseLiveSeed(1700000000u), 1700000000u);
}

}  // namespace
}  // namespace inkfly
