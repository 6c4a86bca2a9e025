// The one-player game's costs beyond the flow, from one run, on every instruction-set
// path this processor has:
// - one spawn pick with 0, 5 and 20 balls on the field, as a ratio to the plain pick
//   (the tests' oracle) with as many balls;
// - the worst tick the game allows: a spark pair whose 51 picks all fail, with 20
//   balls on the field (a spark wave makes one pick for the first spark's point, then
//   up to 51 for the second's), in milliseconds and as a ratio to the plain pick;
// - headless playback of the longest golden game (tests/replays/golden.txt), in ticks
//   per second, checked against the manifest's tick count and state hash.
//
//   cmake --preset ci && cmake --build --preset ci -j2 --target inkfly_solo_bench
//   build/ci/bench/inkfly_solo_bench
// See BenchReport.h for the defaults.

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "game/balls/MetalBall.h"
#include "game/base/SimdPath.h"
#include "game/solo/HeadlessPlayback.h"
#include "game/solo/SoloMode.h"
#include "support/ReferenceSpawnPick.h"

namespace inkfly {
namespace {

class Still : public Controller {
 public:
  Steering velocity() override { return {}; }
  void poll() override {}
};

// A level whose every update is a spark wave that comes to nothing: the wave's own
// pick, then a pair at the right edge, where every pick lands within 150 units.
class FailingSparkWaves : public Level {
 public:
  explicit FailingSparkWaves(SoloMode* scene) : scene_(scene) {}
  void update() override { spawnWave(); }
  bool isFinished() override { return false; }
  void spawnWave() override {
    benchmark::DoNotOptimize(scene_->pickSpawnPoint());
    scene_->spawnSparkPair(kPairX, kPairY);
  }
  static constexpr float kPairX = 277.0f, kPairY = 112.0f;

 private:
  SoloMode* scene_;  // not owned
};

// Ink so negative in the last five columns scanned (x 275 to 279, all of y) that
// every pick lands there, at most 92 units from (277, 112).
void paintTrap(SoloMode& scene) {
  for (int x = 275; x <= 279; ++x) {
    for (int y = 20; y <= 204; ++y) scene.flow->ink.setAt(x + 0.5f, y + 0.5f, -1e4f);
  }
}

// A game with `balls` waiting balls spread over the field (far from each other and
// from the trap) and a firefly that nothing hits.
std::unique_ptr<SoloMode> crowdedGame(int balls) {
  auto scene = std::make_unique<SoloMode>(std::make_unique<Still>(), 12345u);
  scene->effects.clear();
  scene->hitTimer = 1e9f;
  for (int n = 0; n < balls; ++n) {
    scene->balls.push_back(
        std::make_unique<MetalBall>(30.0f + 45 * (n % 5), 30.0f + 40 * (n / 5), 1.0f));
    scene->balls.back()->delay = 1e9f;
  }
  scene->level = std::make_unique<FailingSparkWaves>(scene.get());
  paintTrap(*scene);
  return scene;
}

void ReferencePick(benchmark::State& state, int balls) {
  auto scene = crowdedGame(balls);
  for (auto _ : state) benchmark::DoNotOptimize(test::referencePickSpawnPoint(*scene));
}

void Pick(benchmark::State& state, int balls, SimdPath path) {
  ScopedSimdPath use(path);
  auto scene = crowdedGame(balls);
  for (auto _ : state) benchmark::DoNotOptimize(scene->pickSpawnPoint());
}

void WorstTick(benchmark::State& state, SimdPath path) {
  ScopedSimdPath use(path);
  auto scene = crowdedGame(20);
  for (auto _ : state) {
    scene->update();
    state.PauseTiming();
    if (scene->balls.size() != 20) state.SkipWithError("a spark pair was made after all");
    paintTrap(*scene);  // the flow step moves the trap a little every tick
    state.ResumeTiming();
  }
}

struct Golden {
  std::string file;
  std::int64_t ticks = -1;
  std::uint64_t hash = 0;
};

// The longest game of the manifest (a line: file seed ticks score hash).
Golden longestGolden() {
  const std::string directory = std::string(INKFLY_SOURCE_DIR) + "/tests/replays/";
  std::ifstream in(directory + "golden.txt");
  Golden longest;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Golden entry;
    std::string seed, score, hash;
    if (!(fields >> entry.file >> seed >> entry.ticks >> score >> hash)) continue;
    entry.hash = std::stoull(hash, nullptr, 16);
    entry.file = directory + entry.file;
    if (entry.ticks > longest.ticks) longest = entry;
  }
  return longest;
}

void Playback(benchmark::State& state, const Golden& golden, SimdPath path) {
  ScopedSimdPath use(path);
  for (auto _ : state) {
    const PlaybackOutcome outcome = playBackHeadless(golden.file, golden.ticks + 1);
    if (!outcome.result || outcome.result->ticks != golden.ticks ||
        outcome.result->hash != golden.hash) {
      state.SkipWithError("the golden game played differently");
      break;
    }
  }
  state.counters["ticks"] = static_cast<double>(golden.ticks);
}

constexpr int kBallCounts[] = {0, 5, 20};

std::string pickName(int balls) { return "Pick" + std::to_string(balls) + "Balls"; }

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  std::vector<char*> args = bench::withDefaults(argc, argv);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  auto timed = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  const std::vector<SimdPath> paths = runnableSimdPaths();
  for (int balls : kBallCounts) {
    timed(benchmark::RegisterBenchmark(("Reference" + pickName(balls)).c_str(), ReferencePick,
                                       balls));
    for (SimdPath path : paths) {
      timed(benchmark::RegisterBenchmark((pickName(balls) + "/" + simdPathName(path)).c_str(), Pick,
                                         balls, path));
    }
  }
  for (SimdPath path : paths) {
    timed(benchmark::RegisterBenchmark((std::string("WorstTick/") + simdPathName(path)).c_str(),
                                       WorstTick, path));
  }
  const Golden golden = longestGolden();
  if (golden.ticks > 0) {
    for (SimdPath path : paths) {
      timed(benchmark::RegisterBenchmark((std::string("Playback/") + simdPathName(path)).c_str(),
                                         Playback, golden, path)
                ->Iterations(1));
    }
  } else {
    std::printf("no golden game found in tests/replays/golden.txt: playback not timed\n");
  }

  bench::RecordingReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  benchmark::Shutdown();

  std::printf("\nThis processor runs the paths:");
  for (SimdPath path : paths) std::printf(" %s", simdPathName(path));
  std::printf(" (the game uses %s)\n", simdPathName(activeSimdPath()));
  for (int balls : kBallCounts) {
    const std::string reference = "Reference" + pickName(balls);
    bench::printRatioHeading(reference + ", the plain pick");
    for (SimdPath path : paths)
      bench::printRatio(r, pickName(balls) + "/" + simdPathName(path), reference);
  }
  bench::printRatioHeading("ReferencePick20Balls, the plain pick");
  for (SimdPath path : paths) {
    bench::printRatio(r, std::string("WorstTick/") + simdPathName(path), "ReferencePick20Balls");
  }
  std::printf("\nThe worst tick (20 balls, a spark pair's 51 failed picks), CPU / real:\n");
  for (SimdPath path : paths) {
    const std::string name = std::string("WorstTick/") + simdPathName(path);
    if (!r.has(name)) continue;
    std::printf("  %-28s %8.2f ms  %8.2f ms\n", name.c_str(), r.cpu.at(name), r.real.at(name));
  }
  if (golden.ticks > 0) {
    std::printf("\nHeadless playback of %s (%" PRId64 " ticks), ticks per second, CPU / real:\n",
                golden.file.c_str(), golden.ticks);
    for (SimdPath path : paths) {
      const std::string name = std::string("Playback/") + simdPathName(path);
      if (!r.has(name)) continue;
      std::printf("  %-28s %8.0f  %8.0f\n", name.c_str(), golden.ticks / (r.cpu.at(name) / 1000),
                  golden.ticks / (r.real.at(name) / 1000));
    }
  }
  return 0;
}
