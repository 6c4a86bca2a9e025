#include "game/base/Trig.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "game/base/TrigTables.h"

// How the results are found
// -------------------------
// Every function first evaluates its result y in double precision, with a bound E on
// |y - exact| proven below. If no midpoint between two floats lies within 2E of y,
// every value within E of y rounds to the same float as y, the exact one included:
// that float is returned. The test reads y's bits: the 29 bits that rounding to float
// drops must differ from the midpoint pattern 1000...0 by more than 2E in units in the
// last place of y (for results in the range of normal floats). Otherwise the exact
// value may lie near a midpoint, and the function evaluates it again in double-double
// arithmetic (an unevaluated sum hi + lo of two doubles, about 106 bits), with a bound
// near 2^-98 relative, and rounds that when the midpoints on either side of the
// candidate float lie more than twice its bound away. tools/trig_check.cpp counts how
// often each path runs, and whether the double-double one ever failed to decide: at
// the 2,348,810,242 floats with |x| <= 2^13 it ran for 26,406 sines and 26,480 cosines
// and decided every one, and no result differed from MPFR's.
// sin and cos of a nonzero float are never midpoints (sin and cos of a nonzero
// algebraic number are transcendental), nor is atan2 except where a tiny y/x is itself
// a midpoint, handled below.
//
// Only +, -, * and / of doubles and floats are used, each correctly rounded by IEEE
// 754 to nearest, and never fused (the game layer is built with -ffp-contract=off): so
// the results are the same bits on every processor. The double-double steps rely on
// the error-free transformations twoSum (Knuth) and twoProd (Dekker's splitting),
// exact under round-to-nearest when nothing overflows; no argument here comes near
// the double range (a ratio of floats lies in 2^-277 ... 2^277).
//
// Sine and cosine
// ---------------
// Range reduction writes |x| = k pi/2 + r, |r| <= pi/4 (a little more, from rounding
// k), and takes sin or cos of r by quadrant k mod 4.
// * |x| < 2^12 (Cody and Waite): k = round(|x| 2/pi) < 2^12, pi/2 = c1 + c2 + c3 + c4
//   + tail with c1..c3 of 36 bits (so k ci is exact), c4 of 53 bits, |tail| < 2^-160.
//   |x| - k c1 is exact (both are multiples of 2^-35 below 2^13). The double r =
//   ((|x| - k c1) - k c2) - k c3 has error <= 2^-52 |r| + 2^-100: the two roundings
//   are relative to |r| + k c3 < |r| + 2^-64, and k c4 < 2^-102 is left out. The
//   double-double r adds every part with twoSum: error <= 2^-103 |r| + 2^-147.
// * |x| >= 2^12 (Payne and Hanek): |x| = m 2^e with m a 24-bit integer and e >= -11.
//   Bits of 2/pi of weight 2^-i with i <= e - 2 add multiples of 4 to |x| 2/pi and
//   are skipped; the 192 bits from weight 2^-(e-1) on, times m, give |x| 2/pi modulo
//   4 with 190 bits after the point (the bits left out weigh < 2^-165). The nearest
//   integer is k, the rest f in [-1/2, 1/2) is summed into a double-double (error <=
//   2^-104 |f|) and r = f pi/2 (error <= 2^-102 |r| + 2^-164).
// With r known, sin r and cos r are their Taylor series:
// * double: sin r = r + r s (-1/3! + s/5! - ... + s^5/13!), s = r^2 (the next term is
//   < 2^-44.9 |sin r| for |r| <= 0.7854); cos r = 1 + s (-1/2! + ... + s^5/12!) (the
//   next term < 2^-40.7 cos r); coefficients 1/n! rounded to double. The rounding errors
//   of the steps are below 2^-51 of the result (each term is at most a tenth of the one
//   before), and the error of r moves the result by at most the same absolute amount
//   (|sin'|, |cos'| <= 1, and |sin r| >= 0.9 |r|): in all |y - exact| <= 2^-40.6 |y| +
//   2^-100 <= 2^-40 |y| for |y| >= 2^-55 (results below that, which no float argument
//   is known to give, take the double-double path). So E < 2^13 units in the last
//   place of y, and the test takes 2^14.
// * double-double: sin to r^27 (next term < 2^-112 |sin r|), cos to r^28 (< 2^-117),
//   coefficients 1/n! as double-doubles (error < 2^-106), Horner steps in double-double
//   (each < 2^-103): |y - exact| <= 2^-99 |y| + 2^-146. Tested with 2^-97 |y| + 2^-144.
// Tiny arguments, |x| < 2^-13, need neither: sin x = x (1 - x^2/6 + ...) and cos x = 1 -
// x^2/2 + ... lie within 2^-28.5 |x| of x and 2^-27 of 1, while the nearest midpoints
// lie 2^-25 of them away (for subnormal x, x^3/6 is far below half a subnormal's
// unit): they round to x and 1.
//
// Arctangent
// ----------
// atan2(y, x) for finite nonzero x, y: with a = min(|x|, |y|), b = max(|x|, |y|) and
// z = a / b in (0, 1], t = atan(z); the result is t, pi/2 - t (when |y| > |x|), and pi
// minus that (when x < 0), with the sign of y. t itself: c = j/64 with j = round(64 z),
// d = (z - c) / (1 + z c), |d| <= 2^-7, and t = atan(c) + atan(d), atan(c) from a table
// of double-doubles (MPFR, tools/trig_tables.cpp), atan(d) = d - d^3/3 + d^5/5 - ...
// * double: z rounded (2^-53), z - c exact (Sterbenz: c/2 <= z <= 2c, or c = 0), d
//   with relative error <= 3 2^-53; atan(d) to d^9 (next term < 2^-73 |d|). Since
//   atan(z) >= z pi/4 on (0, 1], the error of z costs at most 2^-52.6 t; the error of d
//   at most 3 2^-53 |d| <= 3 2^-53 t (|d| <= t when j >= 1, d = z when j = 0), the
//   polynomial and the sums with atan(c) and with pi/2 and pi (results >= pi/4 there,
//   never a cancellation) less than 2^-51 more: |y - exact| <= 2^-49.5 |y|, under 2^4
//   units in the last place of y; the test takes 2^5. Results below the normal floats
//   (y/x < 2^-126) take the double-double path.
// * double-double: z = a/b with its remainder (exact by twoProd), d divided in
//   double-double, atan(d) to d^15 (next term < 2^-112 |d|): |y - exact| <= 2^-98 |y|.
//   Tested with 2^-96 |y|.
// When z < 2^-40 and the result is t itself, y/x may be exactly a midpoint m between
// two floats (y = 3 * 2^-126, x = 2^24, say); then atan(z) = z - z^3/3 + ... lies just
// below it, by less than any double-double can see, and rounds to the float below m in
// magnitude. It cannot be merely near one: if y/x != m, |y/x - m| >= 2^-50 m (y - m x
// is a nonzero multiple of the smaller of the units of y and of m x), far more than
// z^2/3 < 2^-81 or the 2^-96 that was tested.

namespace inkfly::trig {

namespace {

using tables::DoubleDouble;
using DD = DoubleDouble;

// The fast paths are inlined by force into the few functions that use them: the
// compiler would otherwise call each small step, at a cost that matters at the rate
// the game calls these. Inlining changes no result: every operation is still the same
// IEEE 754 operation on the same operands.

// ---- Error-free transformations and double-double arithmetic ----

// s + e == a + b exactly.
DD twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// As twoSum when |a| >= |b| or a == 0.
DD fastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a == hi + lo with hi holding the upper 26 bits (Dekker's splitting).
DD split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double t = kSplitter * a;
  const double hi = t - (t - a);
  return {hi, a - hi};
}

// p + e == a * b exactly.
DD twoProd(double a, double b) {
  const double p = a * b;
  const DD as = split(a);
  const DD bs = split(b);
  const double e = as.lo * bs.lo - (((p - as.hi * bs.hi) - as.lo * bs.hi) - as.hi * bs.lo);
  return {p, e};
}

DD add(DD a, DD b) {
  DD s = twoSum(a.hi, b.hi);
  const DD t = twoSum(a.lo, b.lo);
  s = fastTwoSum(s.hi, s.lo + t.hi);
  return fastTwoSum(s.hi, s.lo + t.lo);
}

DD add(DD a, double b) {
  const DD s = twoSum(a.hi, b);
  return fastTwoSum(s.hi, s.lo + a.lo);
}

DD neg(DD a) { return {-a.hi, -a.lo}; }

DD mul(DD a, DD b) {
  const DD p = twoProd(a.hi, b.hi);
  return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  const DD r1 = add(a, neg(mul(b, DD{q1, 0.0})));
  const double q2 = r1.hi / b.hi;
  const DD r2 = add(r1, neg(mul(b, DD{q2, 0.0})));
  const double q3 = r2.hi / b.hi;
  return add(fastTwoSum(q1, q2), q3);
}

// ---- Rounding to float ----

// Whether every double within `ulps` units in the last place of y rounds to the same
// float as y, for y in the range of normal floats: the 29 bits a float drops from a
// double's 53 must lie more than `ulps` away from the midpoint pattern 1000...0.
[[gnu::always_inline]] inline bool clearOfMidpoint(double y, std::int64_t ulps) {
  constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1;
  constexpr std::uint64_t kMidpoint = std::uint64_t{1} << 28;
  const std::uint64_t low = std::bit_cast<std::uint64_t>(y) & kDropped;
  return low - (kMidpoint - ulps) > static_cast<std::uint64_t>(2 * ulps);
}

// The float nearest v, if every value within e of v rounds to it; otherwise the float
// nearest v.hi, and false.
bool roundIfClear(DD v, double e, float& out) {
  const float f = static_cast<float>(v.hi);
  const float up = std::nextafter(f, INFINITY);
  const float down = std::nextafter(f, -INFINITY);
  // Midpoints between floats have 25 significant bits: exact in double. v.hi - mid is
  // exact where it is small (Sterbenz), and the sums' rounding is covered by e's margin.
  const double toUp = (v.hi - (static_cast<double>(f) + up) * 0.5) + v.lo;
  const double toDown = (v.hi - (static_cast<double>(f) + down) * 0.5) + v.lo;
  out = f;
  if (toUp > e) {
    out = up;  // v.hi sat on the midpoint and rounded down; v.lo says up
    return true;
  }
  if (toDown < -e) {
    out = down;
    return true;
  }
  return toUp < -e && toDown > e;
}

// ---- Sine and cosine ----

constexpr std::uint32_t kTinyBits = 0x39000000u;  // 2^-13: below it sin x rounds to x
constexpr float kCodyWaiteLimit = 4096.0f;        // 2^12

struct Reduction {
  int quadrant;  // k mod 4
  DD r;          // |x| - k pi/2, a double-double
};

// k = round(|x| 2/pi) for |x| < 2^12, as a double: adding and subtracting 1.5 * 2^52
// rounds to an integer, and the sum's last bits are k's, so k mod 4 comes for free.
struct QuarterTurns {
  double k;
  int quadrant;
};
[[gnu::always_inline]] inline QuarterTurns nearestQuarterTurns(float ax) {
  constexpr double kRoundShifter = 0x1.8p52;
  const double shifted = ax * tables::kTwoOverPi + kRoundShifter;
  return {shifted - kRoundShifter, static_cast<int>(std::bit_cast<std::uint64_t>(shifted) & 3)};
}

// r as a double, error <= 2^-52 |r| + 2^-100, and none for k = 0 (see above).
[[gnu::always_inline]] inline double reduceCodyWaite(double ax, double k) {
  const double* c = tables::kPiHalfChunks;
  return ((ax - k * c[0]) - k * c[1]) - k * c[2];
}

// r as a double-double, error <= 2^-103 |r| + 2^-147, and none for k = 0.
DD reduceCodyWaiteExact(double ax, double k) {
  const double* c = tables::kPiHalfChunks;
  DD r = twoSum(ax - k * c[0], -(k * c[1]));
  r = add(r, -(k * c[2]));
  return add(r, neg(twoProd(k, c[3])));
}

// The 32 bits of 2/pi from the bit of weight 2^-i on (bits of weight 2^0 and above
// are 0); i >= -31.
std::uint32_t twoOverPiBits(int i) {
  const int pos = i + 31;  // position in the words with one word of zeros in front
  const int w = pos / 32;
  const int shift = pos % 32;
  const auto word = [](int n) -> std::uint64_t {
    return n == 0 ? 0 : tables::kTwoOverPiWords[n - 1];
  };
  const std::uint64_t pair = (word(w) << 32) | word(w + 1);
  return static_cast<std::uint32_t>((pair << shift) >> 32);
}

// Payne and Hanek's reduction for |x| >= 2^12, exact to 190 bits of a quarter turn.
Reduction reducePayneHanek(float ax) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(ax);
  const std::uint32_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>(bits >> 23) - 150;  // ax = m 2^e, e >= -11
  // The 192 bits of 2/pi from weight 2^-(e-1) on, six words, least significant first.
  std::uint32_t window[6];
  for (int n = 0; n < 6; ++n) window[5 - n] = twoOverPiBits(e - 1 + 32 * n);
  // m times the window: the product's binary point lies 190 bits up.
  std::uint32_t p[6];
  std::uint64_t carry = 0;
  for (int n = 0; n < 6; ++n) {
    const std::uint64_t t = static_cast<std::uint64_t>(m) * window[n] + carry;
    p[n] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  int quadrant = static_cast<int>(p[5] >> 30);
  p[5] &= 0x3fffffffu;
  const bool negative = (p[5] >> 29) != 0;  // the rest is 1/2 or more: round k up
  if (negative) {
    quadrant = (quadrant + 1) & 3;
    std::uint64_t borrow = 1;  // 2^190 - rest, by two's complement
    for (auto& limb : p) {
      const std::uint64_t t = static_cast<std::uint64_t>(~limb) + borrow;
      limb = static_cast<std::uint32_t>(t);
      borrow = t >> 32;
    }
    p[5] &= 0x3fffffffu;
  }
  // The rest as a double-double, smallest limb first; every limb is exact in double.
  constexpr double kLimbWeight[6] = {0x1p-190, 0x1p-158, 0x1p-126, 0x1p-94, 0x1p-62, 0x1p-30};
  DD f{p[0] * kLimbWeight[0], 0.0};
  for (int n = 1; n < 6; ++n) f = add(f, p[n] * kLimbWeight[n]);
  const DD r = mul(f, tables::kPiHalf);
  return {quadrant, negative ? neg(r) : r};
}

// The double evaluation's series, one for both functions: with s = r^2,
//   sin r = u + u s (K1 + K2 s + ... + K6 s^5), u = r, K = -1/3!, 1/5!, ..., 1/13!
//   cos r = u + u s (K1 + K2 s + ... + K6 s^5), u = 1, K = -1/2!, 1/4!, ..., 1/12!
// so that one evaluation serves either, its coefficients picked by index (the quadrant
// is as good as random from call to call: a branch on it would be mispredicted half
// the time). Evaluated in pairs (Estrin's scheme) rather than one long chain, for
// speed; every term is below a tenth of the one before, so the bound above holds.
constexpr double coefficient(int n) {
  return (n / 2) % 2 == 0 ? tables::kInverseFactorial[n].hi : -tables::kInverseFactorial[n].hi;
}
constexpr double kSeries[2][6] = {
    {coefficient(3), coefficient(5), coefficient(7), coefficient(9), coefficient(11),
     coefficient(13)},
    {coefficient(2), coefficient(4), coefficient(6), coefficient(8), coefficient(10),
     coefficient(12)},
};

// sin r or cos r, negated when `minus`.
[[gnu::always_inline]] inline double sinOrCos(double r, bool useCos, bool minus) {
  constexpr double kSign[2] = {1.0, -1.0};
  const double* k = kSeries[useCos];
  const double u = (useCos ? 1.0 : r) * kSign[minus];
  const double s = r * r;
  const double s2 = s * s;
  const double p = ((k[0] + s * k[1]) + s2 * (k[2] + s * k[3])) + (s2 * s2) * (k[4] + s * k[5]);
  return u + u * s * p;
}

// Taylor coefficient 1/n! with the sign of its term: + for n = 0, 1, 4, 5, ...
DD taylorExact(int n) {
  const DD c = tables::kInverseFactorial[n];
  return (n / 2) % 2 == 0 ? c : neg(c);
}

DD sinPolyExact(DD r) {
  const DD s = mul(r, r);
  DD p = taylorExact(27);
  for (int n = 25; n >= 1; n -= 2) p = add(mul(p, s), taylorExact(n));
  return mul(r, p);
}

DD cosPolyExact(DD r) {
  const DD s = mul(r, r);
  DD q = taylorExact(28);
  for (int n = 26; n >= 0; n -= 2) q = add(mul(q, s), taylorExact(n));
  return q;
}

// Which series and sign give sin(x) (shift 0) or cos(x) = sin(x + pi/2) (shift 1),
// from the quadrant of |x| and the sign of x: sin is odd and cos even.
struct Branch {
  bool useCos;
  bool minus;
};
[[gnu::always_inline]] inline Branch branchOf(int quadrant, int shift, float x) {
  const int q = (quadrant + shift) & 3;
  return {(q & 1) != 0, ((q & 2) != 0) != (shift == 0 && x < 0.0f)};
}

// The double evaluation at the reduced r; true with the float in `out` when it decides.
[[gnu::always_inline]] inline bool evaluateFast(double r, Branch branch, float& out) {
  const double y = sinOrCos(r, branch.useCos, branch.minus);
  out = static_cast<float>(y);
  // |y - exact| <= 2^-40 |y| < 2^13 units in the last place of y, for |y| >= 2^-55.
  return clearOfMidpoint(y, 1 << 14) && std::fabs(y) >= 0x1p-55;
}

// The double-double evaluation, for the rare arguments the double one leaves open.
[[gnu::noinline]] detail::Result sinCosExact(float x, int shift) {
  const float ax = std::fabs(x);
  Reduction reduction{0, {ax, 0.0}};
  bool reduced = true;
  if (ax >= kCodyWaiteLimit) {
    reduction = reducePayneHanek(ax);
  } else {
    const QuarterTurns k = nearestQuarterTurns(ax);
    reduction = {k.quadrant, reduceCodyWaiteExact(ax, k.k)};
    reduced = k.k != 0.0;
  }
  const Branch branch = branchOf(reduction.quadrant, shift, x);
  DD y = branch.useCos ? cosPolyExact(reduction.r) : sinPolyExact(reduction.r);
  if (branch.minus) y = neg(y);
  float out;
  const bool clear = roundIfClear(y, 0x1p-97 * std::fabs(y.hi) + (reduced ? 0x1p-144 : 0.0), out);
  return {out, clear ? detail::Path::kExact : detail::Path::kUndecided};
}

[[gnu::noinline]] detail::Result sinCosSpecial(float x, int shift) {
  if (x == 0.0f) return {shift == 0 ? x : 1.0f, detail::Path::kSpecial};
  return {x - x, detail::Path::kSpecial};  // NaN, from NaN or (invalid, as Annex F says) inf
}

[[gnu::noinline]] detail::Result sinCosLarge(float x, int shift) {
  const Reduction reduction = reducePayneHanek(std::fabs(x));
  float out;
  if (evaluateFast(reduction.r.hi, branchOf(reduction.quadrant, shift, x), out)) {
    return {out, detail::Path::kFast};
  }
  return sinCosExact(x, shift);
}

// sin(x) for shift 0, cos(x) for shift 1.
[[gnu::always_inline]] inline detail::Result sinCos(float x, int shift) {
  const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(x) & 0x7fffffffu;
  if (magnitude - 1 >= 0x7f7fffffu) return sinCosSpecial(x, shift);  // 0, inf or NaN
  // |x| < 2^-13: sin x = x (1 - x^2/6 + ...) and cos x = 1 - x^2/2 + ... lie closer to
  // x and 1 than 2^-27 of them, and the nearest midpoints are 2^-25 of them away.
  if (magnitude < kTinyBits) return {shift == 0 ? x : 1.0f, detail::Path::kFast};
  const float ax = std::fabs(x);
  if (ax >= kCodyWaiteLimit) return sinCosLarge(x, shift);
  const QuarterTurns k = nearestQuarterTurns(ax);
  float out;
  if (evaluateFast(reduceCodyWaite(ax, k.k), branchOf(k.quadrant, shift, x), out)) {
    return {out, detail::Path::kFast};
  }
  return sinCosExact(x, shift);
}

// ---- Arctangent ----

constexpr int kAtanSteps = 64;  // the table holds atan(j/64), j = 0 ... 64

[[gnu::always_inline]] inline double atanPoly(double d) {
  const double s = d * d;
  double p = tables::kInverseOdd[4].hi;  // 1/9
  p = p * s - tables::kInverseOdd[3].hi;
  p = p * s + tables::kInverseOdd[2].hi;
  p = p * s - tables::kInverseOdd[1].hi;
  return d + d * s * p;
}

DD atanPolyExact(DD d) {
  const DD s = mul(d, d);
  DD p{0.0, 0.0};
  for (int k = 7; k >= 0; --k) {
    const DD c = tables::kInverseOdd[k];
    p = add(mul(p, s), k % 2 == 0 ? c : neg(c));
  }
  return mul(d, p);
}

// The float nearest a double-double constant (pi, pi/2, ...): the doubles' nearest
// floats are the right ones, which the tests check against MPFR.
float nearestFloat(DD c) { return static_cast<float>(c.hi); }

[[gnu::noinline]] detail::Result atan2Special(float y, float x) {
  using detail::Path;
  if (std::isnan(x) || std::isnan(y)) return {x + y, Path::kSpecial};
  const float pi = nearestFloat(tables::kPi);
  const float piHalf = nearestFloat(tables::kPiHalf);
  float v;  // the result for y >= +0
  if (y == 0.0f) {
    v = std::signbit(x) ? pi : 0.0f;
  } else if (x == 0.0f) {
    v = piHalf;
  } else if (std::isinf(y)) {
    const DD corner = std::signbit(x) ? tables::kThreePiQuarter : tables::kPiQuarter;
    v = std::isinf(x) ? nearestFloat(corner) : piHalf;
  } else {  // x infinite, y finite
    v = std::signbit(x) ? pi : 0.0f;
  }
  return {std::signbit(y) ? -v : v, Path::kSpecial};
}

// atan2(|y|, x) from z = a / b in (0, 1]: t = atan(z), pi/2 - t when `steep` (|y| >
// |x|), and pi minus that when x < 0.
struct AtanArgument {
  double a, b;
  bool steep;
  bool xNegative;
};

// The double-double evaluation, for the rare arguments the double one leaves open.
[[gnu::noinline]] detail::Result atan2Exact(AtanArgument arg) {
  using detail::Path;
  const double z = arg.a / arg.b;
  // z as a double-double: the remainder a - z b is exact (twoProd), lo = remainder / b.
  const DD zb = twoProd(z, arg.b);
  const double zLo = ((arg.a - zb.hi) - zb.lo) / arg.b;
  const int j = static_cast<int>(z * kAtanSteps + 0.5);
  const double c = j * (1.0 / kAtanSteps);
  const DD d = div(twoSum(z - c, zLo), add(twoProd(z, c), 1.0));
  DD t = add(tables::kAtanCentre[j], atanPolyExact(d));
  if (arg.steep) t = add(tables::kPiHalf, neg(t));
  if (arg.xNegative) t = add(tables::kPi, neg(t));
  float out;
  if (roundIfClear(t, 0x1p-96 * t.hi, out)) return {out, Path::kExact};
  if (!arg.steep && !arg.xNegative && z < 0x1p-40) {
    // y/x is a midpoint (see above): the arctangent lies just below it.
    const float nearest = static_cast<float>(t.hi);
    return {nearest > t.hi ? std::nextafter(nearest, 0.0f) : nearest, Path::kExact};
  }
  return {out, Path::kUndecided};
}

[[gnu::always_inline]] inline detail::Result atan2Of(float y, float x) {
  const std::uint32_t yMagnitude = std::bit_cast<std::uint32_t>(y) & 0x7fffffffu;
  const std::uint32_t xMagnitude = std::bit_cast<std::uint32_t>(x) & 0x7fffffffu;
  if (yMagnitude - 1 >= 0x7f7fffffu || xMagnitude - 1 >= 0x7f7fffffu) {
    return atan2Special(y, x);  // a zero, an infinity or a NaN
  }
  constexpr float kSign[2] = {1.0f, -1.0f};
  const float sign = kSign[std::signbit(y)];
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  const bool steep = ay > ax;
  const AtanArgument arg{steep ? ax : ay, steep ? ay : ax, steep, std::signbit(x)};

  const double z = arg.a / arg.b;
  const int j = static_cast<int>(z * kAtanSteps + 0.5);
  const double c = j * (1.0 / kAtanSteps);
  const DD& centre = tables::kAtanCentre[j];
  const double d = (z - c) / (1.0 + z * c);
  double t = centre.hi + (centre.lo + atanPoly(d));
  if (arg.steep) t = (tables::kPiHalf.hi - t) + tables::kPiHalf.lo;
  if (arg.xNegative) t = (tables::kPi.hi - t) + tables::kPi.lo;
  // |t - exact| <= 2^-49.5 t < 2^4 units in the last place of t. Results below the
  // normal floats (tiny y/x) go the exact way.
  if (clearOfMidpoint(t, 1 << 5) && t >= 0x1p-126) {
    return {sign * static_cast<float>(t), detail::Path::kFast};
  }
  detail::Result exact = atan2Exact(arg);
  exact.value *= sign;
  return exact;
}

}  // namespace

float sin(float x) { return sinCos(x, 0).value; }
float cos(float x) { return sinCos(x, 1).value; }
float atan2(float y, float x) { return atan2Of(y, x).value; }

namespace detail {
Result sinWithPath(float x) { return sinCos(x, 0); }
Result cosWithPath(float x) { return sinCos(x, 1); }
Result atan2WithPath(float y, float x) { return atan2Of(y, x); }
}  // namespace detail

}  // namespace inkfly::trig
