// The game's own sine, cosine and arctangent (src/game/base/Trig.h) against the C
// library's sinf, cosf and atan2f, at the arguments the game passes, printed as the
// ratio of the game's time per call to the C library's, measured in the same run:
// - sin and cos: the angles of the rings' points (k pi/40, k pi/20, k 2pi/96), headings
//   within a few turns of 0, spin-ball headings up to 1,600 radians, and the vortex's
//   phase (age/3);
// - atan2: differences of two positions in the 300 x 225 field (a rocket aiming at the
//   firefly) and the spin ball's sums of 15 times the ink at its probes.
//
//   cmake --preset ci && cmake --build --preset ci -j2 --target inkfly_trig_bench
//   build/ci/bench/inkfly_trig_bench
// See BenchReport.h for the defaults.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "game/base/Trig.h"

namespace inkfly {
namespace {

constexpr int kArguments = 4096;

// A fixed-seed generator of uniform floats (splitmix64), for the arguments only.
struct Draw {
  std::uint64_t state;
  float uniform(float lo, float hi) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z ^= z >> 31;
    return lo + (hi - lo) * static_cast<float>(z >> 40) * 0x1p-24f;
  }
};

std::vector<float> angles() {
  std::vector<float> a;
  Draw draw{1};
  for (int n = 0; static_cast<int>(a.size()) < kArguments; ++n) {
    switch (n % 6) {
      case 0:
        a.push_back(static_cast<float>((n / 6 % 80) * 0.07853981633974483));  // ink ring
        break;
      case 1:
        a.push_back(static_cast<float>((n / 6 % 96) * 0.06544984694978735));  // vortex ring
        break;
      case 2:
        a.push_back(static_cast<float>((n / 6 % 40) * 0.15707963267948966));  // blast ring
        break;
      case 3:
        a.push_back(draw.uniform(-10.0f, 10.0f));  // a rocket's or ball's heading
        break;
      case 4:
        a.push_back(draw.uniform(0.0f, 1600.0f));  // a spin ball's heading, long in a game
        break;
      default:
        a.push_back(draw.uniform(0.0f, 60.0f) * 0.33333334f);  // the vortex phase
    }
  }
  return a;
}

struct Pair {
  float y, x;
};

std::vector<Pair> pairs() {
  std::vector<Pair> p;
  Draw draw{2};
  for (int n = 0; n < kArguments; ++n) {
    if (n % 2 == 0) {  // a rocket aiming at the firefly
      p.push_back({draw.uniform(0.0f, 225.0f) - draw.uniform(0.0f, 225.0f),
                   draw.uniform(0.0f, 300.0f) - draw.uniform(0.0f, 300.0f)});
    } else {  // the spin ball's probe sums
      p.push_back({15.0f * draw.uniform(0.0f, 2.0f) + -15.0f * draw.uniform(0.0f, 2.0f),
                   15.0f * draw.uniform(0.0f, 2.0f) + -15.0f * draw.uniform(0.0f, 2.0f)});
    }
  }
  return p;
}

template <float (*F)(float)>
void OneArgument(benchmark::State& state) {
  const std::vector<float> a = angles();
  for (auto _ : state) {
    float sum = 0.0f;
    for (float x : a) sum += F(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

template <float (*F)(float, float)>
void TwoArguments(benchmark::State& state) {
  const std::vector<Pair> p = pairs();
  for (auto _ : state) {
    float sum = 0.0f;
    for (const Pair& q : p) sum += F(q.y, q.x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

float libSin(float x) { return ::sinf(x); }
float libCos(float x) { return ::cosf(x); }
float libAtan2(float y, float x) { return ::atan2f(y, x); }

BENCHMARK(OneArgument<libSin>)->Name("LibSinf");
BENCHMARK(OneArgument<trig::sin>)->Name("Sin");
BENCHMARK(OneArgument<libCos>)->Name("LibCosf");
BENCHMARK(OneArgument<trig::cos>)->Name("Cos");
BENCHMARK(TwoArguments<libAtan2>)->Name("LibAtan2f");
BENCHMARK(TwoArguments<trig::atan2>)->Name("Atan2");

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  std::vector<char*> args = bench::withDefaults(argc, argv);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  bench::RecordingReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  benchmark::Shutdown();
  std::printf("\nThe game's functions per call, as a multiple of the C library's:\n");
  bench::printRatioHeading("LibSinf");
  bench::printRatio(r, "Sin", "LibSinf");
  bench::printRatioHeading("LibCosf");
  bench::printRatio(r, "Cos", "LibCosf");
  bench::printRatioHeading("LibAtan2f");
  bench::printRatio(r, "Atan2", "LibAtan2f");
  return 0;
}
