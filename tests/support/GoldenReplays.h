#pragma once

// The golden replays under tests/replays/ and their manifest, golden.txt: one line per
// replay file with what its headless playback must come to. golden_recorder writes
// them (see tests/replays/README.md).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/solo/HeadlessPlayback.h"

namespace inkfly::test {

struct GoldenReplay {
  std::string file;  // name under tests/replays/
  std::uint32_t seed = 0;
  std::int64_t ticks = 0;
  std::int32_t scoreAtGameOver = -1;
  std::uint64_t hash = 0;
  std::string problem;  // why the manifest line could not be read; empty when it could
};

// How GoogleTest shows an entry: its file name.
inline void PrintTo(const GoldenReplay& entry, std::ostream* out) { *out << entry.file; }

// tests/replays/ in the source tree.
std::filesystem::path goldenReplayDirectory();

// Every entry of the manifest, in its order. Lines that are empty or start with '#'
// are skipped; any other line that is not "file seed ticks score hash" (the hash as 16
// hex digits) becomes an entry with its problem set, so that a damaged manifest fails
// a test instead of silently shrinking the list.
std::vector<GoldenReplay> readGoldenManifest();

// The statistics of each golden game, from stats.txt, by file name: the lines that
// formatStats() gives for its playback. golden_recorder writes the file beside the
// manifest.
std::map<std::string, std::string> readGoldenStats();

// The statistics back from formatStats()'s lines; none if a line is missing or not as
// formatStats() writes it.
std::optional<GameStats> parseStats(const std::string& text);

// Plays `file` headless as the game shows it, stopping one tick after the expected
// ticks at the latest, so that a playback that runs on is seen to.
PlaybackOutcome playGolden(const GoldenReplay& expected, const std::filesystem::path& file);

// Whether a playback came to exactly the expected seed, ticks, score at game over and
// state hash; the message lists every difference.
::testing::AssertionResult cameTo(const GoldenReplay& expected, const PlaybackOutcome& outcome);

}  // namespace inkfly::test
