// Checks the game's own sine, cosine and arctangent (src/game/base/Trig.h) against MPFR
// and counts the misrounded results, which must be 0:
//
//     trig_check [--all | --beyond] [--pairs N] [--threads T] [--skip-sincos] [--skip-atan2]
//     trig_check --hardest [--pairs N]
//
// * sin and cos at every float x with |x| <= 2^13 (the game's angles all lie there: a
//   spin ball's heading grows by under 1,600 radians in two hours of play); with --all
//   then at every other float too (the huge ones, the infinities and the NaNs), with
//   --beyond at those others alone.
// * atan2 at N pairs (10^9 by default) drawn as the game makes them, with a fixed seed
//   per block so a run is repeatable: differences of two positions in the 300 x 225
//   field (a rocket aiming at the firefly), the spin ball's sums of four ink probes,
//   steering-sized vectors, near-equal and near-opposite magnitudes, ratios near 2^-24
//   and 2^24, and arbitrary bit patterns; and before them every pair of a table of hard
//   cases: the axes, zeros of either sign, infinities, NaN, subnormals, equal and
//   opposite magnitudes at every exponent, ratios within a few units of 2^-24 and
//   2^24, and quotients that are midpoints between two subnormals.
// MPFR rounds at 24 bits with the float exponent range and subnormals (mpfr_set_emin,
// mpfr_set_emax, mpfr_subnormalize), to nearest. The tool also counts which path found
// each result (Trig.h's detail::Path): "undecided" must stay 0 for the proof of
// Trig.cpp to hold. It uses T threads (2 by default) and prints a progress line.
//
// --hardest runs no check: it lists the arguments whose exact results lie nearest a
// midpoint between two floats (|x| <= 2^13 for sin and cos, N pairs for atan2), found
// among those that took the double-double path and measured with MPFR at 256 bits,
// for the table of hard cases in tests/game/base/Trig_test.cpp.
//
// Built only where MPFR is found; not run by the tests (a run takes about an hour; the
// tests check a sample of a million arguments per function).

#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "game/base/Trig.h"

namespace {

using inkfly::trig::detail::Path;
using inkfly::trig::detail::Result;
using Clock = std::chrono::steady_clock;

constexpr int kPaths = 4;

struct Counts {
  std::uint64_t checked = 0;
  std::uint64_t misrounded = 0;
  std::uint64_t byPath[kPaths] = {};

  void add(const Counts& o) {
    checked += o.checked;
    misrounded += o.misrounded;
    for (int p = 0; p < kPaths; ++p) byPath[p] += o.byPath[p];
  }
};

bool sameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// MPFR set up for floats in the calling thread (the exponent range is per thread).
struct FloatMpfr {
  mpfr_t x, y, s, c;
  FloatMpfr() {
    mpfr_set_emin(-148);  // 2^-149 = 0.1b * 2^-148, the smallest subnormal
    mpfr_set_emax(128);
    mpfr_inits2(24, x, y, s, c, static_cast<mpfr_ptr>(nullptr));
  }
  ~FloatMpfr() { mpfr_clears(x, y, s, c, static_cast<mpfr_ptr>(nullptr)); }

  static float finish(mpfr_t v, int ternary) {
    ternary = mpfr_subnormalize(v, ternary, MPFR_RNDN);
    return mpfr_get_flt(v, MPFR_RNDN);
  }
  // mpfr_sin_cos returns s + 4c, s and c being 0 (exact), 1 (above) or 2 (below).
  static int ternaryOf(int code) { return code == 0 ? 0 : code == 1 ? 1 : -1; }

  std::pair<float, float> sinCos(float v) {
    mpfr_set_flt(x, v, MPFR_RNDN);
    const int code = mpfr_sin_cos(s, c, x, MPFR_RNDN);
    return {finish(s, ternaryOf(code & 3)), finish(c, ternaryOf((code >> 2) & 3))};
  }
  float atan2(float yv, float xv) {
    mpfr_set_flt(y, yv, MPFR_RNDN);
    mpfr_set_flt(x, xv, MPFR_RNDN);
    return finish(s, mpfr_atan2(s, y, x, MPFR_RNDN));
  }
};

void tally(Counts& counts, const Result& got, float expected) {
  ++counts.checked;
  ++counts.byPath[static_cast<int>(got.path)];
  if (!sameFloat(got.value, expected)) ++counts.misrounded;
}

// Runs block(b, counts) for blocks 0 ... blocks - 1 on `threads` threads, with a
// progress line on stderr, and returns the summed counts.
template <class Block>
std::vector<Counts> runBlocks(const char* what, std::uint64_t blocks, int threads, int tallies,
                              Block block) {
  std::atomic<std::uint64_t> next{0}, done{0};
  std::mutex mutex;
  std::vector<Counts> total(static_cast<std::size_t>(tallies));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      FloatMpfr mp;
      std::vector<Counts> mine(static_cast<std::size_t>(tallies));
      for (std::uint64_t b; (b = next++) < blocks; ++done) block(mp, b, mine);
      std::lock_guard lock(mutex);
      for (int i = 0; i < tallies; ++i) total[i].add(mine[i]);
    });
  }
  const auto start = Clock::now();
  while (done < blocks) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    const double share = static_cast<double>(done) / static_cast<double>(blocks);
    std::fprintf(stderr, "\r%s: %5.1f %%, %.0f s, about %.0f s to go   ", what, 100 * share, s,
                 share > 0 ? s / share - s : 0.0);
  }
  for (auto& thread : pool) thread.join();
  std::fprintf(stderr, "\n");
  return total;
}

void report(const char* name, const Counts& c, double seconds) {
  std::printf(
      "%-8s %12" PRIu64 " checked, %" PRIu64 " misrounded; paths: %" PRIu64 " special, %" PRIu64
      " fast, %" PRIu64 " double-double, %" PRIu64 " undecided; %.0f s\n",
      name, c.checked, c.misrounded, c.byPath[0], c.byPath[1], c.byPath[2], c.byPath[3], seconds);
  std::fflush(stdout);
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- sin and cos: every float in a range of magnitudes, both signs ----

constexpr std::uint64_t kSinCosBlock = 1 << 18;

// Checks +x and -x for every float x whose bits lie in [from, to].
std::vector<Counts> checkSinCos(const char* what, std::uint32_t from, std::uint32_t to,
                                int threads) {
  const std::uint64_t count = std::uint64_t{to} - from + 1;
  const std::uint64_t blocks = (count + kSinCosBlock - 1) / kSinCosBlock;
  return runBlocks(what, blocks, threads, 2, [&](FloatMpfr& mp, std::uint64_t b, auto& counts) {
    const std::uint64_t first = from + b * kSinCosBlock;
    const std::uint64_t last = std::min<std::uint64_t>(first + kSinCosBlock - 1, to);
    for (std::uint64_t bits = first; bits <= last; ++bits) {
      for (std::uint32_t sign : {0u, 0x80000000u}) {
        const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits) | sign);
        const auto [s, c] = mp.sinCos(x);
        tally(counts[0], inkfly::trig::detail::sinWithPath(x), s);
        tally(counts[1], inkfly::trig::detail::cosWithPath(x), c);
      }
    }
  });
}

// ---- atan2: hard cases, then pairs drawn as the game makes them ----

// A small, fixed-seed generator for the samples (splitmix64).
struct Draw {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi) with every bit of the float's mantissa random.
  float uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(next() >> 40) * 0x1p-24f;
  }
  // A positive float of random mantissa with exponent in [lo, hi].
  float logUniform(int lo, int hi) {
    const int e = lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    return std::ldexp(1.0f + static_cast<float>(next() >> 41) * 0x1p-23f, e);
  }
  float sign(float v) { return next() & 1 ? -v : v; }
};

std::vector<std::pair<float, float>> hardPairs() {
  std::vector<std::pair<float, float>> pairs;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float max = std::numeric_limits<float>::max();
  // Every pair of special values, each with either sign.
  std::vector<float> specials;
  for (float v : {0.0f, 0x1p-149f, 0x1.fffffcp-127f, 0x1p-126f, 0x1p-24f, 1.0f, 3.0f, 0x1p24f, max,
                  inf, nan}) {
    specials.push_back(v);
    specials.push_back(-v);
  }
  for (float y : specials) {
    for (float x : specials) pairs.emplace_back(y, x);
  }
  // Per exponent, a few mantissas, each sign: the axes, equal and opposite magnitudes,
  // and ratios within three units of 2^-24 and 2^24.
  Draw draw{1};
  for (int e = -149; e <= 127; ++e) {
    for (int m = 0; m < 8; ++m) {
      const float v = m == 0 ? std::ldexp(1.0f, e)
                             : std::ldexp(1.0f + static_cast<float>(draw.next() >> 41) * 0x1p-23f,
                                          std::max(e, -126));
      for (float sy : {1.0f, -1.0f}) {
        for (float sx : {1.0f, -1.0f}) {
          pairs.emplace_back(sy * v, sx * 0.0f);
          pairs.emplace_back(sy * 0.0f, sx * v);
          pairs.emplace_back(sy * v, sx * v);
          pairs.emplace_back(sy * v, sx * std::nextafter(v, inf));
          pairs.emplace_back(sy * v, sx * inf);
          pairs.emplace_back(sy * inf, sx * v);
          for (int k = -3; k <= 3; ++k) {
            const float w = std::ldexp(v, -24) * (1.0f + k * 0x1p-23f);
            pairs.emplace_back(sy * w, sx * v);
            pairs.emplace_back(sy * v, sx * w);
          }
        }
      }
    }
  }
  // Quotients that are midpoints between subnormals, or near them: y = M 2^(n-150)
  // over x = 2^n, and their neighbours.
  for (int mant = 1; mant < 2048; ++mant) {
    for (int n = 1; n <= 40; n += 13) {
      const float y = std::ldexp(static_cast<float>(mant), n - 150);
      const float x = std::ldexp(1.0f, n);
      for (float yy : {y, std::nextafter(y, inf), std::nextafter(y, 0.0f)}) {
        pairs.emplace_back(yy, x);
        pairs.emplace_back(-yy, x);
      }
    }
  }
  return pairs;
}

// One pair as the game makes it; kinds in turn.
std::pair<float, float> gamePair(Draw& draw) {
  switch (draw.next() % 8) {
    case 0:
    case 1: {  // a rocket aiming at the firefly: two positions in the 300 x 225 field
      const float fx = draw.uniform(0.0f, 300.0f), fy = draw.uniform(0.0f, 225.0f);
      float x = draw.uniform(0.0f, 300.0f), y = draw.uniform(0.0f, 225.0f);
      if (draw.next() % 32 == 0) x = fx;  // straight above or below
      if (draw.next() % 32 == 0) y = fy;
      return {fy - y, fx - x};
    }
    case 2:
    case 3: {  // the spin ball's sums: +-15 times the positive ink at four probes
      float v[4];
      for (float& value : v) value = draw.next() % 4 == 0 ? 0.0f : draw.logUniform(-40, 4);
      if (draw.next() % 16 == 0) v[1] = v[0];  // equal ink left and right
      float sumX = 0.0f, sumY = 0.0f;
      if (v[0] > 0.0f) sumX += 15.0f * v[0];
      if (v[1] > 0.0f) sumX += -15.0f * v[1];
      if (v[2] > 0.0f) sumY += 15.0f * v[2];
      if (v[3] > 0.0f) sumY += -15.0f * v[3];
      return {sumY, sumX};
    }
    case 4: {  // steering-sized vectors: each component within twice the limit
      return {draw.uniform(-107.0f, 107.0f), draw.uniform(-107.0f, 107.0f)};
    }
    case 5: {  // near-equal and near-opposite magnitudes
      const float x = draw.sign(draw.logUniform(-30, 30));
      const int units = static_cast<int>(draw.next() % 64) - 32;
      return {draw.sign(std::fabs(x) * (1.0f + units * 0x1p-23f)), x};
    }
    case 6: {  // ratios near 2^-24 and 2^24
      const float x = draw.sign(draw.logUniform(-100, 100));
      const float y = draw.sign(std::ldexp(draw.logUniform(0, 0), -24 + std::ilogb(x)));
      return draw.next() & 1 ? std::pair{y, x} : std::pair{x, y};
    }
    default:  // anything at all
      return {std::bit_cast<float>(static_cast<std::uint32_t>(draw.next())),
              std::bit_cast<float>(static_cast<std::uint32_t>(draw.next() >> 32))};
  }
}

constexpr std::uint64_t kPairBlock = 1 << 16;

// ---- --hardest: the arguments nearest a midpoint ----

// How far the exact value lies from the nearest midpoint between two floats, in units
// in the last place of the float result, with MPFR at 256 bits; v is set by `evaluate`.
double ulpsFromMidpoint(const std::function<void(mpfr_t)>& evaluate) {
  mpfr_t v, frac;
  mpfr_inits2(256, v, frac, static_cast<mpfr_ptr>(nullptr));
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  evaluate(v);
  // A float's unit in the last place: 2^(exponent - 24), at least 2^-149.
  const mpfr_exp_t unit = std::max<mpfr_exp_t>(mpfr_get_exp(v) - 24, -149);
  mpfr_abs(v, v, MPFR_RNDN);
  mpfr_div_2si(v, v, unit, MPFR_RNDN);
  mpfr_frac(frac, v, MPFR_RNDN);
  const double distance = std::fabs(mpfr_get_d(frac, MPFR_RNDN) - 0.5);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  mpfr_clears(v, frac, static_cast<mpfr_ptr>(nullptr));
  return distance;
}

struct Hard {
  double distance;
  float y, x;
};

void keepHardest(std::vector<Hard>& list, Hard h, std::size_t n) {
  list.push_back(h);
  std::sort(list.begin(), list.end(),
            [](const Hard& a, const Hard& b) { return a.distance < b.distance; });
  if (list.size() > n) list.pop_back();
}

void listHardest(std::uint64_t pairs, int threads) {
  constexpr std::size_t kKeep = 6;
  std::mutex mutex;
  std::vector<Hard> hardest[3];
  constexpr std::uint32_t kTwoTo13 = 0x46000000u;
  const std::uint64_t blocks = (std::uint64_t{kTwoTo13} + kSinCosBlock) / kSinCosBlock;
  runBlocks("hardest sin and cos", blocks, threads, 1, [&](FloatMpfr&, std::uint64_t b, auto&) {
    for (std::uint64_t bits = b * kSinCosBlock; bits < (b + 1) * kSinCosBlock; ++bits) {
      if (bits > kTwoTo13) break;
      const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      for (int f = 0; f < 2; ++f) {
        const Result r =
            f == 0 ? inkfly::trig::detail::sinWithPath(x) : inkfly::trig::detail::cosWithPath(x);
        if (r.path != Path::kExact) continue;
        const double d = ulpsFromMidpoint([&](mpfr_t v) {
          mpfr_t arg;
          mpfr_init2(arg, 24);
          mpfr_set_flt(arg, x, MPFR_RNDN);
          f == 0 ? mpfr_sin(v, arg, MPFR_RNDN) : mpfr_cos(v, arg, MPFR_RNDN);
          mpfr_clear(arg);
        });
        std::lock_guard lock(mutex);
        keepHardest(hardest[f], {d, 0.0f, x}, kKeep);
      }
    }
  });
  const std::uint64_t pairBlocks = (pairs + kPairBlock - 1) / kPairBlock;
  runBlocks("hardest atan2", pairBlocks, threads, 1, [&](FloatMpfr&, std::uint64_t b, auto&) {
    Draw draw{b + 1000};
    for (std::uint64_t i = 0; i < kPairBlock; ++i) {
      const std::pair<float, float> pair = gamePair(draw);
      const float y = pair.first, x = pair.second;  // named, for the lambda below
      if (inkfly::trig::detail::atan2WithPath(y, x).path != Path::kExact) continue;
      const double d = ulpsFromMidpoint([&](mpfr_t v) {
        mpfr_t my, mx;
        mpfr_inits2(24, my, mx, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_flt(my, y, MPFR_RNDN);
        mpfr_set_flt(mx, x, MPFR_RNDN);
        mpfr_atan2(v, my, mx, MPFR_RNDN);
        mpfr_clears(my, mx, static_cast<mpfr_ptr>(nullptr));
      });
      std::lock_guard lock(mutex);
      keepHardest(hardest[2], {d, y, x}, kKeep);
    }
  });
  const char* names[3] = {"sin", "cos", "atan2"};
  for (int f = 0; f < 3; ++f) {
    for (const Hard& h : hardest[f]) {
      if (f < 2) {
        std::printf("%-6s x = %a: %.3g ulp from a midpoint\n", names[f], h.x, h.distance);
      } else {
        std::printf("%-6s y = %a, x = %a: %.3g ulp from a midpoint\n", names[f], h.y, h.x,
                    h.distance);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool small = true, beyond = false, sinCos = true, atan2 = true, hardest = false;
  std::uint64_t pairs = 1000000000;
  int threads = 2;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--all") == 0) {
      beyond = true;
    } else if (std::strcmp(argv[i], "--beyond") == 0) {
      small = false;
      beyond = true;
    } else if (std::strcmp(argv[i], "--pairs") == 0 && hasValue) {
      pairs = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--threads") == 0 && hasValue) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--hardest") == 0) {
      hardest = true;
    } else if (std::strcmp(argv[i], "--skip-sincos") == 0) {
      sinCos = false;
    } else if (std::strcmp(argv[i], "--skip-atan2") == 0) {
      atan2 = false;
    } else {
      std::fprintf(stderr,
                   "usage: trig_check [--all | --beyond] [--pairs N] [--threads T] [--skip-sincos] "
                   "[--skip-atan2]\n");
      return 2;
    }
  }
  if (hardest) {
    listHardest(pairs, threads);
    return 0;
  }
  bool ok = true;
  const auto check = [&](const char* name, const Counts& c, double seconds) {
    report(name, c, seconds);
    ok = ok && c.misrounded == 0 && c.byPath[static_cast<int>(Path::kUndecided)] == 0;
  };

  if (sinCos) {
    constexpr std::uint32_t kTwoTo13 = 0x46000000u;  // the bits of 8192.0f
    std::vector<Counts> total(2);
    double seconds = 0;
    if (small) {
      std::printf("sin and cos at every float with |x| <= 2^13\n");
      const auto start = Clock::now();
      const std::vector<Counts> counts = checkSinCos("|x| <= 2^13", 0, kTwoTo13, threads);
      seconds += secondsSince(start);
      check("sin", counts[0], secondsSince(start));
      check("cos", counts[1], secondsSince(start));
      total[0].add(counts[0]);
      total[1].add(counts[1]);
    }
    if (beyond) {
      std::printf("sin and cos at every other float (|x| > 2^13, infinities, NaN)\n");
      const auto start = Clock::now();
      const std::vector<Counts> counts =
          checkSinCos("|x| > 2^13", kTwoTo13 + 1, 0x7fffffffu, threads);
      seconds += secondsSince(start);
      check("sin", counts[0], secondsSince(start));
      check("cos", counts[1], secondsSince(start));
      total[0].add(counts[0]);
      total[1].add(counts[1]);
    }
    if (small && beyond) {
      std::printf("sin and cos at all 2^32 floats\n");
      check("sin", total[0], seconds);
      check("cos", total[1], seconds);
    }
  }

  if (atan2) {
    auto start = Clock::now();
    const std::vector<std::pair<float, float>> hard = hardPairs();
    const std::uint64_t hardBlocks = (hard.size() + kPairBlock - 1) / kPairBlock;
    std::vector<Counts> hardCounts =
        runBlocks("atan2 hard cases", hardBlocks, threads, 1,
                  [&](FloatMpfr& mp, std::uint64_t b, auto& counts) {
                    const std::size_t end = std::min(hard.size(), (b + 1) * kPairBlock);
                    for (std::size_t i = b * kPairBlock; i < end; ++i) {
                      const auto [y, x] = hard[i];
                      tally(counts[0], inkfly::trig::detail::atan2WithPath(y, x), mp.atan2(y, x));
                    }
                  });
    std::printf("atan2 at the hard cases\n");
    check("atan2", hardCounts[0], secondsSince(start));

    start = Clock::now();
    const std::uint64_t blocks = (pairs + kPairBlock - 1) / kPairBlock;
    std::vector<Counts> counts = runBlocks(
        "atan2 game pairs", blocks, threads, 1, [&](FloatMpfr& mp, std::uint64_t b, auto& c) {
          Draw draw{b + 1000};
          const std::uint64_t n = std::min(kPairBlock, pairs - b * kPairBlock);
          for (std::uint64_t i = 0; i < n; ++i) {
            const auto [y, x] = gamePair(draw);
            tally(c[0], inkfly::trig::detail::atan2WithPath(y, x), mp.atan2(y, x));
          }
        });
    std::printf("atan2 at %" PRIu64 " pairs drawn as the game makes them\n", pairs);
    check("atan2", counts[0], secondsSince(start));
  }
  std::printf("%s\n", ok ? "all correctly rounded" : "MISROUNDED OR UNDECIDED RESULTS");
  return ok ? 0 : 1;
}
