// Times one flow step (stepVelocity + stepInk) of the plain reference and of the game's
// solver on every instruction-set path this processor has, for the game's flow and for
// the menus' text flow (viscosity 0.0001), on the same stirred 300 x 225 scenario, and
// one drawInk frame; then prints each step as a ratio to the reference step of the
// same kind measured in the same run (absolute times drift on a shared machine; ratios
// much less).
//
//   cmake --preset ci && cmake --build --preset ci -j2 --target inkfly_flow_bench
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24"
//     build/ci/bench/inkfly_flow_bench --benchmark_repetitions=5      (one line)
// Without DISPLAY the drawInk figure is skipped with a note; with repetitions the
// ratios use the medians. Ratios are printed for CPU time (the steadier figure when
// other programs share the processor) and for real time.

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
#include "shell/SimdPath.h"
#include "shell/Video.h"
#include "support/ReferenceFlow.h"
#include "support/StirredFlow.h"

namespace inkfly {
namespace {

// Steps of the scenario run before timing starts, so the flow is busy.
constexpr int kWarmUpSteps = 150;

// The two flows the game runs: the playfield's and the menus' text flow.
constexpr float kGameViscosity = 0.0f;
constexpr float kTextViscosity = 0.0001f;

template <class Flow, class Pour>
void runScenario(Flow& flow, Pour pour, int from, int to) {
  for (int n = from; n < to; ++n) {
    test::stirredStep(
        n, [&](float x, float y, float fx, float fy) { flow.stir(x, y, fx, fy); }, pour);
    flow.stepVelocity();
    flow.stepInk();
  }
}

void ReferenceStep(benchmark::State& state, float viscosity) {
  test::ReferenceFlow flow(300, 225, 0, 0, 300, 225, 0, viscosity);
  auto pour = [&](float x, float y, float amount) { flow.addInk(x, y, amount); };
  runScenario(flow, pour, 0, kWarmUpSteps);
  int n = kWarmUpSteps;
  for (auto _ : state) {
    runScenario(flow, pour, n, n + 1);
    ++n;
  }
  benchmark::DoNotOptimize(flow.ink().data());
}

void ShippedStep(benchmark::State& state, float viscosity, SimdPath path) {
  ScopedSimdPath use(path);
  FlowSolver flow(300, 225, 0, 0, 300, 225, 0, viscosity);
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

// Keeps each benchmark's real and CPU time per iteration for the ratios: the medians
// when the run is repeated (--benchmark_repetitions), else the one measurement.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && medians.count(name) == 0)) {
        real[name] = run.GetAdjustedRealTime();
        cpu[name] = run.GetAdjustedCPUTime();
        order.insert(name);
      }
      if (median) medians.insert(name);
    }
  }
  std::map<std::string, double> real;  // in the benchmarks' unit (ms)
  std::map<std::string, double> cpu;
  std::set<std::string> medians;
  std::set<std::string> order;
};

void printRatios(const RecordingReporter& reporter, const char* reference, const char* prefix) {
  const auto cpuReference = reporter.cpu.find(reference);
  const auto realReference = reporter.real.find(reference);
  if (cpuReference == reporter.cpu.end() || cpuReference->second <= 0) return;
  std::printf("\nAs a fraction of %s (speed-up in brackets), CPU time / real time:\n", reference);
  for (const std::string& name : reporter.order) {
    if (name.rfind(prefix, 0) != 0) continue;
    const double cpu = reporter.cpu.at(name) / cpuReference->second;
    const double real = reporter.real.at(name) / realReference->second;
    std::printf("  %-24s %6.3f (%5.1fx)   %6.3f (%5.1fx)\n", name.c_str(), cpu, 1 / cpu, real,
                1 / real);
  }
}

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  benchmark::Initialize(&argc, argv);
  auto timed = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  timed(benchmark::RegisterBenchmark("ReferenceStep", ReferenceStep, kGameViscosity));
  timed(benchmark::RegisterBenchmark("ReferenceTextStep", ReferenceStep, kTextViscosity));
  for (SimdPath path : runnableSimdPaths()) {
    const std::string name = simdPathName(path);
    timed(benchmark::RegisterBenchmark(("Step/" + name).c_str(), ShippedStep, kGameViscosity,
                                       path));
    timed(benchmark::RegisterBenchmark(("TextStep/" + name).c_str(), ShippedStep,
                                       kTextViscosity, path));
  }

  const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
  if (haveDisplay) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::printf("SDL_Init failed (%s): drawInk not timed\n", SDL_GetError());
    } else {
      setVideoMode();
      timed(benchmark::RegisterBenchmark("DrawInkFrame", DrawInkFrame));
    }
  } else {
    std::printf("DISPLAY is not set: drawInk needs an OpenGL window and is not timed\n");
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (haveDisplay) SDL_Quit();

  std::printf("\nThis processor runs the paths:");
  for (SimdPath path : runnableSimdPaths()) std::printf(" %s", simdPathName(path));
  std::printf(" (the game uses %s)\n", simdPathName(activeSimdPath()));
  printRatios(reporter, "ReferenceStep", "Step/");
  printRatios(reporter, "ReferenceStep", "DrawInkFrame");
  printRatios(reporter, "ReferenceTextStep", "TextStep/");
  return 0;
}
