#pragma once

// Every float and double operation of the game must round as written, to its own
// precision. Where the compiler evaluates them wider (32-bit x86's x87 unit, whose
// registers keep 64 bits of significand), the rules play differently from every other
// machine and these functions' double-double steps fail outright: such a build must
// ask for SSE2 arithmetic (the top-level CMakeLists.txt does, with -mfpmath=sse).
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "floats are evaluated in wider registers here: build with -msse2 -mfpmath=sse"
#endif

namespace inkfly::trig {

// The game's own sine, cosine and arctangent of floats. Each returns the correctly
// rounded result: the float nearest the exact mathematical value (ties to even, though
// no finite nonzero argument has an exact tie), for every float argument. That is the
// one answer every C library, processor and compiler can agree on, so a replay plays
// alike everywhere; the C library's sinf, cosf and atan2f are approximations that
// differ between its versions and between processors, and the game layer never calls
// them. Special values are those of the C standard's Annex F: sin(±0) = ±0, cos(±0) =
// 1, sin and cos of ±inf are NaN, atan2 of zeros and infinities as listed there
// (atan2(±0, -0) = ±pi, atan2(±inf, -inf) = ±3pi/4, ...), and NaN in, NaN out. How the
// results are found, and why they are right, is told in Trig.cpp.
float sin(float x);
float cos(float x);
float atan2(float y, float x);

namespace detail {

// Which way a result was found, for the tool that checks the functions against MPFR
// and counts how often the exact path runs (tools/trig_check.cpp).
enum class Path {
  kSpecial,    // a zero, an infinity or a NaN, answered by the rules of Annex F
  kFast,       // the double evaluation, far enough from a midpoint between floats
  kExact,      // the double-double evaluation, far enough from a midpoint
  kUndecided,  // even the double-double result was too near a midpoint: never seen
};

struct Result {
  float value;
  Path path;
};

Result sinWithPath(float x);
Result cosWithPath(float x);
Result atan2WithPath(float y, float x);

}  // namespace detail

}  // namespace inkfly::trig
