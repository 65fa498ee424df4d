// Eight-lane values for the pixel loops built for AVX2 processors: eight neighbouring pixels of a
// row at once, in 32-byte registers, with the same operations (and the same results lane by lane)
// as the four-lane values of lanes.h. Lane i is pixel x + i. Colours of eight pixels travel as
// Color8: lo holds pixels 0, 1 | 4, 5 and hi pixels 2, 3 | 6, 7 (the order in which the
// processor's 16-byte halves unpack them). Callable from code built for AVX2 only.
#pragma once
// (The loops' build for AVX2 rests on GCC's target pragmas; other compilers build the four-lane ones.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILLON_RASTER_AVX2 1
#include <immintrin.h>

#include <cstring>

#include "platform/raster/lanes.h"

namespace raster {

using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
using U16x16 = uint16_t __attribute__((vector_size(32)));
using I16x16 = int16_t __attribute__((vector_size(32)));
using Color8 = Colors<U16x16>;

#define QUILLON_AVX2_INLINE [[gnu::target("avx2"), gnu::always_inline]] inline

inline constexpr F8 kLaneOffsets8{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};

QUILLON_AVX2_INLINE __m256i Bits(I8 v) { return reinterpret_cast<__m256i>(v); }
QUILLON_AVX2_INLINE __m256i Bits(U16x16 v) { return reinterpret_cast<__m256i>(v); }
QUILLON_AVX2_INLINE __m256i Join(__m128i lo, __m128i hi) { return _mm256_setr_m128i(lo, hi); }

// What the templates shared with the four-lane loops call is written without AVX2 instructions
// by name (templates are built for the processor of their definition, not of their caller): the
// compiler chooses them once it has inlined these into the AVX2 loops. The note that 32-byte
// vectors pass differently in a build without AVX applies to none of them, for the same reason.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
[[gnu::always_inline]] inline U16x16 Min(U16x16 a, U16x16 b) { return a < b ? a : b; }
[[gnu::always_inline]] inline I8 Truncate(F8 v) { return __builtin_convertvector(v, I8); }
[[gnu::always_inline]] inline U16x16 AlphaOf(U16x16 h) {
  return __builtin_shufflevector(h, h, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}
[[gnu::always_inline]] inline U16x16 AlphaWords(U16x16) {
  return U16x16{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
}
#pragma GCC diagnostic pop

// As lanes.h's: a < b ? a : b and a > b ? a : b, NaN lanes giving b, in one instruction each
// (written as such the compiler makes them a comparison and a blend).
QUILLON_AVX2_INLINE F8 Min(F8 a, F8 b) { return _mm256_min_ps(a, b); }
QUILLON_AVX2_INLINE F8 Max(F8 a, F8 b) { return _mm256_max_ps(a, b); }
QUILLON_AVX2_INLINE I8 Floor(F8 v) { return reinterpret_cast<I8>(_mm256_cvttps_epi32(_mm256_floor_ps(v))); }
QUILLON_AVX2_INLINE int LaneBits(I8 mask) { return _mm256_movemask_ps(reinterpret_cast<__m256>(mask)); }
QUILLON_AVX2_INLINE bool Any(I8 mask) { return LaneBits(mask) != 0; }
QUILLON_AVX2_INLINE bool All(I8 mask) { return LaneBits(mask) == 255; }

// Whether the colour channels of the eight pixels are all 0 (alpha may be anything).
QUILLON_AVX2_INLINE bool IsBlack(const Color8& c) {
  __m256i channels = _mm256_or_si256(Bits(c.lo), Bits(c.hi));
  return _mm256_testz_si256(channels, Bits(~AlphaWords(U16x16{})));
}

// Four lanes of each half: pixels 0 .. 3 and 4 .. 7.
QUILLON_AVX2_INLINE I4 LowHalf(I8 v) { return reinterpret_cast<I4>(_mm256_castsi256_si128(Bits(v))); }
QUILLON_AVX2_INLINE I4 HighHalf(I8 v) { return reinterpret_cast<I4>(_mm256_extracti128_si256(Bits(v), 1)); }
QUILLON_AVX2_INLINE F4 LowHalf(F8 v) { return _mm256_castps256_ps128(v); }
QUILLON_AVX2_INLINE F4 HighHalf(F8 v) { return _mm256_extractf128_ps(v, 1); }
// The colours of pixels 0 .. 3 and 4 .. 7 as one Color8.
QUILLON_AVX2_INLINE Color8 Join(const Color4& first, const Color4& second) {
  auto bits = [](U16x8 v) { return reinterpret_cast<__m128i>(v); };
  return {reinterpret_cast<U16x16>(Join(bits(first.lo), bits(second.lo))),
          reinterpret_cast<U16x16>(Join(bits(first.hi), bits(second.hi)))};
}

// The first n (0..7) of eight 16-bit values at p, the others 0, and the reverse: four, two and
// one at a time. The masks of a span's last pixels select such a run from lane 0. The loads are
// put together in registers: written to memory in pieces and read back as one vector, they
// stalled every span's last step on store-to-load forwarding.
QUILLON_AVX2_INLINE __m128i LoadFirstWords(const uint16_t* p, int n) {
  const uint16_t* rest = p + (n & 4);  // the last n & 3 words
  __m128i last = _mm_setzero_si128();
  if (n & 2) {
    uint32_t pair;
    std::memcpy(&pair, rest, 4);
    last = _mm_cvtsi32_si128(static_cast<int>(pair));
    if (n & 1) last = _mm_insert_epi16(last, rest[2], 2);
  } else if (n & 1) {
    last = _mm_cvtsi32_si128(rest[0]);
  }
  if (!(n & 4)) return last;
  return _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_slli_si128(last, 8));
}
QUILLON_AVX2_INLINE void StoreFirstWords(uint16_t* p, __m128i words, int n) {
  if (n & 4) _mm_storel_epi64(reinterpret_cast<__m128i*>(p), words), words = _mm_srli_si128(words, 8), p += 4;
  if (n & 2) _mm_storeu_si32(p, words), words = _mm_srli_si128(words, 4), p += 2;
  if (n & 1) *p = static_cast<uint16_t>(_mm_extract_epi16(words, 0));
}

// Eight lanes of 0..65535 as eight 16-bit words, and a mask's eight lanes as word masks.
QUILLON_AVX2_INLINE __m128i PackWords(I8 v) {
  return _mm_packus_epi32(_mm256_castsi256_si128(Bits(v)), _mm256_extracti128_si256(Bits(v), 1));
}
QUILLON_AVX2_INLINE __m128i PackMask(I8 mask) {
  return _mm_packs_epi32(_mm256_castsi256_si128(Bits(mask)), _mm256_extracti128_si256(Bits(mask), 1));
}

// Whether the mask's set lanes are lanes 0 .. n - 1 (n = its count).
QUILLON_AVX2_INLINE bool IsFirstLanes(int bits) { return (bits & (bits + 1)) == 0; }
// The lanes up to the mask's last set one: its span's first pixels (a step's masks are a span's
// first lanes, or fewer of them after a depth test or colour key), which its tile owns.
QUILLON_AVX2_INLINE int LanesThroughLast(int bits) { return 32 - __builtin_clz(static_cast<unsigned>(bits)); }
// The words at p of the lanes through the last set one of bits (not 0), the others 0.
QUILLON_AVX2_INLINE __m128i LoadThroughLast(const uint16_t* p, int bits) {
  int n = LanesThroughLast(bits);
  return n == 8 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)) : LoadFirstWords(p, n);
}

// The eight 16-bit values (target or z-buffer pixels) at p whose mask lanes are set (0 elsewhere),
// and the reverse. A mask with gaps reads and writes its span's pixels up to its last lane, those
// outside it written back as they were: a lane-by-lane loop mispredicted its branches on every
// keyed step.
QUILLON_AVX2_INLINE I8 LoadWords(const uint16_t* p, I8 mask) {
  int bits = LaneBits(mask);
  if (bits == 255)
    return reinterpret_cast<I8>(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
  if (IsFirstLanes(bits))
    return reinterpret_cast<I8>(
        _mm256_cvtepu16_epi32(LoadFirstWords(p, __builtin_popcount(static_cast<unsigned>(bits)))));
  return reinterpret_cast<I8>(_mm256_cvtepu16_epi32(LoadThroughLast(p, bits))) & mask;
}
QUILLON_AVX2_INLINE void StoreWords(uint16_t* p, I8 v, I8 mask) {
  int bits = LaneBits(mask);
  __m128i words = PackWords(v);
  if (bits == 255) return _mm_storeu_si128(reinterpret_cast<__m128i*>(p), words);
  if (IsFirstLanes(bits)) return StoreFirstWords(p, words, __builtin_popcount(static_cast<unsigned>(bits)));
  __m128i keep = PackMask(mask);
  words = _mm_blendv_epi8(LoadThroughLast(p, bits), words, keep);
  int n = LanesThroughLast(bits);
  if (n == 8) return _mm_storeu_si128(reinterpret_cast<__m128i*>(p), words);
  StoreFirstWords(p, words, n);
}

// LoadWords and StoreWords for eight pixels that all belong to the calling thread: read (and
// written back) whole, without working out which of them the mask covers.
QUILLON_AVX2_INLINE I8 LoadOwnedWords(const uint16_t* p, I8 mask) {
  return reinterpret_cast<I8>(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))) & mask;
}
QUILLON_AVX2_INLINE void StoreOwnedWords(uint16_t* p, I8 v, I8 mask) {
  __m128i words = PackWords(v);
  if (LaneBits(mask) != 255) {  // (a full step, as most of a large primitive's, needs no blend)
    __m128i keep = PackMask(mask);
    words = _mm_blendv_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), words, keep);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), words);
}

// Steps over two rows: lanes 0 .. 3 are four pixels of one row, lanes 4 .. 7 four of another.
// Their values: a in the first half, b in the second.
QUILLON_AVX2_INLINE F8 Halves(float a, float b) { return _mm256_setr_m128(_mm_set1_ps(a), _mm_set1_ps(b)); }
// The first a lanes of the first half and the first b of the second (a, b: 0..4).
QUILLON_AVX2_INLINE I8 FirstLanesOfHalves(int a, int b) {
  const I8 lane = {0, 1, 2, 3, 0, 1, 2, 3};
  return lane < reinterpret_cast<I8>(_mm256_setr_m128i(_mm_set1_epi32(a), _mm_set1_epi32(b)));
}
// As LoadWords and StoreWords, the first half at first and the second at second; a half's mask is
// its span's first lanes or fewer of them, as a step's is.
QUILLON_AVX2_INLINE __m128i LoadHalfWords(const uint16_t* p, int bits) {
  return bits ? LoadFirstWords(p, LanesThroughLast(bits)) : _mm_setzero_si128();
}
QUILLON_AVX2_INLINE I8 LoadWords(const uint16_t* first, const uint16_t* second, I8 mask) {
  int bits = LaneBits(mask);
  __m128i words = _mm_unpacklo_epi64(LoadHalfWords(first, bits & 15), LoadHalfWords(second, bits >> 4));
  return reinterpret_cast<I8>(_mm256_cvtepu16_epi32(words)) & mask;
}
// The same for halves that belong to the calling thread: read and written back whole.
QUILLON_AVX2_INLINE __m128i LoadOwnedHalves(const uint16_t* first, const uint16_t* second) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}
QUILLON_AVX2_INLINE I8 LoadOwnedWords(const uint16_t* first, const uint16_t* second, I8 mask) {
  return reinterpret_cast<I8>(_mm256_cvtepu16_epi32(LoadOwnedHalves(first, second))) & mask;
}
QUILLON_AVX2_INLINE void StoreOwnedWords(uint16_t* first, uint16_t* second, I8 v, I8 mask) {
  __m128i words = PackWords(v);
  __m128i keep = PackMask(mask);
  words = _mm_blendv_epi8(LoadOwnedHalves(first, second), words, keep);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(first), words);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(second), _mm_srli_si128(words, 8));
}
QUILLON_AVX2_INLINE void StoreWords(uint16_t* first, uint16_t* second, I8 v, I8 mask) {
  int bits = LaneBits(mask);
  __m128i words = PackWords(v);
  if (!IsFirstLanes(bits & 15) || !IsFirstLanes(bits >> 4)) {
    __m128i old = _mm_unpacklo_epi64(LoadHalfWords(first, bits & 15), LoadHalfWords(second, bits >> 4));
    __m128i keep = PackMask(mask);
    words = _mm_blendv_epi8(old, words, keep);
  }
  if (bits & 15) StoreFirstWords(first, words, LanesThroughLast(bits & 15));
  if (bits >> 4) StoreFirstWords(second, _mm_srli_si128(words, 8), LanesThroughLast(bits >> 4));
}

// Steps over four rows: lanes 2i and 2i + 1 are one or two pixels of row i. Their values: a, b, c
// and d, each in its quarter.
QUILLON_AVX2_INLINE F8 Quarters(float a, float b, float c, float d) { return _mm256_setr_ps(a, a, b, b, c, c, d, d); }
// The first count[i] (1 or 2) lanes of each quarter.
QUILLON_AVX2_INLINE I8 FirstLanesOfQuarters(const int count[4]) {
  const I8 lane = {0, 1, 0, 1, 0, 1, 0, 1};
  return lane < I8{count[0], count[0], count[1], count[1], count[2], count[2], count[3], count[3]};
}
// As LoadWords and StoreWords, quarter i's count[i] pixels at p[i]: exactly those are read and
// written (a pixel the mask leaves out written back as it was).
QUILLON_AVX2_INLINE __m128i LoadQuarterWords(uint16_t* const p[4], const int count[4]) {
  auto words = [&](int i) -> int {
    if (count[i] == 1) return p[i][0];
    uint32_t pair;
    std::memcpy(&pair, p[i], 4);
    return static_cast<int>(pair);
  };
  return _mm_setr_epi32(words(0), words(1), words(2), words(3));
}
QUILLON_AVX2_INLINE I8 LoadWords(uint16_t* const p[4], const int count[4], I8 mask) {
  return reinterpret_cast<I8>(_mm256_cvtepu16_epi32(LoadQuarterWords(p, count))) & mask;
}
QUILLON_AVX2_INLINE void StoreWords(uint16_t* const p[4], const int count[4], I8 v, I8 mask) {
  __m128i words = _mm_blendv_epi8(LoadQuarterWords(p, count), PackWords(v), PackMask(mask));
  alignas(16) uint32_t pairs[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(pairs), words);
  for (int i = 0; i < 4; ++i) {
    if (count[i] == 2)
      std::memcpy(p[i], &pairs[i], 4);
    else
      p[i][0] = static_cast<uint16_t>(pairs[i]);
  }
}

// Eight packed 0xAARRGGBB values to channels, and back (channels must be 0..255).
QUILLON_AVX2_INLINE Color8 FromPacked(I8 argb) {
  __m256i zero = _mm256_setzero_si256();
  return {reinterpret_cast<U16x16>(_mm256_unpacklo_epi8(Bits(argb), zero)),
          reinterpret_cast<U16x16>(_mm256_unpackhi_epi8(Bits(argb), zero))};
}
QUILLON_AVX2_INLINE I8 ToPacked(const Color8& c) {
  return reinterpret_cast<I8>(_mm256_packus_epi16(Bits(c.lo), Bits(c.hi)));
}
// A per-pixel value (lanes of an I8, 0..32767) repeated over that pixel's four channels.
QUILLON_AVX2_INLINE Color8 PerPixel(I8 v) {
  __m256i words = _mm256_packs_epi32(Bits(v), Bits(v));
  __m256i pairs = _mm256_unpacklo_epi16(words, words);
  return {reinterpret_cast<U16x16>(_mm256_unpacklo_epi32(pairs, pairs)),
          reinterpret_cast<U16x16>(_mm256_unpackhi_epi32(pairs, pairs))};
}
// A four-pixel colour that is the same in all four (a fog colour) for eight pixels.
QUILLON_AVX2_INLINE Color8 WidenTo8(const Color4& c) { return Join(c, c); }

}  // namespace raster

#endif
