// The golden replays: games recorded once, committed with what their playback came
// to. Any change to the simulation, to the order of the random draws or to the float
// arithmetic changes how they play, and these tests say so.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <filesystem>

#include "game/replay/ScratchDirectory.h"
#include "support/GoldenReplays.h"

namespace inkfly {
namespace {

using test::GoldenReplay;
namespace fs = std::filesystem;

class GoldenReplayTest : public ::testing::TestWithParam<GoldenReplay> {};

// Also the statistics listed for the game in stats.txt must be those of this playback,
// so that what the list says the golden games cover is what they play.
TEST_P(GoldenReplayTest, PlaysBackToItsTicksScoreAndStateHash) {
  const GoldenReplay& expected = GetParam();
  ASSERT_EQ(expected.problem, "");
  test::ScratchDirectory dir;  // the game over reads "scores/", never the real one
  const PlaybackOutcome outcome =
      test::playGolden(expected, test::goldenReplayDirectory() / expected.file);
  EXPECT_TRUE(test::cameTo(expected, outcome));
  ASSERT_TRUE(outcome.result);
  EXPECT_EQ(formatStats(outcome.result->stats), test::readGoldenStats()[expected.file]);
}

std::string testName(const ::testing::TestParamInfo<GoldenReplay>& info) {
  std::string name = info.param.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Manifest, GoldenReplayTest,
                         ::testing::ValuesIn(test::readGoldenManifest()), testName);

// A checker that compares nothing passes everything; this one must notice a single
// steering value changed in the middle of a game.
TEST(GoldenReplayCheck, FailsOnAReplayWithOneSteeringValueChanged) {
  const std::vector<GoldenReplay> all = test::readGoldenManifest();
  ASSERT_FALSE(all.empty());
  // The shortest game, to keep this affordable.
  const GoldenReplay expected = *std::min_element(
      all.begin(), all.end(), [](const auto& a, const auto& b) { return a.ticks < b.ticks; });
  ASSERT_EQ(expected.problem, "");
  test::ScratchDirectory dir;
  test::Bytes bytes = test::readBytes(test::goldenReplayDirectory() / expected.file);
  // The x of the record of tick 40 (offset 8 + 8 * 39), pushed 20 units the other way
  // for that one tick.
  constexpr std::size_t kRecord = 39;
  ASSERT_GT(expected.ticks, static_cast<std::int64_t>(kRecord));
  const std::size_t at = 8 + 8 * kRecord;
  ASSERT_GE(bytes.size(), at + 4);
  std::uint32_t bits = static_cast<std::uint32_t>(bytes[at]) | bytes[at + 1] << 8 |
                       bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  const float x = std::bit_cast<float>(bits);
  bits = std::bit_cast<std::uint32_t>(x > 0.0f ? x - 20.0f : x + 20.0f);
  for (int n = 0; n < 4; ++n) bytes[at + n] = static_cast<std::uint8_t>(bits >> (8 * n));
  test::writeBytes("changed.dat", bytes);

  const PlaybackOutcome outcome = test::playGolden(expected, "changed.dat");
  ASSERT_TRUE(outcome.result) << outcome.error;
  EXPECT_NE(outcome.result->hash, expected.hash);
  EXPECT_FALSE(test::cameTo(expected, outcome));
}

}  // namespace
}  // namespace inkfly
