/*
 * Loads the expected results of recorded games from two text files in the source tree, plays a
 * recording back and reports how the outcome differs. golden.txt gives one entry per line;
 * stats.txt gives named blocks of text, which parseStats() turns back into numbers. Bad input
 * comes back as data, such as a problem text in an entry or an empty optional, so callers have to
 * look at that before they use the other values.
 */
#include "support/GoldenReplays.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace inkfly::test {

namespace fs = std::filesystem;

fs::path goldenReplayDirectory() { return fs::path(INKFLY_SOURCE_DIR) / "tests" / "replays"; }

namespace {

// Takes the hash as text first, so that its exact form can be checked: sixteen lower-case hex
// digits. A sixth word on the line is an error too. Fields read before the failure stay set, so an
// entry with a problem may still carry a file name.
GoldenReplay parseLine(const std::string& line, int number) {
  GoldenReplay entry;
  std::istringstream in(line);
  std::string hash, rest;
  if (!(in >> entry.file >> entry.seed >> entry.ticks >> entry.scoreAtGameOver >> hash) ||
      (in >> rest) || hash.size() != 16 ||
      hash.find_first_not_of("0123456789abcdef") != std::string::npos) {
    entry.problem = "golden.txt line " + std::to_string(number) +
                    " is not "
                    "\"file seed ticks score hash\": " +
                    line;
    return entry;
  }
  // Cannot overflow or throw here: sixteen hex digits are exactly 64 bits.
  entry.hash = std::stoull(hash, nullptr, 16);
  return entry;
}

}  // namespace

std::vector<GoldenReplay> readGoldenManifest() {
  std::vector<GoldenReplay> entries;
  std::ifstream in(goldenReplayDirectory() / "golden.txt");
  if (!in) {
    // A missing manifest gives one entry with a problem, since an empty list would leave a test
    // over the entries with nothing to run.
    GoldenReplay missing;
    missing.file = "golden.txt";
    missing.problem = "cannot read " + (goldenReplayDirectory() / "golden.txt").string();
    entries.push_back(missing);
    return entries;
  }
  std::string line;
  // Skipped lines are counted too, so the number in a problem text is the line's place in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    entries.push_back(parseLine(line, number));
  }
  return entries;
}

std::map<std::string, std::string> readGoldenStats() {
  std::map<std::string, std::string> blocks;
  std::ifstream in(goldenReplayDirectory() / "stats.txt");
  std::string line, file;
  // While `file` is empty, the next line with text names a block; a blank line ends the block, a
  // '#' line does not. An unreadable file gives an empty map.
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '#') continue;
    if (line.empty()) {
      file.clear();
    } else if (file.empty()) {
      file = line;
      // Creates the block at once, so a name with no lines under it is still in the map.
      blocks[file];
    } else {
      blocks[file] += line + "\n";
    }
  }
  return blocks;
}

namespace {

// The whole numbers of `text` in order.
std::vector<std::int64_t> numbersIn(const std::string& text) {
  // Each run of digits makes one number and everything else separates: "12, 7" gives 12 and 7. A
  // minus sign is dropped as well.
  std::vector<std::int64_t> numbers;
  for (std::size_t n = 0; n < text.size();) {
    if (text[n] < '0' || text[n] > '9') {
      ++n;
      continue;
    }
    std::int64_t value = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
      value = value * 10 + (text[n++] - '0');
    numbers.push_back(value);
  }
  return numbers;
}

}  // namespace

std::optional<GameStats> parseStats(const std::string& text) {
  GameStats stats;
  std::map<std::string, std::vector<std::int64_t>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) return std::nullopt;
    lines[line.substr(0, colon)] = numbersIn(line.substr(colon + 2));
  }
  // Gives an empty vector both for a missing label and for a wrong count of numbers, so one test
  // covers both.
  const auto take = [&lines](const char* name, std::size_t count) {
    const auto found = lines.find(name);
    if (found == lines.end() || found->second.size() != count) return std::vector<std::int64_t>{};
    return found->second;
  };
  const auto fill = [&](const char* name, std::array<std::int32_t, kBallKinds>& counts) {
    const std::vector<std::int64_t> v = take(name, kBallKinds);
    for (std::size_t k = 0; k < v.size(); ++k) counts[k] = static_cast<std::int32_t>(v[k]);
    return !v.empty();
  };
  const auto one = [&](const char* name, auto& field) {
    const std::vector<std::int64_t> v = take(name, 1);
    if (!v.empty()) field = static_cast<std::remove_reference_t<decltype(field)>>(v[0]);
    return !v.empty();
  };
  bool ok = fill("spawned", stats.spawned) && fill("killed by ink", stats.killed) &&
            fill("longest active ticks", stats.longestActive) &&
            one("vortex cycles ended", stats.vortexCyclesEnded) &&
            one("links made", stats.linksMade) &&
            one("rocket turns across pi", stats.rocketTurnsAcrossPi) &&
            one("highest combo", stats.highestCombo) && one("highest level", stats.highestLevel);
  const std::vector<std::int64_t> pairs = take("spark pairs", 3);
  ok = ok && !pairs.empty();
  if (!pairs.empty()) {
    stats.sparkPairsMade = static_cast<std::int32_t>(pairs[0]);
    stats.sparkPairsMet = static_cast<std::int32_t>(pairs[1]);
    stats.sparkPairsDefused = static_cast<std::int32_t>(pairs[2]);
  }
  // Tested before the lookups below, because operator[] would add a missing label and change the
  // count checked at the end.
  if (lines.count("firefly hit") == 0 || lines.count("game over") == 0) return std::nullopt;
  // "never" holds no number.
  const std::vector<std::int64_t> hit = lines["firefly hit"];
  if (hit.size() == 2) {
    stats.hitTick = hit[0];
    stats.levelAtHit = static_cast<std::int32_t>(hit[1]);
  }
  const std::vector<std::int64_t> over = lines["game over"];
  if (over.size() == 1) stats.gameOverTick = over[0];
  // Eleven is the eight labels of the `ok` chain plus spark pairs, firefly hit and game over, so
  // an unknown extra label fails too.
  if (!ok || lines.size() != 11) return std::nullopt;
  return stats;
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
    // The text takes 51 characters and a terminator. Both hashes are padded to 16 digits, as in
    // the manifest.
    char text[80];
    std::snprintf(text, sizeof text, "\n  hash %016" PRIx64 ", expected %016" PRIx64, got.hash,
                  expected.hash);
    differences << text;
  }
  if (differences.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << expected.file << " played differently:" << differences.str();
}

}  // namespace inkfly::test
