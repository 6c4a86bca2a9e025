#pragma once

// Lane types for the hot loops that are compiled once per instruction set. A kernel is
// a template over one of these types; each of the files named ...Avx512.cpp,
// ...Avx2.cpp, ...Sse2.cpp and ...Plain.cpp instantiates its kernels for its own lanes
// and is compiled with its own flags (only the AVX2 files get -mavx2 and the AVX-512
// ones -mavx512f; see CMakeLists.txt).
//
// Each operation rounds exactly as the scalar C++ it stands for, so a kernel gives
// every cell the result of the plain loop bit for bit:
// - no fused multiply-add: nothing here is compiled with -mfma, and -ffp-contract=off
//   holds everywhere (clang counts FMA in -mavx512f, and that flag keeps it from
//   fusing any multiplication and addition);
// - min(a, b) is `a < b ? a : b` and max(a, b) is `a > b ? a : b`, which is exactly
//   what the processor's min and max instructions do, a not-a-number included;
// - conversions to int truncate toward zero, and conversions to float are exact for
//   the small integers used here;
// - comparisons are false when either side is not a number, as in C++.
//
// Everything here has internal linkage: copies compiled for different instruction sets
// must never be merged by the linker, which could hand an AVX2 copy of a function to a
// processor without AVX2. For the same reason the per-instruction-set files use no
// library templates (std::min, containers): at -O0 those are emitted out of line.

#include <cstdint>

// The vector lanes are x86-64's alone. A 32-bit x86 build has SSE2 too (it computes
// with SSE2's scalar arithmetic, see cmake/toolchains/i386.cmake), but runs the plain
// path like every other machine that is not x86-64, so none of this is compiled there
// and an intrinsic that only x86-64 has may be used here.
#if defined(__x86_64__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>
#endif

// Forces a kernel's small pieces (its cell lambdas) inline into its loops, at every
// optimisation level: a call per vector of cells would cost more than the cells.
#define INKFLY_INLINE __attribute__((always_inline))

namespace inkfly::simd {
namespace {

// One lane: the plain path, for any processor.
struct ScalarLanes {
  static constexpr int kWidth = 1;
  using F = float;
  using I = std::int32_t;
  using M = bool;

  static F load(const float* p) { return *p; }
  static void store(float* p, F a) { *p = a; }
  static F splat(float x) { return x; }
  static F add(F a, F b) { return a + b; }
  static F sub(F a, F b) { return a - b; }
  static F mul(F a, F b) { return a * b; }
  static F div(F a, F b) { return a / b; }
  static F min(F a, F b) { return a < b ? a : b; }
  static F max(F a, F b) { return a > b ? a : b; }
  static F sqrt(F a) { return __builtin_sqrtf(a); }
  static M less(F a, F b) { return a < b; }
  static M equal(F a, F b) { return a == b; }
  static F select(M m, F ifTrue, F ifFalse) { return m ? ifTrue : ifFalse; }
  static int bits(M m) { return m ? 1 : 0; }
  // The lane k with k == n (none if n is not a lane); the lanes with k < n; with k > n;
  // with k < first or k > last.
  static M laneIs(int n) { return n == 0; }
  static M lanesBelow(int n) { return 0 < n; }
  static M lanesAbove(int n) { return 0 > n; }
  static M lanesOutside(int first, int last) { return lanesBelow(first) || lanesAbove(last); }

  static I loadInt(const std::int32_t* p) { return *p; }
  static void storeInt(std::int32_t* p, I a) { *p = a; }
  static I splatInt(std::int32_t x) { return x; }
  static I iota() { return 0; }
  static I addInt(I a, I b) {
    return static_cast<I>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  }
  // Modulo 2^32, as unsigned arithmetic wraps.
  static I mulInt(I a, I b) {
    return static_cast<I>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
  }
  // Bits 16..30: the game generator's draw from its state.
  static I drawBits(I state) {
    return static_cast<I>((static_cast<std::uint32_t>(state) >> 16) & 0x7fff);
  }
  static I truncate(F a) { return static_cast<I>(a); }
  static F toFloat(I a) { return static_cast<float>(a); }
  static F gather(const float* base, I index) { return base[index]; }
  // first = base[index], second = base[index + 1], lane by lane.
  static void gatherPairs(const float* base, I index, F& first, F& second) {
    first = base[index];
    second = base[index + 1];
  }
  // The last lane of previous followed by every lane but the last of current.
  static F shiftIn(F previous, F) { return previous; }
  // Whether lane k holds index[0] + k, and index[0].
  static bool consecutive(I) { return true; }
  static std::int32_t firstLane(I index) { return index; }
  // Transposes the kWidth x kWidth block held in rows[0 .. kWidth - 1].
  static void transpose(F*) {}
};

#if defined(__x86_64__)
// Four lanes: every x86-64 processor.
struct Sse2Lanes {
  static constexpr int kWidth = 4;
  using F = __m128;
  using I = __m128i;
  using M = __m128;
  using D = __m128d;

  static F load(const float* p) { return _mm_loadu_ps(p); }
  static void store(float* p, F a) { _mm_storeu_ps(p, a); }
  static F splat(float x) { return _mm_set1_ps(x); }
  static F add(F a, F b) { return _mm_add_ps(a, b); }
  static F sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F div(F a, F b) { return _mm_div_ps(a, b); }
  static F min(F a, F b) { return _mm_min_ps(a, b); }
  static F max(F a, F b) { return _mm_max_ps(a, b); }
  static F sqrt(F a) { return _mm_sqrt_ps(a); }
  static M less(F a, F b) { return _mm_cmplt_ps(a, b); }
  static M equal(F a, F b) { return _mm_cmpeq_ps(a, b); }
  static F select(M m, F ifTrue, F ifFalse) {
    return _mm_or_ps(_mm_and_ps(m, ifTrue), _mm_andnot_ps(m, ifFalse));
  }
  static int bits(M m) { return _mm_movemask_ps(m); }
  // Stores the lanes whose bit is set in `lanes`, in order, from out on, and returns
  // how many; it may write up to kWidth floats. No variable shuffle in SSE2: lane by
  // lane, without branches.
  static int compress(F a, int lanes, float* out) {
    alignas(16) float lane[4];
    _mm_store_ps(lane, a);
    int count = 0;
    for (int k = 0; k < 4; ++k) {
      out[count] = lane[k];
      count += (lanes >> k) & 1;
    }
    return count;
  }
  // Half the lanes as doubles: lanes 0, 1 in low, 2, 3 in high (exact).
  static void widen(F a, D& low, D& high) {
    low = _mm_cvtps_pd(a);
    high = _mm_cvtps_pd(_mm_movehl_ps(a, a));
  }
  static D zeroDouble() { return _mm_setzero_pd(); }
  static D addDouble(D a, D b) { return _mm_add_pd(a, b); }
  static D maxDouble(D a, D b) { return _mm_max_pd(a, b); }
  static D minDouble(D a, D b) { return _mm_min_pd(a, b); }
  // The lanes' sum, in an order of its own.
  static double sumAcross(D a) { return _mm_cvtsd_f64(_mm_add_sd(a, _mm_unpackhi_pd(a, a))); }
  // The least lane (as min does, lane by lane).
  static float leastAcross(F a) {
    const F pairs = _mm_min_ps(a, _mm_movehl_ps(a, a));
    return _mm_cvtss_f32(_mm_min_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
  }
  static M laneIs(int n) { return _mm_castsi128_ps(_mm_cmpeq_epi32(iota(), _mm_set1_epi32(n))); }
  static M lanesBelow(int n) {
    return _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_set1_epi32(n), iota()));
  }
  static M lanesAbove(int n) {
    return _mm_castsi128_ps(_mm_cmpgt_epi32(iota(), _mm_set1_epi32(n)));
  }
  static M lanesOutside(int first, int last) {
    return _mm_or_ps(lanesBelow(first), lanesAbove(last));
  }

  static I loadInt(const std::int32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void storeInt(std::int32_t* p, I a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a); }
  static I splatInt(std::int32_t x) { return _mm_set1_epi32(x); }
  static I iota() { return _mm_setr_epi32(0, 1, 2, 3); }
  static I addInt(I a, I b) { return _mm_add_epi32(a, b); }
  // SSE2 has no 32-bit multiply: the low halves of two 32 x 32 -> 64-bit products.
  static I mulInt(I a, I b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  }
  static I drawBits(I state) {
    return _mm_and_si128(_mm_srli_epi32(state, 16), _mm_set1_epi32(0x7fff));
  }
  static I truncate(F a) { return _mm_cvttps_epi32(a); }
  static F toFloat(I a) { return _mm_cvtepi32_ps(a); }
  // No gather instruction: four loads.
  static F gather(const float* base, I index) {
    alignas(16) std::int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    return _mm_setr_ps(base[at[0]], base[at[1]], base[at[2]], base[at[3]]);
  }
  // first = base[index], second = base[index + 1], lane by lane: one 64-bit load per
  // lane, then the pairs are taken apart.
  static void gatherPairs(const float* base, I index, F& first, F& second) {
    alignas(16) std::int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    const __m128 x = loadTwoPairs(base + at[0], base + at[1]);  // a0 b0 a1 b1
    const __m128 y = loadTwoPairs(base + at[2], base + at[3]);  // a2 b2 a3 b3
    first = _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
    second = _mm_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static F shiftIn(F previous, F current) {
    // previous[3], previous[3], current[0], current[0]; then its lanes 0 and 2 and
    // current's lanes 1 and 2.
    const __m128 joint = _mm_shuffle_ps(previous, current, _MM_SHUFFLE(0, 0, 3, 3));
    return _mm_shuffle_ps(joint, current, _MM_SHUFFLE(2, 1, 2, 0));
  }
  static bool consecutive(I index) {
    const __m128i expected = _mm_add_epi32(_mm_shuffle_epi32(index, 0), iota());
    return _mm_movemask_epi8(_mm_cmpeq_epi32(index, expected)) == 0xffff;
  }
  static std::int32_t firstLane(I index) { return _mm_cvtsi128_si32(index); }
  // Transposes the 4 x 4 block held in rows[0..3].
  static void transpose(F* rows) { _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]); }
  // The two floats at p, then the two at q.
  static __m128 loadTwoPairs(const float* p, const float* q) {
    const __m128 low = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(q));
  }
};
#endif

#if defined(__x86_64__) && defined(__AVX2__)
// For each set of eight lanes (bit k for lane k), the lanes in it in ascending order,
// four bits each from the lowest, and how many there are.
struct CompressTable {
  std::uint32_t from[256];
  std::uint8_t count[256];
};

constexpr CompressTable makeCompressTable() {
  CompressTable table{};
  for (int lanes = 0; lanes < 256; ++lanes) {
    int count = 0;
    for (int k = 0; k < 8; ++k) {
      if ((lanes >> k) & 1) table.from[lanes] |= static_cast<std::uint32_t>(k) << (4 * count++);
    }
    table.count[lanes] = static_cast<std::uint8_t>(count);
  }
  return table;
}

constexpr CompressTable kCompress = makeCompressTable();

// Eight lanes: x86-64 processors with AVX2.
struct Avx2Lanes {
  static constexpr int kWidth = 8;
  using F = __m256;
  using I = __m256i;
  using M = __m256;
  using D = __m256d;

  static F load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, F a) { _mm256_storeu_ps(p, a); }
  static F splat(float x) { return _mm256_set1_ps(x); }
  static F add(F a, F b) { return _mm256_add_ps(a, b); }
  static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F div(F a, F b) { return _mm256_div_ps(a, b); }
  static F min(F a, F b) { return _mm256_min_ps(a, b); }
  static F max(F a, F b) { return _mm256_max_ps(a, b); }
  static F sqrt(F a) { return _mm256_sqrt_ps(a); }
  static M less(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static M equal(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
  static F select(M m, F ifTrue, F ifFalse) { return _mm256_blendv_ps(ifFalse, ifTrue, m); }
  static int bits(M m) { return _mm256_movemask_ps(m); }
  // One shuffle that gathers the chosen lanes at the front (see CompressTable).
  static int compress(F a, int lanes, float* out) {
    const __m256i from =
        _mm256_srlv_epi32(_mm256_set1_epi32(static_cast<int>(kCompress.from[lanes])),
                          _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28));
    _mm256_storeu_ps(out, _mm256_permutevar8x32_ps(a, from));  // reads each index's low 3 bits
    return kCompress.count[lanes];
  }
  static void widen(F a, D& low, D& high) {
    low = _mm256_cvtps_pd(_mm256_castps256_ps128(a));
    high = _mm256_cvtps_pd(_mm256_extractf128_ps(a, 1));
  }
  static D zeroDouble() { return _mm256_setzero_pd(); }
  static D addDouble(D a, D b) { return _mm256_add_pd(a, b); }
  static D maxDouble(D a, D b) { return _mm256_max_pd(a, b); }
  static D minDouble(D a, D b) { return _mm256_min_pd(a, b); }
  static double sumAcross(D a) {
    const __m128d pairs = _mm_add_pd(_mm256_castpd256_pd128(a), _mm256_extractf128_pd(a, 1));
    return _mm_cvtsd_f64(_mm_add_sd(pairs, _mm_unpackhi_pd(pairs, pairs)));
  }
  static float leastAcross(F a) {
    return Sse2Lanes::leastAcross(
        _mm_min_ps(_mm256_castps256_ps128(a), _mm256_extractf128_ps(a, 1)));
  }
  static M laneIs(int n) {
    return _mm256_castsi256_ps(_mm256_cmpeq_epi32(iota(), _mm256_set1_epi32(n)));
  }
  static M lanesBelow(int n) {
    return _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(n), iota()));
  }
  static M lanesAbove(int n) {
    return _mm256_castsi256_ps(_mm256_cmpgt_epi32(iota(), _mm256_set1_epi32(n)));
  }
  static M lanesOutside(int first, int last) {
    return _mm256_or_ps(lanesBelow(first), lanesAbove(last));
  }

  static I loadInt(const std::int32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void storeInt(std::int32_t* p, I a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
  }
  static I splatInt(std::int32_t x) { return _mm256_set1_epi32(x); }
  static I iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
  static I addInt(I a, I b) { return _mm256_add_epi32(a, b); }
  static I mulInt(I a, I b) { return _mm256_mullo_epi32(a, b); }
  static I drawBits(I state) {
    return _mm256_and_si256(_mm256_srli_epi32(state, 16), _mm256_set1_epi32(0x7fff));
  }
  static I truncate(F a) { return _mm256_cvttps_epi32(a); }
  static F toFloat(I a) { return _mm256_cvtepi32_ps(a); }
  static F gather(const float* base, I index) { return _mm256_i32gather_ps(base, index, 4); }
  // first = base[index], second = base[index + 1], lane by lane: one 64-bit load per
  // lane, then the pairs are taken apart (cheaper than two gathers).
  static void gatherPairs(const float* base, I index, F& first, F& second) {
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    // x holds the pairs of lanes 0, 1 | 4, 5 and y those of 2, 3 | 6, 7, so that
    // taking every other float of x and y gives the lanes in order.
    const __m256 x = _mm256_insertf128_ps(
        _mm256_castps128_ps256(Sse2Lanes::loadTwoPairs(base + at[0], base + at[1])),
        Sse2Lanes::loadTwoPairs(base + at[4], base + at[5]), 1);
    const __m256 y = _mm256_insertf128_ps(
        _mm256_castps128_ps256(Sse2Lanes::loadTwoPairs(base + at[2], base + at[3])),
        Sse2Lanes::loadTwoPairs(base + at[6], base + at[7]), 1);
    first = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
    second = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static F shiftIn(F previous, F current) {
    // previous[4..7], current[0..3]; then, in each half, the last float of the one
    // followed by the first three of the other.
    const __m256 joint = _mm256_permute2f128_ps(previous, current, 0x21);
    return _mm256_castsi256_ps(
        _mm256_alignr_epi8(_mm256_castps_si256(current), _mm256_castps_si256(joint), 12));
  }
  static bool consecutive(I index) {
    const __m256i expected =
        _mm256_add_epi32(_mm256_broadcastd_epi32(_mm256_castsi256_si128(index)), iota());
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(index, expected)) == -1;
  }
  static std::int32_t firstLane(I index) { return _mm256_cvtsi256_si32(index); }
  // Whether every lane k holds index[0] + k or later + k, where later is index[7] - 7;
  // fromLater: the lanes that hold later + k.
  static bool twoRuns(I index, std::int32_t& later, M& fromLater) {
    later = _mm256_extract_epi32(index, 7) - 7;
    const __m256i fromFirst = _mm256_cmpeq_epi32(
        index, _mm256_add_epi32(_mm256_broadcastd_epi32(_mm256_castsi256_si128(index)), iota()));
    const __m256i fromSecond =
        _mm256_cmpeq_epi32(index, _mm256_add_epi32(_mm256_set1_epi32(later), iota()));
    fromLater = _mm256_castsi256_ps(fromSecond);
    return _mm256_movemask_epi8(_mm256_or_si256(fromFirst, fromSecond)) == -1;
  }
  // Transposes the 8 x 8 block held in rows[0..7]. Written out, so that the
  // compiler keeps every vector in a register.
  static void transpose(F* rows) {
    const __m256 t0 = _mm256_unpacklo_ps(rows[0], rows[1]);
    const __m256 t1 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const __m256 t2 = _mm256_unpacklo_ps(rows[2], rows[3]);
    const __m256 t3 = _mm256_unpackhi_ps(rows[2], rows[3]);
    const __m256 t4 = _mm256_unpacklo_ps(rows[4], rows[5]);
    const __m256 t5 = _mm256_unpackhi_ps(rows[4], rows[5]);
    const __m256 t6 = _mm256_unpacklo_ps(rows[6], rows[7]);
    const __m256 t7 = _mm256_unpackhi_ps(rows[6], rows[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
    rows[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    rows[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    rows[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    rows[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    rows[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    rows[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    rows[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    rows[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
  }
};
#endif

#if defined(__x86_64__) && defined(__AVX512F__)
// Sixteen lanes: x86-64 processors with AVX-512 (the foundation alone), for the
// kernels that run wider there (see flow/FlowKernelsAvx512.cpp): only what those use.
// Masks are the processor's mask registers, a bit a lane.
struct Avx512Lanes {
  static constexpr int kWidth = 16;
  using F = __m512;
  using M = __mmask16;
  using D = __m512d;

  static F load(const float* p) { return _mm512_loadu_ps(p); }
  static void store(float* p, F a) { _mm512_storeu_ps(p, a); }
  static F splat(float x) { return _mm512_set1_ps(x); }
  static F add(F a, F b) { return _mm512_add_ps(a, b); }
  static F sub(F a, F b) { return _mm512_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm512_mul_ps(a, b); }
  // (The zero-masking forms with every lane chosen: GCC 12's plain forms start from an
  // undefined vector, which its warnings take for an uninitialised one.)
  static F min(F a, F b) { return _mm512_maskz_min_ps(0xffff, a, b); }
  static F max(F a, F b) { return _mm512_maskz_max_ps(0xffff, a, b); }
  static M less(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
  static M equal(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
  static F select(M m, F ifTrue, F ifFalse) { return _mm512_mask_blend_ps(m, ifFalse, ifTrue); }
  static int bits(M m) { return m; }
  static int compress(F a, int lanes, float* out) {
    _mm512_storeu_ps(out, _mm512_maskz_compress_ps(static_cast<M>(lanes), a));
    return __builtin_popcount(static_cast<unsigned>(lanes) & 0xffffu);
  }
  static void widen(F a, D& low, D& high) {
    low = _mm512_maskz_cvtps_pd(0xff, lowerHalf(a));
    high = _mm512_maskz_cvtps_pd(0xff, upperHalf(a));
  }
  static D zeroDouble() { return _mm512_setzero_pd(); }
  static D addDouble(D a, D b) { return _mm512_add_pd(a, b); }
  static D maxDouble(D a, D b) { return _mm512_maskz_max_pd(0xff, a, b); }
  static D minDouble(D a, D b) { return _mm512_maskz_min_pd(0xff, a, b); }
  static double sumAcross(D a) {
    return Avx2Lanes::sumAcross(_mm256_add_pd(__builtin_shufflevector(a, a, 0, 1, 2, 3),
                                              __builtin_shufflevector(a, a, 4, 5, 6, 7)));
  }
  static float leastAcross(F a) {
    return Avx2Lanes::leastAcross(_mm256_min_ps(lowerHalf(a), upperHalf(a)));
  }
  static __m256 lowerHalf(F a) { return __builtin_shufflevector(a, a, 0, 1, 2, 3, 4, 5, 6, 7); }
  static __m256 upperHalf(F a) {
    return __builtin_shufflevector(a, a, 8, 9, 10, 11, 12, 13, 14, 15);
  }
  static M laneIs(int n) { return n >= 0 && n < 16 ? static_cast<M>(1u << n) : 0; }
  static M lanesBelow(int n) {
    return n <= 0 ? 0 : n >= 16 ? 0xffff : static_cast<M>((1u << n) - 1);
  }
  static M lanesAbove(int n) {
    return n < 0 ? 0xffff : n >= 15 ? 0 : static_cast<M>(0xffffu << (n + 1));
  }
  static M lanesOutside(int first, int last) {
    return static_cast<M>(lanesBelow(first) | lanesAbove(last));
  }
  static F shiftIn(F previous, F current) {
    // Indices 0..15 pick from previous, 16..31 from current.
    const __m512i from =
        _mm512_setr_epi32(15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
    return _mm512_permutex2var_ps(previous, from, current);
  }
};
#endif

// Runs vector(j) over first..last in steps of W and, when the count is not a multiple
// of W, once more on the last W cells, overlapping cells already done; a range shorter
// than W runs scalar(j) cell by cell. Only for loops whose cells read nothing the loop
// writes: a cell computed twice then gets the same value twice.
template <int W, class Vector, class Scalar>
void coverOverlapping(int first, int last, Vector vector, Scalar scalar) {
  if (last - first + 1 < W) {
    for (int j = first; j <= last; ++j) scalar(j);
    return;
  }
  int j = first;
  for (; j + W - 1 <= last; j += W) vector(j);
  if (j <= last) vector(last - W + 1);
}

// Runs vector(j, 0) over first..last in steps of W and, when the count is not a
// multiple of W, vector(last - W + 1, done) once more on the last W cells, the first
// `done` of which are done already and must keep what they hold; a range shorter than
// W runs scalar(j) cell by cell. For loops that update cells in place.
template <int W, class Vector, class Scalar>
void coverKeepingDone(int first, int last, Vector vector, Scalar scalar) {
  if (last - first + 1 < W) {
    for (int j = first; j <= last; ++j) scalar(j);
    return;
  }
  int j = first;
  for (; j + W - 1 <= last; j += W) vector(j, 0);
  if (j <= last) vector(last - W + 1, j - (last - W + 1));
}

}  // namespace
}  // namespace inkfly::simd
