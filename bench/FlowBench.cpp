// Times one flow step (stepVelocity + stepInk) of the plain reference and of the game's
// solver on every instruction-set path this processor has, for the game's flow and for
// the menus' text flow (viscosity 0.0001), on the same stirred 300 x 225 scenario; then
// prints each step as a ratio to the reference step of the same kind measured in the
// same run (absolute times drift on a shared machine; ratios much less). It links the
// game layer alone; the time of drawing the ink is inkfly_frame_bench's.
//
//   cmake --preset ci && cmake --build --preset ci -j2 --target inkfly_flow_bench
//   build/ci/bench/inkfly_flow_bench
// See BenchReport.h for the defaults.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "game/base/SimdPath.h"
#include "game/flow/FlowSolver.h"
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
  timed(benchmark::RegisterBenchmark("ReferenceStep", ReferenceStep, kGameViscosity));
  timed(benchmark::RegisterBenchmark("ReferenceTextStep", ReferenceStep, kTextViscosity));
  for (SimdPath path : runnableSimdPaths()) {
    const std::string name = simdPathName(path);
    timed(
        benchmark::RegisterBenchmark(("Step/" + name).c_str(), ShippedStep, kGameViscosity, path));
    timed(benchmark::RegisterBenchmark(("TextStep/" + name).c_str(), ShippedStep, kTextViscosity,
                                       path));
  }

  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nThis processor runs the paths:");
  for (SimdPath path : runnableSimdPaths()) std::printf(" %s", simdPathName(path));
  std::printf(" (the game uses %s)\n", simdPathName(activeSimdPath()));
  bench::printRatioHeading("ReferenceStep, the plain step of the game's flow");
  for (SimdPath path : runnableSimdPaths()) {
    bench::printRatio(reporter, std::string("Step/") + simdPathName(path), "ReferenceStep");
  }
  bench::printRatioHeading("ReferenceTextStep, the plain step of the menus' text flow");
  for (SimdPath path : runnableSimdPaths()) {
    bench::printRatio(reporter, std::string("TextStep/") + simdPathName(path), "ReferenceTextStep");
  }
  return 0;
}
