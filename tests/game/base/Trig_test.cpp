#include "game/base/Trig.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

// The game's sine, cosine and arctangent against MPFR, which rounds the exact value to
// a float: 24 bits, the float exponent range, subnormals, to nearest. Every float
// argument of sin and cos with |x| <= 2^13, and 10^9 arctangent pairs, are checked by
// tools/trig_check.cpp; these tests keep a sample of each in the test command.

namespace inkfly::trig {
namespace {

enum class Fn { kSin, kCos, kAtan2 };

// MPFR set to float's range for the calling thread, restored afterwards.
class FloatOracle {
 public:
  FloatOracle() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(-148);  // 2^-149 = 0.1b * 2^-148, the smallest subnormal
    mpfr_set_emax(128);
    mpfr_inits2(24, y_, x_, r_, static_cast<mpfr_ptr>(nullptr));
  }
  ~FloatOracle() {
    mpfr_clears(y_, x_, r_, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  FloatOracle(const FloatOracle&) = delete;
  FloatOracle& operator=(const FloatOracle&) = delete;

  // The correctly rounded fn(y) for sin and cos, fn(y, x) for atan2.
  float operator()(Fn fn, float y, float x = 0.0f) {
    mpfr_set_flt(y_, y, MPFR_RNDN);
    mpfr_set_flt(x_, x, MPFR_RNDN);
    int ternary = 0;
    switch (fn) {
      case Fn::kSin:
        ternary = mpfr_sin(r_, y_, MPFR_RNDN);
        break;
      case Fn::kCos:
        ternary = mpfr_cos(r_, y_, MPFR_RNDN);
        break;
      case Fn::kAtan2:
        ternary = mpfr_atan2(r_, y_, x_, MPFR_RNDN);
        break;
    }
    mpfr_subnormalize(r_, ternary, MPFR_RNDN);
    return mpfr_get_flt(r_, MPFR_RNDN);
  }

 private:
  mpfr_exp_t emin_, emax_;
  mpfr_t y_, x_, r_;
};

detail::Result evaluate(Fn fn, float y, float x) {
  switch (fn) {
    case Fn::kSin:
      return detail::sinWithPath(y);
    case Fn::kCos:
      return detail::cosWithPath(y);
    case Fn::kAtan2:
      break;
  }
  return detail::atan2WithPath(y, x);
}

// Bits compared, so that +0 and -0 differ; any NaN matches any NaN.
bool sameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::string describe(Fn fn, float y, float x, float got, float want) {
  static const char* const kNames[] = {"sin", "cos", "atan2"};
  char text[160];
  if (fn == Fn::kAtan2) {
    std::snprintf(text, sizeof text, "atan2(%a, %a) = %a, correctly rounded %a", y, x, got, want);
  } else {
    std::snprintf(text, sizeof text, "%s(%a) = %a, correctly rounded %a",
                  kNames[static_cast<int>(fn)], y, got, want);
  }
  return text;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Case {
  Fn fn;
  float y;  // the argument of sin and cos
  float x;
};

// The C standard's special values: signed zeros, infinities, NaN, and atan2's axes and
// corners; then subnormal and huge arguments.
TEST(Trig, SpecialValuesAreThoseOfTheCStandard) {
  const Case cases[] = {
      {Fn::kSin, 0.0f, 0},
      {Fn::kSin, -0.0f, 0},
      {Fn::kCos, 0.0f, 0},
      {Fn::kCos, -0.0f, 0},
      {Fn::kSin, kInf, 0},
      {Fn::kSin, -kInf, 0},
      {Fn::kCos, kInf, 0},
      {Fn::kCos, -kInf, 0},
      {Fn::kSin, kNaN, 0},
      {Fn::kCos, kNaN, 0},
      {Fn::kSin, 0x1p-149f, 0},
      {Fn::kSin, -0x1.fffffcp-127f, 0},
      {Fn::kCos, -0x1p-149f, 0},
      {Fn::kSin, 0x1.fffffep127f, 0},
      {Fn::kCos, 0x1.fffffep127f, 0},
      {Fn::kSin, -0x1p100f, 0},
      {Fn::kCos, 0x1p120f, 0},
      {Fn::kSin, 0x1p-13f, 0},
      {Fn::kCos, 4096.0f, 0},
      {Fn::kSin, -4096.0f, 0},
      // atan2: zeros of either sign against each other and against finite x.
      {Fn::kAtan2, 0.0f, 0.0f},
      {Fn::kAtan2, -0.0f, 0.0f},
      {Fn::kAtan2, 0.0f, -0.0f},
      {Fn::kAtan2, -0.0f, -0.0f},
      {Fn::kAtan2, 0.0f, 3.0f},
      {Fn::kAtan2, -0.0f, 3.0f},
      {Fn::kAtan2, 0.0f, -3.0f},
      {Fn::kAtan2, -0.0f, -3.0f},
      {Fn::kAtan2, 3.0f, 0.0f},
      {Fn::kAtan2, -3.0f, -0.0f},
      // Infinities.
      {Fn::kAtan2, kInf, kInf},
      {Fn::kAtan2, kInf, -kInf},
      {Fn::kAtan2, -kInf, kInf},
      {Fn::kAtan2, -kInf, -kInf},
      {Fn::kAtan2, 1.0f, kInf},
      {Fn::kAtan2, -1.0f, kInf},
      {Fn::kAtan2, 1.0f, -kInf},
      {Fn::kAtan2, -1.0f, -kInf},
      {Fn::kAtan2, kInf, 1.0f},
      {Fn::kAtan2, -kInf, -1.0f},
      {Fn::kAtan2, kInf, 0.0f},
      {Fn::kAtan2, 0.0f, -kInf},
      // NaN in either place.
      {Fn::kAtan2, kNaN, 1.0f},
      {Fn::kAtan2, 1.0f, kNaN},
      {Fn::kAtan2, kNaN, kInf},
      // Equal and opposite magnitudes, subnormals, and quotients beyond the float range.
      {Fn::kAtan2, 5.0f, 5.0f},
      {Fn::kAtan2, -5.0f, 5.0f},
      {Fn::kAtan2, 5.0f, -5.0f},
      {Fn::kAtan2, -5.0f, -5.0f},
      {Fn::kAtan2, 0x1p-149f, 0x1p-149f},
      {Fn::kAtan2, 0x1p-149f, 0x1.fffffep127f},
      {Fn::kAtan2, 0x1.fffffep127f, 0x1p-149f},
      {Fn::kAtan2, -0x1p-149f, -0x1.fffffep127f},
      {Fn::kAtan2, 0x1p-130f, 0x1p-140f},
  };
  FloatOracle oracle;
  for (const Case& c : cases) {
    const float want = oracle(c.fn, c.y, c.x);
    const float got = evaluate(c.fn, c.y, c.x).value;
    EXPECT_TRUE(sameFloat(got, want)) << describe(c.fn, c.y, c.x, got, want);
  }
}

// Arguments whose exact results lie within about 2^-28 of a unit in the last place
// from a midpoint between two floats (`trig_check --hardest` lists them): the double
// evaluation cannot tell which way they round, so these prove the double-double one.
// atan2(3 2^-126, 2^24) is exactly the midpoint 3 2^-150 less a little (y/x is a
// midpoint between two subnormals, its arctangent just below it).
TEST(Trig, ResultsNearestAMidpointTakeTheExactPathAndRoundRight) {
  const Case cases[] = {
      {Fn::kSin, 0x1.e35bc6p+7f, 0},
      {Fn::kSin, 0x1.e7061ep-2f, 0},
      {Fn::kSin, 0x1.515766p+12f, 0},
      {Fn::kSin, -0x1.9eab2ep-4f, 0},
      {Fn::kSin, 0x1.a88a5p+6f, 0},
      {Fn::kCos, 0x1.20ffccp-7f, 0},
      {Fn::kCos, 0x1p-12f, 0},
      {Fn::kCos, -0x1.8f219cp+5f, 0},
      {Fn::kCos, 0x1.a8872ap-11f, 0},
      {Fn::kCos, 0x1.6f1b7p+5f, 0},
      {Fn::kAtan2, -0x1.df0acp+5f, -0x1.dd6ac8p+5f},
      {Fn::kAtan2, -0x1.9080a4p+7f, -0x1.988ea6p+4f},
      {Fn::kAtan2, 0x1.28b758p-24f, -0x1.d76824p-10f},
      {Fn::kAtan2, -0x1.fa0372p-1f, -0x1.808a7p+3f},
      {Fn::kAtan2, 0x1.16335cp-51f, 0x1.d98ffep+51f},
      {Fn::kAtan2, 0x1.8p-125f, 0x1p24f},
      {Fn::kAtan2, -0x1.8p-125f, 0x1p24f},
  };
  FloatOracle oracle;
  for (const Case& c : cases) {
    const float want = oracle(c.fn, c.y, c.x);
    const detail::Result got = evaluate(c.fn, c.y, c.x);
    EXPECT_TRUE(sameFloat(got.value, want)) << describe(c.fn, c.y, c.x, got.value, want);
    EXPECT_EQ(got.path, detail::Path::kExact) << describe(c.fn, c.y, c.x, got.value, want);
  }
}

// A fixed-seed generator for the samples (splitmix64).
struct Draw {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // A float of random sign and mantissa whose exponent is uniform in [lo, hi].
  float anyExponent(int lo, int hi) {
    const int e = lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    const float v = std::ldexp(1.0f + static_cast<float>(next() >> 41) * 0x1p-23f, e);
    return next() & 1 ? -v : v;
  }
};

constexpr int kSample = 1000000;

// A million arguments per function: half spread over every exponent (subnormal to huge),
// half where the game's angles lie (|x| < 2^13); for atan2 pairs of each kind, and
// differences of positions in the field.
TEST(Trig, AMillionArgumentsPerFunctionAreCorrectlyRounded) {
  FloatOracle oracle;
  Draw draw{20261218};
  for (Fn fn : {Fn::kSin, Fn::kCos, Fn::kAtan2}) {
    int misrounded = 0;
    for (int n = 0; n < kSample; ++n) {
      float y, x = 0.0f;
      if (fn != Fn::kAtan2) {
        y = n % 2 == 0 ? draw.anyExponent(-149, 127) : draw.anyExponent(-20, 12);
      } else if (n % 3 == 0) {
        y = draw.anyExponent(-149, 127);
        x = draw.anyExponent(-149, 127);
      } else if (n % 3 == 1) {
        y = draw.anyExponent(-30, 8);
        x = draw.anyExponent(-30, 8);
      } else {  // a rocket aiming at the firefly
        const auto position = [&](float size) {
          return size * static_cast<float>(draw.next() >> 40) * 0x1p-24f;
        };
        y = position(225.0f) - position(225.0f);
        x = position(300.0f) - position(300.0f);
      }
      const float want = oracle(fn, y, x);
      const float got = evaluate(fn, y, x).value;
      if (!sameFloat(got, want) && ++misrounded <= 10) {
        ADD_FAILURE() << describe(fn, y, x, got, want);
      }
    }
    EXPECT_EQ(misrounded, 0);
  }
}

}  // namespace
}  // namespace inkfly::trig
