// Plays replay files without a window.
//
//     replay_runner FILE [--max-ticks N] [--stats]
// plays one replay and prints, one "name: value" line each,
//     seed: <the seed in the file's header>
//     ticks: <updates run>
//     score at game over: <the score offered to the table, or "none">
//     hash: <the state hash after the last tick, 16 hex digits>
// and with --stats, for the whole playback, the balls spawned and killed by kind, how
// long the longest of each kind was active, the vortex cycles, spark pairs made, met
// and defused, links made, rockets turning across pi, the highest combo and level, and
// the ticks of the fatal hit and of game over (see src/game/solo/GameStats.h). Exit status 0; a
// missing, unreadable or too short file gives a message on standard error and exit
// status 1.
//
//     replay_runner --check-table DIR [--max-ticks N]
// reads the score table DIR/scores.dat and plays the replay of every entry,
// DIR/replay-<seed>.dat, saying entry by entry whether it reproduces the entry's
// score, or why not: the replay is missing, damaged, or plays to a different score.
// Exit status 0 when every entry is reproduced, 1 when any is not or there is no
// table, so a table can be trusted or its doctored entries found.
//
// Bad arguments give the usage and exit status 2. A run goes on until the recorded
// ticks have all been played and the game is over, or for at most N ticks (by default
// two hours of game time). The golden replays in tests/replays/ list exactly these
// values; see tests/replays/README.md.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/solo/HeadlessPlayback.h"
#include "game/solo/TableCheck.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kUnplayable = 1;
constexpr int kNotReproduced = 1;

int usage(const char* message) {
  std::fprintf(stderr,
               "replay_runner: %s\n"
               "usage: replay_runner FILE [--max-ticks N] [--stats]\n"
               "       replay_runner --check-table DIR [--max-ticks N]\n",
               message);
  return kBadArguments;
}

// A whole non-negative decimal number, nothing else.
bool parseCount(const char* text, std::int64_t& value) {
  if (*text == '\0') return false;
  value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    if (value > (INT64_MAX - 9) / 10) return false;
    value = value * 10 + (*c - '0');
  }
  return true;
}

int playOne(const std::string& file, std::int64_t maxTicks, bool stats) {
  const inkfly::PlaybackOutcome outcome = inkfly::playBackHeadless(file, maxTicks);
  if (!outcome.result) {
    std::fprintf(stderr, "replay_runner: %s\n", outcome.error.c_str());
    return kUnplayable;
  }
  const inkfly::PlaybackResult& r = *outcome.result;
  std::printf("seed: %" PRIu32 "\n", r.seed);
  std::printf("ticks: %" PRId64 "\n", r.ticks);
  if (r.scoreAtGameOver >= 0) {
    std::printf("score at game over: %" PRId32 "\n", r.scoreAtGameOver);
  } else {
    std::printf("score at game over: none\n");
  }
  std::printf("hash: %016" PRIx64 "\n", r.hash);
  if (stats) std::fputs(inkfly::formatStats(r.stats).c_str(), stdout);
  return 0;
}

// A name from a table that may be hostile, fit for one line of a terminal: bytes
// outside printable ASCII become '?', and a long name is cut.
std::string printable(const std::string& name) {
  constexpr std::size_t kShown = 40;
  std::string shown;
  for (std::size_t n = 0; n < name.size() && n < kShown; ++n) {
    const unsigned char c = static_cast<unsigned char>(name[n]);
    shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  if (name.size() > kShown) shown += "...";
  return shown;
}

int checkTable(const std::string& dir, std::int64_t maxTicks) {
  const inkfly::TableCheck check = inkfly::checkTable(dir, maxTicks);
  if (!check.tableFound) {
    std::fprintf(stderr, "replay_runner: %s/scores.dat: no score table to check\n", dir.c_str());
    return kNotReproduced;
  }
  int reproduced = 0;
  int rank = 0;
  for (const inkfly::EntryCheck& e : check.entries) {
    ++rank;
    const bool ok = e.verdict == inkfly::EntryVerdict::kReproduced;
    reproduced += ok ? 1 : 0;
    const std::string verdict =
        ok ? (e.reason.empty() ? "reproduced" : "reproduced (" + e.reason + ")") : e.reason;
    std::printf("%d. %" PRId32 " %s (seed %" PRIu32 "): %s\n", rank, e.entry.score,
                printable(e.entry.name).c_str(), e.entry.seed, verdict.c_str());
  }
  std::printf("%d of %zu entries reproduced\n", reproduced, check.entries.size());
  return reproduced == static_cast<int>(check.entries.size()) ? 0 : kNotReproduced;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::string tableDir;
  bool tableGiven = false;
  bool stats = false;
  std::int64_t maxTicks = inkfly::kDefaultMaxTicks;
  for (int n = 1; n < argc; ++n) {
    if (std::strcmp(argv[n], "--max-ticks") == 0) {
      if (n + 1 >= argc) return usage("--max-ticks needs a number");
      if (!parseCount(argv[++n], maxTicks)) {
        return usage("--max-ticks takes a whole number of ticks, 0 or more");
      }
    } else if (std::strcmp(argv[n], "--stats") == 0) {
      stats = true;
    } else if (std::strcmp(argv[n], "--check-table") == 0) {
      if (n + 1 >= argc) return usage("--check-table needs a directory");
      if (tableGiven) return usage("only one table at a time");
      tableGiven = true;
      tableDir = argv[++n];
    } else if (argv[n][0] == '-' && argv[n][1] != '\0') {
      return usage((std::string("unknown option ") + argv[n]).c_str());
    } else if (file.empty()) {
      file = argv[n];
    } else {
      return usage("only one replay file at a time");
    }
  }
  if (tableGiven) {
    if (!file.empty()) return usage("--check-table takes no replay file");
    if (stats) return usage("--stats is for one replay file");
    return checkTable(tableDir, maxTicks);
  }
  if (file.empty()) return usage("no replay file given");
  return playOne(file, maxTicks, stats);
}
