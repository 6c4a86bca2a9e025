#include "game/solo/TableCheck.h"

#include <filesystem>
#include <fstream>

#include "game/base/LittleEndian.h"
#include "game/replay/ReplayFile.h"
#include "game/scores/ScoreFile.h"
#include "game/solo/HeadlessPlayback.h"

namespace inkfly {

namespace {

namespace fs = std::filesystem;

// The replay's header, if the file holds at least the records the header promises, as
// the game's player reads it: records past the count are never played. A live game
// counts its records at game over and goes on recording while its table shows, so a
// game killed then leaves more records than its header counts; `extra` says how many
// whole records lie past the count.
bool readWholeReplay(const fs::path& path, std::uint32_t& seed, std::uintmax_t& extra,
                     std::string& problem) {
  std::error_code code;
  if (!fs::is_regular_file(path, code)) {
    problem = path.string() + " is not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, code);
  if (code) {
    problem = path.string() + " cannot be read";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::uint8_t header[8];
  if (size < sizeof header || !in.read(reinterpret_cast<char*>(header), sizeof header)) {
    problem = "holds " + std::to_string(size) + " bytes, less than a header";
    return false;
  }
  seed = decodeUint32(header);
  const std::int32_t count = decodeInt32(header + 4);
  const std::uintmax_t promised = 8 + 8 * static_cast<std::uintmax_t>(count < 0 ? 0 : count);
  if (count < 0 || size < promised) {
    problem = "holds " + std::to_string(size) + " bytes where its header promises " +
              std::to_string(count) + " records";
    return false;
  }
  extra = (size - promised) / 8;
  return true;
}

EntryCheck checkEntry(const fs::path& dir, const ScoreEntry& entry, std::int64_t maxTicks) {
  EntryCheck check;
  check.entry = entry;
  const fs::path replay = dir / fs::path(replayFileName(entry.seed)).filename();
  std::error_code code;
  if (!fs::exists(fs::symlink_status(replay, code))) {
    check.verdict = EntryVerdict::kMissing;
    check.reason = "no replay " + replay.string();
    return check;
  }
  check.verdict = EntryVerdict::kDamaged;
  std::uint32_t seed = 0;
  std::uintmax_t extra = 0;
  std::string problem;
  if (!readWholeReplay(replay, seed, extra, problem)) {
    check.reason = "damaged replay: " + problem;
    return check;
  }
  if (seed != entry.seed) {
    check.reason = "damaged replay: its header names seed " + std::to_string(seed);
    return check;
  }
  const PlaybackOutcome outcome = playBackHeadless(replay.string(), maxTicks);
  if (!outcome.result) {
    check.reason = "damaged replay: " + outcome.error;
    return check;
  }
  if (outcome.result->scoreAtGameOver < 0) {
    check.reason = "damaged replay: the game is not over after " +
                   std::to_string(outcome.result->ticks) + " ticks";
    return check;
  }
  if (outcome.result->scoreAtGameOver != entry.score) {
    check.verdict = EntryVerdict::kDifferentScore;
    check.reason =
        "different score: the replay scores " + std::to_string(outcome.result->scoreAtGameOver);
    return check;
  }
  check.verdict = EntryVerdict::kReproduced;
  if (extra > 0) {
    check.reason =
        std::to_string(extra) + " records past its count, recorded after game over, not played";
  }
  return check;
}

}  // namespace

TableCheck checkTable(const std::string& dir, std::int64_t maxTicks) {
  TableCheck result;
  const fs::path table = fs::path(dir) / "scores.dat";
  std::error_code code;
  if (!fs::is_regular_file(table, code) || !std::ifstream(table, std::ios::binary)) return result;
  const ScoreFileRead read = readScoreFile(table.string());
  // There, but it cannot be read; a file larger than the game reads is checked as far as
  // the game reads it.
  if (!read.problem.empty() && read.whole) return result;
  result.tableFound = true;
  for (const ScoreEntry& entry :
       parseScoreFile(read.bytes.data(), read.bytes.size(), read.whole)) {
    result.entries.push_back(checkEntry(dir, entry, maxTicks));
  }
  return result;
}

}  // namespace inkfly
