// Counts the arguments at which the C library's sines and cosines differ between the
// implementations it picks on processors with and without fused multiply-add.
//
//     trig_variants [--limit L]
//
// glibc chooses sinf, cosf, sincosf, sin and cos once, at process start: versions built
// with FMA on processors that have it (and AVX2), plain ones elsewhere. A replay
// recorded on one processor must play alike on the other, so any argument at which
// the two disagree could make a game desync. The tunable
//     GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4,-AVX
// makes a process on an FMA machine pick the plain versions. As the tunable is read at
// process start, this tool compares two processes: itself, as started, and a copy of
// itself started with the tunable, which streams a hash of every block of 65,536
// results through a pipe; blocks that differ are then streamed in full to count and
// show the arguments.
//
// The arguments are every float x with |x| <= L (4096 by default): the rockets' and
// spin balls' headings (a spin ball's heading grows by under 1,600 radians in two
// hours of play), the angles of the vortex phase and of the rings, and the sparks'
// crackle all lie there. The double sin and cos are counted at the same float
// arguments; the game calls them only for the colours of the ink (drawing, which no
// replay depends on), which are counted too, at every float phase with
// 2^-7 <= |phase| <= 2^15 (the phase starts within 10,000 of 0 and moves by at least
// 1/120 per frame).
//
// Not run by the tests: a run takes minutes. The numbers go into the notes of the
// change that introduced the check of the golden replays with the tunable.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "draw/InkRenderer.h"

extern char** environ;

namespace {

constexpr const char* kPlainTunable = "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4,-AVX";
constexpr std::uint32_t kBlock = 65536;

// One function under test: the results for one argument, as 32-bit words.
struct Subject {
  const char* name;
  int words;  // 32-bit words of result per argument
  void (*evaluate)(float x, std::uint32_t* out);
  bool colourPhase;  // arguments are the ink's colour phases, not the heading range
};

std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

void evalSinf(float x, std::uint32_t* out) { out[0] = bitsOf(sinf(x)); }
void evalCosf(float x, std::uint32_t* out) { out[0] = bitsOf(cosf(x)); }
void evalSincosf(float x, std::uint32_t* out) {
  float s, c;
  sincosf(x, &s, &c);
  out[0] = bitsOf(s);
  out[1] = bitsOf(c);
}
void evalSin(float x, std::uint32_t* out) {
  const auto bits = std::bit_cast<std::uint64_t>(sin(static_cast<double>(x)));
  out[0] = static_cast<std::uint32_t>(bits);
  out[1] = static_cast<std::uint32_t>(bits >> 32);
}
void evalCos(float x, std::uint32_t* out) {
  const auto bits = std::bit_cast<std::uint64_t>(cos(static_cast<double>(x)));
  out[0] = static_cast<std::uint32_t>(bits);
  out[1] = static_cast<std::uint32_t>(bits >> 32);
}
// The game's own colour step at phase x: both colours and the next phase.
void evalInkColours(float x, std::uint32_t* out) {
  inkfly::inkPhase = x;
  inkfly::advanceInkColours();
  for (int n = 0; n < 3; ++n) {
    out[n] = bitsOf(inkfly::negativeInkColour[n]);
    out[3 + n] = bitsOf(inkfly::positiveInkColour[n]);
  }
  out[6] = bitsOf(inkfly::inkPhase);
}

const Subject kSubjects[] = {
    {"sinf", 1, evalSinf, false},       {"cosf", 1, evalCosf, false},
    {"sincosf", 2, evalSincosf, false}, {"sin", 2, evalSin, false},
    {"cos", 2, evalCos, false},         {"ink colours", 7, evalInkColours, true},
};
constexpr int kSubjectCount = sizeof kSubjects / sizeof kSubjects[0];
constexpr int kMaxWords = 7;

// The float bit patterns of a subject, as runs of consecutive patterns: for each sign,
// the magnitudes from `low` to `high` (both floats >= 0).
struct Range {
  std::uint32_t first, last;  // inclusive
};

std::vector<Range> rangesOf(const Subject& subject, float limit) {
  const float low = subject.colourPhase ? 0x1p-7f : 0.0f;
  const float high = subject.colourPhase ? 0x1p15f : limit;
  const std::uint32_t a = bitsOf(low), b = bitsOf(high);
  return {{a, b}, {a | 0x80000000u, b | 0x80000000u}};
}

// Block k of a subject's ranges: its first pattern and length.
struct Block {
  std::uint32_t first;
  std::uint32_t count;
};

std::vector<Block> blocksOf(const Subject& subject, float limit) {
  std::vector<Block> blocks;
  for (const Range& r : rangesOf(subject, limit)) {
    for (std::uint64_t p = r.first; p <= r.last; p += kBlock) {
      const std::uint64_t end = std::min<std::uint64_t>(p + kBlock, std::uint64_t{r.last} + 1);
      blocks.push_back({static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(end - p)});
    }
  }
  return blocks;
}

// FNV-1a over the result words of one block.
std::uint64_t hashBlock(const Subject& subject, const Block& block) {
  std::uint64_t h = 14695981039346656037ull;
  std::uint32_t out[kMaxWords];
  for (std::uint32_t n = 0; n < block.count; ++n) {
    subject.evaluate(std::bit_cast<float>(block.first + n), out);
    for (int w = 0; w < subject.words; ++w) {
      h ^= out[w];
      h *= 1099511628211ull;
    }
  }
  return h;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool readAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The copy started with the tunable: "--hashes L" streams every block hash of every
// subject in order; "--values L S K..." streams the raw results of blocks K of
// subject S.
int emit(int argc, char** argv) {
  const float limit = std::strtof(argv[2], nullptr);
  if (std::strcmp(argv[1], "--hashes") == 0) {
    for (const Subject& subject : kSubjects) {
      for (const Block& block : blocksOf(subject, limit)) {
        const std::uint64_t h = hashBlock(subject, block);
        if (!writeAll(STDOUT_FILENO, &h, sizeof h)) return 1;
      }
    }
    return 0;
  }
  const Subject& subject = kSubjects[std::atoi(argv[3])];
  const std::vector<Block> blocks = blocksOf(subject, limit);
  std::uint32_t out[kMaxWords];
  for (int a = 4; a < argc; ++a) {
    const Block& block = blocks[static_cast<std::size_t>(std::atoll(argv[a]))];
    for (std::uint32_t n = 0; n < block.count; ++n) {
      subject.evaluate(std::bit_cast<float>(block.first + n), out);
      if (!writeAll(STDOUT_FILENO, out, sizeof(std::uint32_t) * subject.words)) return 1;
    }
  }
  return 0;
}

// Starts this program with the tunable and `arguments`; returns the read end of its
// standard output and its process id.
pid_t startPlainCopy(const std::vector<std::string>& arguments, int& readEnd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  std::string self = "/proc/self/exe";
  argv.push_back(self.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "GLIBC_TUNABLES=", 15) != 0) env.push_back(*e);
  }
  std::string tunable = kPlainTunable;
  env.push_back(tunable.data());
  env.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), env.data()) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  readEnd = fds[0];
  return pid;
}

bool finish(pid_t pid, int readEnd) {
  close(readEnd);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int compare(float limit) {
  if (std::getenv("GLIBC_TUNABLES") != nullptr) {
    std::printf("note: GLIBC_TUNABLES is set for this process too: %s\n",
                std::getenv("GLIBC_TUNABLES"));
  }
  __builtin_cpu_init();
  std::printf("this processor: fma %s, avx2 %s; the copy runs with %s\n",
              __builtin_cpu_supports("fma") ? "yes" : "no",
              __builtin_cpu_supports("avx2") ? "yes" : "no", kPlainTunable);
  std::printf(
      "headings and angles: every float with |x| <= %g; ink colours: every float "
      "phase with 2^-7 <= |phase| <= 2^15\n\n",
      static_cast<double>(limit));
  const auto start = std::chrono::steady_clock::now();
  char limitText[32];
  std::snprintf(limitText, sizeof limitText, "%.9g", static_cast<double>(limit));

  int readEnd = -1;
  const pid_t copy = startPlainCopy({"--hashes", limitText}, readEnd);
  if (copy < 0) {
    std::perror("trig_variants: cannot start the plain copy");
    return 1;
  }
  std::vector<std::vector<std::size_t>> differing(kSubjectCount);
  std::vector<std::uint64_t> arguments(kSubjectCount);
  for (int s = 0; s < kSubjectCount; ++s) {
    const std::vector<Block> blocks = blocksOf(kSubjects[s], limit);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      std::uint64_t theirs = 0;
      if (!readAll(readEnd, &theirs, sizeof theirs)) {
        std::fprintf(stderr, "trig_variants: the plain copy stopped early\n");
        return 1;
      }
      arguments[s] += blocks[k].count;
      if (hashBlock(kSubjects[s], blocks[k]) != theirs) differing[s].push_back(k);
    }
  }
  if (!finish(copy, readEnd)) {
    std::fprintf(stderr, "trig_variants: the plain copy failed\n");
    return 1;
  }

  std::printf("%-12s %14s %12s  first differing arguments\n", "function", "arguments", "differing");
  for (int s = 0; s < kSubjectCount; ++s) {
    const Subject& subject = kSubjects[s];
    std::uint64_t count = 0;
    std::string examples;
    if (!differing[s].empty()) {
      std::vector<std::string> args = {"--values", limitText, std::to_string(s)};
      for (std::size_t k : differing[s]) args.push_back(std::to_string(k));
      const pid_t values = startPlainCopy(args, readEnd);
      const std::vector<Block> blocks = blocksOf(subject, limit);
      std::uint32_t ours[kMaxWords], theirs[kMaxWords];
      for (std::size_t k : differing[s]) {
        for (std::uint32_t n = 0; n < blocks[k].count; ++n) {
          const float x = std::bit_cast<float>(blocks[k].first + n);
          subject.evaluate(x, ours);
          if (!readAll(readEnd, theirs, sizeof(std::uint32_t) * subject.words)) return 1;
          if (std::memcmp(ours, theirs, sizeof(std::uint32_t) * subject.words) == 0) continue;
          if (++count <= 3) {
            char text[48];
            std::snprintf(text, sizeof text, " %a", static_cast<double>(x));
            examples += text;
          }
        }
      }
      if (!finish(values, readEnd)) return 1;
    }
    std::printf("%-12s %14" PRIu64 " %12" PRIu64 " %s\n", subject.name, arguments[s], count,
                examples.c_str());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("\n%.0f s\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 &&
      (std::strcmp(argv[1], "--hashes") == 0 || std::strcmp(argv[1], "--values") == 0)) {
    return emit(argc, argv);
  }
  float limit = 4096.0f;
  if (argc == 3 && std::strcmp(argv[1], "--limit") == 0) {
    limit = std::strtof(argv[2], nullptr);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: trig_variants [--limit L]\n");
    return 2;
  }
  if (!(limit >= 0.0f && limit <= 3.4e38f)) {
    std::fprintf(stderr, "trig_variants: the limit is a float, 0 or more\n");
    return 2;
  }
  return compare(limit);
}
