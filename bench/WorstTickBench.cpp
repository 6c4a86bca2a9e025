// The worst tick the one-player game allows: a spark pair whose 51 picks all fail,
// with 20 balls on the field. A spark wave makes one pick for the first spark's point
// and then up to 51 for the second's, every one scanning the 48,100 candidates and,
// for each, every ball. Measured beside one flow step (the tick's other big cost) and
// the plain spawn pick, and printed as ratios to them and to the 1/15 s frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "balls/MetalBall.h"
#include "render/Texture.h"
#include "solo/SoloMode.h"
#include "support/ReferenceSpawnPick.h"

namespace inkfly {
namespace {

class Still : public Controller {
 public:
  Steering velocity() override { return {}; }
  void poll() override {}
  bool handleEvent(const SDL_Event&) override { return false; }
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

// A game with 20 waiting balls spread over the field (far from each other and from
// the trap) and a firefly that nothing hits.
std::unique_ptr<SoloMode> crowdedGame() {
  TextureCache::setHeadless(true);
  auto scene = std::make_unique<SoloMode>(std::make_unique<Still>(), 12345u);
  scene->effects.clear();
  scene->hitTimer = 1e9f;
  for (int n = 0; n < 20; ++n) {
    scene->balls.push_back(
        std::make_unique<MetalBall>(30.0f + 45 * (n % 5), 30.0f + 40 * (n / 5), 1.0f));
    scene->balls.back()->delay = 1e9f;
  }
  scene->level = std::make_unique<FailingSparkWaves>(scene.get());
  paintTrap(*scene);
  return scene;
}

void BM_FlowStep(benchmark::State& state) {
  auto scene = crowdedGame();
  for (auto _ : state) {
    scene->flow->stepVelocity();
    scene->flow->stepInk();
  }
}
BENCHMARK(BM_FlowStep)->Unit(benchmark::kMillisecond);

void BM_PickSpawnPoint_20Balls(benchmark::State& state) {
  auto scene = crowdedGame();
  for (auto _ : state) benchmark::DoNotOptimize(scene->pickSpawnPoint());
}
BENCHMARK(BM_PickSpawnPoint_20Balls)->Unit(benchmark::kMillisecond);

void BM_ReferencePick_20Balls(benchmark::State& state) {
  auto scene = crowdedGame();
  for (auto _ : state) benchmark::DoNotOptimize(test::referencePickSpawnPoint(*scene));
}
BENCHMARK(BM_ReferencePick_20Balls)->Unit(benchmark::kMillisecond);

void BM_WorstTick(benchmark::State& state) {
  auto scene = crowdedGame();
  for (auto _ : state) {
    scene->update();
    state.PauseTiming();
    if (scene->balls.size() != 20) state.SkipWithError("a spark pair was made after all");
    paintTrap(*scene);  // the flow step moves the trap a little every tick
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorstTick)->Unit(benchmark::kMillisecond);

// Keeps the mean real and CPU time of each benchmark for the ratios printed at the
// end. On a shared machine the CPU times are the steadier figures.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
        const double n = static_cast<double>(run.iterations);
        seconds[run.benchmark_name()] = run.real_accumulated_time / n;
        cpuSeconds[run.benchmark_name()] = run.cpu_accumulated_time / n;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
  std::map<std::string, double> cpuSeconds;
};

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  inkfly::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& s = reporter.seconds;
  const auto& cpu = reporter.cpuSeconds;
  auto has = [&](const char* name) { return s.count(name) != 0; };
  if (has("BM_WorstTick") && has("BM_FlowStep")) {
    for (const auto* times : {&s, &cpu}) {
      const double tick = times->at("BM_WorstTick");
      std::printf("worst tick (%s): %.1f ms = %.1f flow steps = %.2f frames of 1/15 s\n",
                  times == &s ? "real" : "CPU", tick * 1e3, tick / times->at("BM_FlowStep"),
                  tick * 15);
    }
  }
  if (has("BM_PickSpawnPoint_20Balls") && has("BM_ReferencePick_20Balls")) {
    std::printf("spawn pick, 20 balls: %.2f ms, %.2fx the plain pick's time\n",
                s.at("BM_PickSpawnPoint_20Balls") * 1e3,
                s.at("BM_PickSpawnPoint_20Balls") / s.at("BM_ReferencePick_20Balls"));
  }
  return 0;
}
