// Plays a replay file without a window and prints what the game came to:
//     replay_runner FILE [--max-ticks N]
// prints, one "name: value" line each,
//     seed: <the seed in the file's header>
//     ticks: <updates run>
//     score at game over: <the score offered to the table, or "none">
//     hash: <the state hash after the last tick, 16 hex digits>
// and exits 0. A missing, unreadable or too short file, or bad arguments, give a
// message on standard error and exit status 1 (2 for bad arguments).
//
// The run goes on until the recorded ticks have all been played and the game is over,
// or for at most N ticks (by default two hours of game time). The golden replays in
// tests/replays/ list exactly these values; see tests/replays/README.md.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "solo/HeadlessPlayback.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kUnplayable = 1;

int usage(const char* message) {
  std::fprintf(stderr, "replay_runner: %s\nusage: replay_runner FILE [--max-ticks N]\n", message);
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

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::int64_t maxTicks = inkfly::kDefaultMaxTicks;
  for (int n = 1; n < argc; ++n) {
    if (std::strcmp(argv[n], "--max-ticks") == 0) {
      if (n + 1 >= argc) return usage("--max-ticks needs a number");
      if (!parseCount(argv[++n], maxTicks)) {
        return usage("--max-ticks takes a whole number of ticks, 0 or more");
      }
    } else if (argv[n][0] == '-' && argv[n][1] != '\0') {
      return usage((std::string("unknown option ") + argv[n]).c_str());
    } else if (file.empty()) {
      file = argv[n];
    } else {
      return usage("only one replay file at a time");
    }
  }
  if (file.empty()) return usage("no replay file given");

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
  return 0;
}
