#include "support/GoldenReplays.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace inkfly::test {

namespace fs = std::filesystem;

fs::path goldenReplayDirectory() { return fs::path(INKFLY_SOURCE_DIR) / "tests" / "replays"; }

namespace {

GoldenReplay parseLine(const std::string& line, int number) {
  GoldenReplay entry;
  std::istringstream in(line);
  std::string hash, rest;
  if (!(in >> entry.file >> entry.seed >> entry.ticks >> entry.scoreAtGameOver >> hash) ||
      (in >> rest) || hash.size() != 16 ||
      hash.find_first_not_of("0123456789abcdef") != std::string::npos) {
    entry.problem = "golden.txt line " + std::to_string(number) + " is not "
                    "\"file seed ticks score hash\": " + line;
    return entry;
  }
  entry.hash = std::stoull(hash, nullptr, 16);
  return entry;
}

}  // namespace

std::vector<GoldenReplay> readGoldenManifest() {
  std::vector<GoldenReplay> entries;
  std::ifstream in(goldenReplayDirectory() / "golden.txt");
  if (!in) {
    GoldenReplay missing;
    missing.file = "golden.txt";
    missing.problem = "cannot read " + (goldenReplayDirectory() / "golden.txt").string();
    entries.push_back(missing);
    return entries;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    entries.push_back(parseLine(line, number));
  }
  return entries;
}

PlaybackOutcome playGolden(const GoldenReplay& expected, const fs::path& file) {
  return playBackHeadless(file.string(), expected.ticks + 1);
}

::testing::AssertionResult cameTo(const GoldenReplay& expected, const PlaybackOutcome& outcome) {
  if (!outcome.result) return ::testing::AssertionFailure() << outcome.error;
  const PlaybackResult& got = *outcome.result;
  std::ostringstream differences;
  if (got.seed != expected.seed) {
    differences << "\n  seed " << got.seed << ", expected " << expected.seed;
  }
  if (got.ticks != expected.ticks) {
    differences << "\n  ticks " << got.ticks << ", expected " << expected.ticks;
  }
  if (got.scoreAtGameOver != expected.scoreAtGameOver) {
    differences << "\n  score at game over " << got.scoreAtGameOver << ", expected "
                << expected.scoreAtGameOver;
  }
  if (got.hash != expected.hash) {
    char text[80];
    std::snprintf(text, sizeof text, "\n  hash %016" PRIx64 ", expected %016" PRIx64, got.hash,
                  expected.hash);
    differences << text;
  }
  if (differences.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << expected.file << " played differently:" << differences.str();
}

}  // namespace inkfly::test
