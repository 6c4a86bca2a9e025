// The replay runner as a user runs it: its output lines, its exit status and its
// messages.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/replay/ScratchDirectory.h"
#include "game/scores/ScoreFile.h"
#include "support/GoldenReplays.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

// Tools are built beside the game binary.
std::string runnerBinary() { return std::string(INKFLY_BINARY_DIR) + "/replay_runner"; }

struct RunnerRun {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& file) {
  const test::Bytes bytes = test::readBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

// Runs the runner with `arguments` (already quoted for the shell) in the current
// directory.
RunnerRun runRunner(const std::string& arguments) {
  const std::string command = "'" + runnerBinary() + "' " + arguments + " >runner.out 2>runner.err";
  RunnerRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = slurp("runner.out");
  run.err = slurp("runner.err");
  return run;
}

TEST(ReplayRunner, ExitsNonZeroWithAMessageOnAMissingOrShortFile) {
  test::ScratchDirectory dir;
  const RunnerRun missing = runRunner("scores/replay-404.dat");
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("scores/replay-404.dat: no such replay file"), std::string::npos)
      << missing.err;

  test::writeBytes("short.dat", {1, 2, 3, 4, 5});
  const RunnerRun truncated = runRunner("short.dat");
  EXPECT_NE(truncated.status, 0);
  EXPECT_NE(truncated.err.find("short.dat: too short"), std::string::npos) << truncated.err;
}

TEST(ReplayRunner, RefusesBadArgumentsWithItsUsage) {
  test::ScratchDirectory dir;
  for (const char* arguments : {"", "a.dat b.dat", "a.dat --max-ticks", "a.dat --max-ticks -3",
                                "a.dat --max-ticks 12x", "--frames 3 a.dat"}) {
    SCOPED_TRACE(arguments);
    const RunnerRun run = runRunner(arguments);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("usage: replay_runner FILE [--max-ticks N]"), std::string::npos)
        << run.err;
  }
}

// The first 60 ticks of a golden game: the lines the tool prints agree with a headless
// playback of the same length in this process.
TEST(ReplayRunner, PrintsSeedTicksScoreAndHashOfThePlayback) {
  const std::vector<test::GoldenReplay> all = test::readGoldenManifest();
  ASSERT_FALSE(all.empty());
  ASSERT_EQ(all.front().problem, "");
  const fs::path file = test::goldenReplayDirectory() / all.front().file;
  test::ScratchDirectory dir;
  const RunnerRun run = runRunner("'" + file.string() + "' --max-ticks 60");
  EXPECT_EQ(run.status, 0) << run.err;

  const PlaybackOutcome outcome = playBackHeadless(file.string(), 60);
  ASSERT_TRUE(outcome.result) << outcome.error;
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "seed: %" PRIu32 "\nticks: 60\nscore at game over: none\nhash: %016" PRIx64 "\n",
                all.front().seed, outcome.result->hash);
  EXPECT_EQ(run.out, expected);
}

// With --stats the same four lines come first, then the statistics of the whole
// playback, as the game counted them in this process.
TEST(ReplayRunner, PrintsTheStatisticsOfThePlaybackWithStats) {
  const std::vector<test::GoldenReplay> all = test::readGoldenManifest();
  ASSERT_FALSE(all.empty());
  ASSERT_EQ(all.front().problem, "");
  const fs::path file = test::goldenReplayDirectory() / all.front().file;
  test::ScratchDirectory dir;
  const RunnerRun run = runRunner("'" + file.string() + "' --stats --max-ticks 200");
  EXPECT_EQ(run.status, 0) << run.err;

  const PlaybackOutcome outcome = playBackHeadless(file.string(), 200);
  ASSERT_TRUE(outcome.result) << outcome.error;
  char head[200];
  std::snprintf(head, sizeof head,
                "seed: %" PRIu32 "\nticks: 200\nscore at game over: none\nhash: %016" PRIx64 "\n",
                all.front().seed, outcome.result->hash);
  EXPECT_EQ(run.out, head + formatStats(outcome.result->stats));
  EXPECT_EQ(outcome.result->stats.ticks, 200);
}

// The shortest golden game, which is over, for the table checks.
test::GoldenReplay shortestGolden() {
  const std::vector<test::GoldenReplay> all = test::readGoldenManifest();
  return *std::min_element(all.begin(), all.end(),
                           [](const auto& a, const auto& b) { return a.ticks < b.ticks; });
}

void writeTable(const ScoreSet& entries) {
  test::writeBytes("scores/scores.dat", encodeScoreFile(entries));
}

TEST(ReplayRunner, ChecksEveryEntryOfATableAgainstItsReplay) {
  const test::GoldenReplay golden = shortestGolden();
  ASSERT_EQ(golden.problem, "");
  ASSERT_GE(golden.scoreAtGameOver, 0);
  test::ScratchDirectory dir;
  const test::Bytes replay = test::readBytes(test::goldenReplayDirectory() / golden.file);
  const std::string own = "scores/replay-" + std::to_string(golden.seed) + ".dat";
  test::writeBytes(own, replay);
  // Another seed's file holding this game: its header names the golden seed.
  test::writeBytes("scores/replay-78.dat", replay);
  // Cut short: the header promises more records than the file holds.
  test::writeBytes("scores/replay-77.dat", test::Bytes(replay.begin(), replay.begin() + 48));

  const std::uint32_t records =
      replay[4] | replay[5] << 8 | replay[6] << 16 | static_cast<std::uint32_t>(replay[7]) << 24;
  const std::int32_t s = golden.scoreAtGameOver;
  writeTable({{s + 1000, "doctored", 300, golden.seed},
              {s + 30, "lost", 301, 424242},
              {s + 20, "wrong seed", 302, 78},
              {s + 10, "cut\n", 303, 77},
              {s, "honest", 304, golden.seed}});
  const RunnerRun run = runRunner("--check-table scores");
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string g = std::to_string(golden.seed);
  const std::string expected =
      "1. " + std::to_string(s + 1000) + " doctored (seed " + g +
      "): different score: the replay scores " + std::to_string(s) + "\n" + "2. " +
      std::to_string(s + 30) + " lost (seed 424242): no replay scores/replay-424242.dat\n" + "3. " +
      std::to_string(s + 20) + " wrong seed (seed 78): damaged replay: its header names seed " + g +
      "\n" + "4. " + std::to_string(s + 10) +
      " cut? (seed 77): damaged replay: holds 48 bytes where its " + "header promises " +
      std::to_string(records) + " records\n" + "5. " + std::to_string(s) + " honest (seed " + g +
      "): reproduced\n" + "1 of 5 entries reproduced\n";
  EXPECT_EQ(run.out, expected);

  writeTable({{s, "honest", 304, golden.seed}});
  const RunnerRun honest = runRunner("--check-table scores");
  EXPECT_EQ(honest.status, 0) << honest.err;
  EXPECT_EQ(honest.out, "1. " + std::to_string(s) + " honest (seed " + g +
                            "): reproduced\n1 of 1 entries reproduced\n");

  fs::remove("scores/scores.dat");
  const RunnerRun none = runRunner("--check-table scores");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("scores/scores.dat: no score table"), std::string::npos) << none.err;
}

// A game killed at its game-over screen: the recording went on past the count it synced
// at game over (three records here, and half of a fourth). The game plays only the
// counted records, and so does the check.
TEST(ReplayRunner, AReplayRecordedPastItsCountIsReproducedAsTheGamePlaysIt) {
  const test::GoldenReplay golden = shortestGolden();
  test::ScratchDirectory dir;
  test::Bytes replay = test::readBytes(test::goldenReplayDirectory() / golden.file);
  replay.resize(replay.size() + 3 * 8 + 4, 0x41);
  test::writeBytes("scores/replay-" + std::to_string(golden.seed) + ".dat", replay);
  writeTable({{golden.scoreAtGameOver, "killed late", 305, golden.seed}});
  const RunnerRun run = runRunner("--check-table scores");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1. " + std::to_string(golden.scoreAtGameOver) + " killed late (seed " +
                         std::to_string(golden.seed) +
                         "): reproduced (3 records past its count, recorded after game over, "
                         "not played)\n1 of 1 entries reproduced\n");
}

}  // namespace
}  // namespace inkfly
