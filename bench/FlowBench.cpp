// Times one flow step (stepVelocity + stepInk) of the game's solver and of the plain
// reference on the same stirred 300 x 225 flow, and one drawInk frame, then prints
// each as a ratio to the reference step measured in the same run (absolute times
// drift on a shared machine; ratios much less).
//
//   cmake --preset ci && cmake --build --preset ci -j2
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24"
//     build/ci/bench/inkfly_flow_bench --benchmark_repetitions=5      (one line)
// Without DISPLAY the drawInk figure is skipped with a note; with repetitions the
// ratios use the medians.

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flow/FlowSolver.h"
#include "flow/InkRenderer.h"
#include "shell/Video.h"
#include "support/ReferenceFlow.h"
#include "support/StirredFlow.h"

namespace inkfly {
namespace {

// Steps of the scenario run before timing starts, so the flow is busy.
constexpr int kWarmUpSteps = 150;

template <class Flow, class Pour>
void runScenario(Flow& flow, Pour pour, int from, int to) {
  for (int n = from; n < to; ++n) {
    test::stirredStep(
        n, [&](float x, float y, float fx, float fy) { flow.stir(x, y, fx, fy); }, pour);
    flow.stepVelocity();
    flow.stepInk();
  }
}

void ReferenceStep(benchmark::State& state) {
  test::ReferenceFlow flow(300, 225, 0, 0, 300, 225, 0, 0);
  auto pour = [&](float x, float y, float amount) { flow.addInk(x, y, amount); };
  runScenario(flow, pour, 0, kWarmUpSteps);
  int n = kWarmUpSteps;
  for (auto _ : state) {
    runScenario(flow, pour, n, n + 1);
    ++n;
  }
  benchmark::DoNotOptimize(flow.ink().data());
}

void ShippedStep(benchmark::State& state) {
  FlowSolver flow(300, 225, 0, 0, 300, 225, 0, 0);
  auto pour = [&](float x, float y, float amount) { flow.ink.addAt(x, y, amount); };
  runScenario(flow, pour, 0, kWarmUpSteps);
  int n = kWarmUpSteps;
  for (auto _ : state) {
    runScenario(flow, pour, n, n + 1);
    ++n;
  }
  benchmark::DoNotOptimize(flow.ink.value.data());
}

void DrawInkFrame(benchmark::State& state) {
  FlowSolver flow(300, 225, 0, 0, 300, 225, 0, 0);
  runScenario(
      flow, [&](float x, float y, float amount) { flow.ink.addAt(x, y, amount); }, 0, kWarmUpSteps);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    drawInk(flow.ink, 300, 225);
    glFinish();  // count the rasterising too, not only the calls that queue it
  }
}

// Keeps each benchmark's real time per iteration for the ratios: the median when
// the run is repeated (--benchmark_repetitions), else the one measurement.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times[name] = run.GetAdjustedRealTime();
        medians.insert(name);
      } else if (run.run_type == Run::RT_Iteration && medians.count(name) == 0) {
        times[name] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> times;  // in the benchmarks' unit (ms)
  std::set<std::string> medians;
};

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("ReferenceStep", ReferenceStep)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("ShippedStep", ShippedStep)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
  if (haveDisplay) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::printf("SDL_Init failed (%s): drawInk not timed\n", SDL_GetError());
    } else {
      setVideoMode();
      benchmark::RegisterBenchmark("DrawInkFrame", DrawInkFrame)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  } else {
    std::printf("DISPLAY is not set: drawInk needs an OpenGL window and is not timed\n");
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (haveDisplay) SDL_Quit();

  const auto reference = reporter.times.find("ReferenceStep");
  if (reference == reporter.times.end() || reference->second <= 0) return 0;
  std::printf("\nRatios to the reference step (stepVelocity + stepInk) of this run:\n");
  for (const auto& [name, time] : reporter.times) {
    std::printf("  %-14s %6.3f\n", name.c_str(), time / reference->second);
  }
  return 0;
}
