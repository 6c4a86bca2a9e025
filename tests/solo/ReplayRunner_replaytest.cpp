// The replay runner as a user runs it: its output lines, its exit status and its
// messages.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>

#include "replay/ScratchDirectory.h"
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
  const std::string command =
      "'" + runnerBinary() + "' " + arguments + " >runner.out 2>runner.err";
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

}  // namespace
}  // namespace inkfly
