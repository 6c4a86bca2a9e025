// A score table of 187,190 records (4 MB, the most the game reads): how long it takes
// to load, to offer a result to (the game-over screen: read again under the lock,
// saved, synced) and to list for one frame, beside the plain listing the game used to
// do every frame (a copy of every entry and the text of every row, most of them far off
// the screen), measured in the same run and printed as ratios. Then a table of ten
// entries whose names are 400,000 bytes long (a file written elsewhere), listed and
// drawn beside the same table with short names.
//
//   cmake --preset ci && cmake --build --preset ci --target inkfly_score_table_bench -j2
//   build/ci/bench/inkfly_score_table_bench
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24"
//     build/ci/bench/inkfly_score_table_bench      (adds the frames drawn with OpenGL)

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Video.h"
#include "draw/BitmapText.h"
#include "draw/ScoreTableDrawing.h"
#include "game/scores/LocalScoreTable.h"
#include "game/scores/ScoreFile.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 187190;

// The records, names of up to six digits: the file comes to just under 4 MB.
std::vector<ScoreEntry> records() {
  std::vector<ScoreEntry> all;
  for (int i = 0; i < kRecords; ++i) {
    all.push_back({(i * 7919) % 100000, "p" + std::to_string(i % 1000000), 1700000000 + i,
                   static_cast<std::uint32_t>(i)});
  }
  return all;
}

// A score file holding `entries` in the order given.
std::vector<std::uint8_t> fileOf(const std::vector<ScoreEntry>& entries) {
  ScoreSet one;
  std::vector<std::uint8_t> bytes = encodeScoreFile(one);  // the count, patched below
  for (const ScoreEntry& entry : entries) {
    const std::vector<std::uint8_t> record = encodeScoreFile(ScoreSet{entry});
    bytes.insert(bytes.end(), record.begin() + 4, record.end());
  }
  const std::uint32_t count = static_cast<std::uint32_t>(entries.size());
  for (int b = 0; b < 4; ++b) bytes[b] = static_cast<std::uint8_t>(count >> (8 * b));
  return bytes;
}

void install(const std::vector<std::uint8_t>& bytes) {
  std::FILE* out = std::fopen("scores/scores.dat", "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

std::vector<std::uint8_t>& bestFirstFile() {
  static std::vector<std::uint8_t> file = [] {
    std::vector<ScoreEntry> all = records();
    std::sort(all.begin(), all.end(), RanksBefore{});
    return fileOf(all);
  }();
  return file;
}

std::vector<std::uint8_t>& shuffledFile() {
  static std::vector<std::uint8_t> file = [] {
    std::vector<ScoreEntry> all = records();
    std::shuffle(all.begin(), all.end(), std::mt19937(12345));
    return fileOf(all);
  }();
  return file;
}

const ScoreSet& table() {
  static const ScoreSet all = parseScoreFile(bestFirstFile().data(), bestFirstFile().size());
  return all;
}

void Load(benchmark::State& state, std::vector<std::uint8_t>& (*file)()) {
  install(file());
  for (auto _ : state) {
    LocalScoreTable scores;
    benchmark::DoNotOptimize(scores.size());
  }
}

void OfferAtGameOver(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    install(bestFirstFile());
    state.ResumeTiming();
    LocalScoreTable scores;
    benchmark::DoNotOptimize(scores.offer({200000, "new", 1800000000, 4000000000u}));
  }
}

// The plain frame: what the listing cost before it skipped the rows off the screen.
void PlainListing(benchmark::State& state) {
  for (auto _ : state) {
    const ScoreSet copy = table();
    std::size_t characters = 0;
    for (const ScoreEntry& entry : copy) characters += scoreRowText(entry).size();
    benchmark::DoNotOptimize(characters);
  }
}

void Listing(benchmark::State& state) {
  const auto saved = [](const ScoreEntry&) { return true; };
  for (auto _ : state)
    benchmark::DoNotOptimize(tableListing("Local High Scores", table(), -1, saved));
}

// With OpenGL: the plain draw as the game had it, and the table's draw now.
void PlainDrawFrame(benchmark::State& state) {
  for (auto _ : state) {
    const ScoreSet rows = table();
    const int n = static_cast<int>(rows.size());
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2f(65.0f, static_cast<float>(112 + 4 * n));
    drawBitmapText("Local High Scores");
    int i = 0;
    for (const ScoreEntry& entry : rows) {
      glColor3f(1.0f, 1.0f, 1.0f);
      glRasterPos2f(65.0f, static_cast<float>(104 + 4 * n - 8 * i));
      drawBitmapText(scoreRowText(entry));
      ++i;
    }
    glFinish();
  }
}

void DrawFrame(benchmark::State& state) {
  install(bestFirstFile());
  LocalScoreTable scores;
  scores.size();
  for (auto _ : state) {
    drawListing(scores.listing(-1));
    glFinish();
  }
}

// Ten entries with names of `nameBytes` bytes each.
ScoreSet tenEntries(std::size_t nameBytes) {
  ScoreSet ten;
  for (int i = 0; i < 10; ++i) {
    ten.insert({1000 - i, std::string(nameBytes, static_cast<char>('a' + i)), 1700000000 + i,
                static_cast<std::uint32_t>(i)});
  }
  return ten;
}

constexpr std::size_t kLongName = 400000;
constexpr std::size_t kShortName = 6;

void NamesListing(benchmark::State& state, std::size_t nameBytes) {
  install(encodeScoreFile(tenEntries(nameBytes)));
  LocalScoreTable scores;
  scores.size();
  for (auto _ : state) benchmark::DoNotOptimize(scores.listing(-1));
}

void NamesDrawFrame(benchmark::State& state, std::size_t nameBytes) {
  install(encodeScoreFile(tenEntries(nameBytes)));
  LocalScoreTable scores;
  scores.size();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    drawListing(scores.listing(-1));
    glFinish();
  }
}

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred) times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;  // ms per iteration
};

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  benchmark::Initialize(&argc, argv);
  char scratch[] = "/tmp/inkfly-bench-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) return 1;
  fs::current_path(scratch);
  fs::create_directory("scores");

  const auto add = [](const char* name, auto function) {
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  add("LoadBestFirst", [](benchmark::State& s) { Load(s, bestFirstFile); });
  add("LoadShuffled", [](benchmark::State& s) { Load(s, shuffledFile); });
  add("OfferAtGameOver", OfferAtGameOver);
  add("PlainListing", PlainListing);
  add("Listing", Listing);
  add("ShortNamesListing", [](benchmark::State& s) { NamesListing(s, kShortName); });
  add("LongNamesListing", [](benchmark::State& s) { NamesListing(s, kLongName); });
  const bool drawn = std::getenv("DISPLAY") != nullptr && SDL_Init(SDL_INIT_VIDEO) == 0;
  if (drawn) {
    setVideoMode();
    add("PlainDrawFrame", PlainDrawFrame);
    add("DrawFrame", DrawFrame);
    add("ShortNamesDrawFrame", [](benchmark::State& s) { NamesDrawFrame(s, kShortName); });
    add("LongNamesDrawFrame", [](benchmark::State& s) { NamesDrawFrame(s, kLongName); });
  } else {
    std::printf("no OpenGL window (DISPLAY unset?): the drawn frames are not timed\n");
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (drawn) SDL_Quit();
  fs::current_path("/");
  fs::remove_all(scratch);

  auto& t = reporter.times;
  std::printf("\nA table of %d records (%zu bytes):\n", kRecords, bestFirstFile().size());
  std::printf("  loaded in %.1f ms as the game writes it, %.1f ms in random order\n",
              t["LoadBestFirst"], t["LoadShuffled"]);
  std::printf("  offered a result at game over (read under the lock, saved, synced): %.1f ms\n",
              t["OfferAtGameOver"]);
  std::printf("  one frame's listing: %.3f ms, %.5f of the plain listing's %.1f ms\n", t["Listing"],
              t["Listing"] / t["PlainListing"], t["PlainListing"]);
  if (drawn) {
    std::printf("  one frame drawn: %.3f ms, %.5f of the plain draw's %.1f ms\n", t["DrawFrame"],
                t["DrawFrame"] / t["PlainDrawFrame"], t["PlainDrawFrame"]);
  }
  std::printf("\nTen entries with names of %zu bytes, against names of %zu bytes:\n", kLongName,
              kShortName);
  std::printf("  one frame's listing: %.4f ms, %.1f times the short names' %.4f ms\n",
              t["LongNamesListing"], t["LongNamesListing"] / t["ShortNamesListing"],
              t["ShortNamesListing"]);
  if (drawn) {
    std::printf("  one frame drawn: %.3f ms, %.1f times the short names' %.3f ms\n",
                t["LongNamesDrawFrame"], t["LongNamesDrawFrame"] / t["ShortNamesDrawFrame"],
                t["ShortNamesDrawFrame"]);
  }
  return 0;
}
