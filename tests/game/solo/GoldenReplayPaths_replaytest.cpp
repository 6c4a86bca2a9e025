// The golden replays on the instruction-set paths the game does not pick by itself
// (GoldenReplay_replaytest plays them on the one it picks): a replay recorded on any
// machine must play back the same on every path, and only a test keeps the paths a
// processor does not choose from going stale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "game/replay/ScratchDirectory.h"
#include "support/BuildKind.h"
#include "support/GoldenReplays.h"
#include "support/SimdPaths.h"

namespace inkfly {
namespace {

using test::GoldenReplay;

// Without optimisation or under the sanitizers the simulation runs ten to forty times
// slower, and the long golden games on the plain path alone would take a quarter of an
// hour. There the other paths play the shortest golden game only: what such a build
// asks is whether its compiler gave every path the same results, which the golden flow
// hashes and the spawn-pick comparison answer on every path, while the path the game
// picks plays every golden game. The optimised builds play every game on every path.
std::vector<GoldenReplay> gamesForOtherPaths() {
  std::vector<GoldenReplay> games = test::readGoldenManifest();
  if ((test::kSanitizedBuild || !test::kOptimisedBuild) && !games.empty()) {
    const auto shortest = std::min_element(
        games.begin(), games.end(), [](const auto& a, const auto& b) { return a.ticks < b.ticks; });
    games = {*shortest};
  }
  return games;
}

std::vector<SimdPath> pathsNotPicked() {
  std::vector<SimdPath> paths;
  for (SimdPath path : runnableSimdPaths()) {
    if (path != activeSimdPath()) paths.push_back(path);
  }
  return paths;
}

class GoldenReplayOnOtherPaths
    : public ::testing::TestWithParam<std::tuple<GoldenReplay, SimdPath>> {};

TEST_P(GoldenReplayOnOtherPaths, PlaysBackToItsTicksScoreAndStateHash) {
  const auto& [expected, path] = GetParam();
  ASSERT_EQ(expected.problem, "");
  ScopedSimdPath use(path);
  test::ScratchDirectory dir;  // the game over reads "scores/", never the real one
  EXPECT_TRUE(test::cameTo(
      expected, test::playGolden(expected, test::goldenReplayDirectory() / expected.file)));
}

std::string testName(const ::testing::TestParamInfo<std::tuple<GoldenReplay, SimdPath>>& info) {
  std::string name = std::get<0>(info.param).file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return std::to_string(info.index) + "_" + name + "_" + simdPathName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Manifest, GoldenReplayOnOtherPaths,
                         ::testing::Combine(::testing::ValuesIn(gamesForOtherPaths()),
                                            ::testing::ValuesIn(pathsNotPicked())),
                         testName);
// A processor with one path only has no other path to check.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenReplayOnOtherPaths);

}  // namespace
}  // namespace inkfly
