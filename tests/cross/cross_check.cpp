// Checks of the game layer for the other architectures: cross-built for arm64, i386
// and s390x and run under qemu-user by scripts/cross-replays.sh, with no GoogleTest
// (the test programs would take longer to build for three machines, and far longer to
// run emulated, than the test command can give them). What can differ between
// machines is their arithmetic and their byte order, so that is what these check; the
// rules themselves are tested natively.
//
//     inkfly_cross_check flow [SCENARIO...]
// plays the flow's golden scenarios (support/FlowGolden.h; all of them, or those
// named) on the path the game picks and prints one line each, exit status 1 when a
// hash differs from the committed one or when a machine other than x86-64 could run
// any path but the plain one.
//
//     inkfly_cross_check files CORPUS
// reads the committed score and replay files of CORPUS (tests/fuzz/corpus: good ones
// and damaged ones, and two of them made larger than 2 GiB) as the game reads them and
// prints what it found: each score file's entries as the table lists them and the
// bytes they save as; each replay's seed and the steering of every poll, its first
// ticks played headless, and what the table check says of it. The script compares
// this output with x86-64's.

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/base/LittleEndian.h"
#include "game/base/SimdPath.h"
#include "game/replay/ReplayPlayer.h"
#include "game/scores/ScoreFile.h"
#include "game/scores/ScoreTable.h"
#include "game/solo/HeadlessPlayback.h"
#include "game/solo/TableCheck.h"
#include "support/FlowGolden.h"

namespace {

namespace fs = std::filesystem;
using namespace inkfly;

// Ticks each replay is played for: past the records of every file in the corpus, far
// short of a game's end (an emulated tick takes a tenth of a second).
constexpr std::int64_t kPlayedTicks = 8;
// Polls of a replay beyond the records its file holds (at most 8 of them): enough to
// see the player keep the last steering and close.
constexpr std::int64_t kExtraPolls = 3;

int flow(const std::vector<std::string>& names) {
  std::string runnable;
  for (SimdPath path : runnableSimdPaths()) {
    runnable += std::string(runnable.empty() ? "" : " ") + simdPathName(path);
  }
  std::printf("simd path %s (runnable: %s)\n", simdPathName(activeSimdPath()), runnable.c_str());
  bool same = true;
#if !defined(__x86_64__)
  if (runnableSimdPaths() != std::vector<SimdPath>{SimdPath::kPlain}) {
    std::printf("a machine other than x86-64 must run the plain path alone\n");
    same = false;
  }
#endif
  for (const std::string& name : names) {
    if (std::none_of(std::begin(test::kFlowGoldens), std::end(test::kFlowGoldens),
                     [&](const test::FlowGolden& golden) { return name == golden.name; })) {
      std::printf("no flow scenario %s\n", name.c_str());
      same = false;
    }
  }
  for (const test::FlowGolden& golden : test::kFlowGoldens) {
    if (!names.empty() && std::find(names.begin(), names.end(), golden.name) == names.end()) {
      continue;
    }
    const std::uint64_t hash = test::stirredHash(golden.viscosity, golden.steps);
    std::printf("flow %s, %d steps: %016" PRIx64 " (committed %016" PRIx64 ")\n", golden.name,
                golden.steps, hash, golden.hash);
    same = same && hash == golden.hash;
  }
  return same ? 0 : 1;
}

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Bytes as text: printable ASCII as it is, anything else (and the backslash) as \xNN.
std::string shown(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    char escaped[8];
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      text += static_cast<char>(c);
    } else {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      text += escaped;
    }
  }
  return text;
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  }
  return text;
}

void listEntries(const ScoreSet& entries) {
  for (const ScoreEntry& e : entries) {
    std::printf("  %" PRId32 " \"%s\" time %" PRId32 " seed %" PRIu32 ": [%s]\n", e.score,
                shown(e.name).c_str(), e.time, e.seed, shown(scoreRowText(e)).c_str());
  }
}

// What the game reads from `file`, its name shown as `name`.
void readScoreFixture(const fs::path& file, const std::string& name) {
  const ScoreFileRead read = readScoreFile(file.string());
  const ScoreSet entries = parseScoreFile(read.bytes.data(), read.bytes.size(), read.whole);
  std::printf("%s: %zu bytes read%s%s, %zu entries\n", name.c_str(), read.bytes.size(),
              read.problem.empty() ? "" : "; ", read.problem.c_str(), entries.size());
  listEntries(entries);
  std::printf("  saved as %s\n", hex(encodeScoreFile(entries)).c_str());
  // As the start of a file larger than the game reads: whole records only.
  const ScoreSet cut = parseScoreFile(read.bytes.data(), read.bytes.size(), false);
  std::printf("  as the start of a longer file: %zu entries, saved as %s\n", cut.size(),
              hex(encodeScoreFile(cut)).c_str());
}

// A steering as the bits of its two floats.
std::string bits(Steering steering) {
  char text[32];
  std::snprintf(text, sizeof text, "%08" PRIx32 " %08" PRIx32,
                std::bit_cast<std::uint32_t>(steering.x), std::bit_cast<std::uint32_t>(steering.y));
  return text;
}

const char* verdictName(EntryVerdict verdict) {
  switch (verdict) {
    case EntryVerdict::kReproduced:
      return "reproduced";
    case EntryVerdict::kMissing:
      return "missing";
    case EntryVerdict::kDamaged:
      return "damaged";
    case EntryVerdict::kDifferentScore:
      return "different score";
  }
  return "?";
}

// `text` with every mention of `dir` cut out, so that scratch directories leave no
// trace in what is compared.
std::string without(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.erase(at, dir.size());
  return text;
}

// A fresh temporary directory, removed with what it holds.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "inkfly-cross-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw fs::filesystem_error("mkdtemp", pattern, {});
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The table check of a one-entry table whose entry names the replay's own seed, the
// replay lying beside it as that entry's: what reading its header finds.
void checkAsTableEntry(const fs::path& replay, std::uint32_t seed) {
  const ScratchDirectory dir;
  // Linked where it can be (a copy of a file made 3 GiB would write it all out).
  const fs::path entryReplay = dir.path() / ("replay-" + std::to_string(seed) + ".dat");
  std::error_code notLinked;
  fs::create_hard_link(replay, entryReplay, notLinked);
  if (notLinked) fs::copy_file(replay, entryReplay);
  const std::vector<std::uint8_t> table = encodeScoreFile({ScoreEntry{0, "cross", 0, seed}});
  if (!writeScoreFile((dir.path() / "scores.dat").string(), table)) {
    std::printf("  table check: the table could not be written\n");
    return;
  }
  for (const EntryCheck& entry : checkTable(dir.path().string(), kPlayedTicks).entries) {
    std::printf("  table check: %s; %s\n", verdictName(entry.verdict),
                without(entry.reason, dir.path().string()).c_str());
  }
}

// What the game reads from `file`, its name shown as `name`.
void readReplayFixture(const fs::path& file, const std::string& name) {
  const std::uintmax_t size = fs::file_size(file);
  const std::int64_t wholeRecords = size < 8 ? 0 : static_cast<std::int64_t>((size - 8) / 8);
  ReplayPlayer player(file.string());
  std::printf("%s: %ju bytes, seed %" PRIu32 "\n", name.c_str(), size, player.seed());
  std::string polls;
  const std::int64_t pollLimit = std::min<std::int64_t>(wholeRecords, 8) + kExtraPolls;
  for (std::int64_t poll = 0; poll < pollLimit && player.isOpen(); ++poll) {
    player.poll();
    polls += " [" + bits(player.velocity()) + (player.isOpen() ? "]" : " closed]");
  }
  std::printf("  polls:%s\n", polls.c_str());

  const PlaybackOutcome outcome = playBackHeadless(file.string(), kPlayedTicks);
  if (outcome.result) {
    std::printf("  played: ticks %" PRId64 ", score %" PRId32 ", hash %016" PRIx64 "\n",
                outcome.result->ticks, outcome.result->scoreAtGameOver, outcome.result->hash);
  } else {
    std::printf("  not played: %s\n", without(outcome.error, file.parent_path().string()).c_str());
  }
  checkAsTableEntry(file, player.seed());
}

// `fixture` made larger than 2 GiB (3 GiB, the rest zeros, sparse where the file
// system can), as a damaged or hostile file may be: a 32-bit machine must read it as a
// 64-bit one does, not refuse it.
fs::path hugeCopy(const fs::path& fixture, const ScratchDirectory& dir) {
  const fs::path copy = dir.path() / fixture.filename();
  fs::copy_file(fixture, copy);
  fs::resize_file(copy, std::uintmax_t{3} << 30);
  return copy;
}

int files(const fs::path& corpus) {
  for (const fs::path& file : filesIn(corpus / "score_file")) {
    readScoreFixture(file, file.filename().string());
  }
  for (const fs::path& file : filesIn(corpus / "replay")) {
    readReplayFixture(file, file.filename().string());
  }
  const ScratchDirectory huge;
  readScoreFixture(hugeCopy(corpus / "score_file" / "ten_entries.dat", huge),
                   "ten_entries.dat made 3 GiB");
  readReplayFixture(hugeCopy(corpus / "replay" / "three_records.dat", huge),
                    "three_records.dat made 3 GiB");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "flow") == 0) return flow({argv + 2, argv + argc});
  if (argc == 3 && std::strcmp(argv[1], "files") == 0) return files(argv[2]);
  std::fprintf(stderr,
               "usage: inkfly_cross_check flow [SCENARIO...]\n"
               "       inkfly_cross_check files CORPUS\n");
  return 2;
}
