// The AVX2 versions of the pixel stage's heaviest steps, for the loops built for AVX2 only: the
// bilinear sampler of wrapped power-of-two textures two pixels to a register, and the dithered
// conversion of four pixels at once. Each gives exactly what its four-lane original gives.
#pragma once
#if defined(__x86_64__) && defined(__GNUC__)
#define QUILLON_RASTER_AVX2 1
#include <immintrin.h>

#include "platform/raster/blending.h"
#include "platform/raster/texturing.h"

// 32-byte vectors pass only between functions inlined into AVX2 code, so the compiler's note that
// such calls differ between builds does not apply. (For the rest of the one file that includes
// this header: the 16-lane templates are instantiated at its end.)
#pragma GCC diagnostic ignored "-Wpsabi"

namespace raster {

using I16x16 = int16_t __attribute__((vector_size(32)));

[[gnu::target("avx2"), gnu::always_inline]] inline I16x16 Join(__m128i lo, __m128i hi) {
  return reinterpret_cast<I16x16>(_mm256_setr_m128i(lo, hi));
}

// Four pixels' texel pairs (left, right; pixels 0, 1 in lane 0, 2, 3 in lane 1) filtered
// horizontally by their pixels' weights: b, g, r, a words of pixels 0, 1 | 2, 3.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i FilterPairsAvx2(__m256i pairs, __m256i evenWeights,
                                                                           __m256i oddWeights) {
  const __m256i interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                              0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  const __m256i zero = _mm256_setzero_si256();
  pairs = _mm256_shuffle_epi8(pairs, interleave);
  __m256i even = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi8(pairs, zero), evenWeights), 8);
  __m256i odd = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi8(pairs, zero), oddWeights), 8);
  return _mm256_packs_epi32(even, odd);
}

// Expand16 (target pixels to colours, top bits repeated, alpha 255) in one register: each
// channel shifted to the top of its word, masked, and scaled down with its top bits repeated.
[[gnu::target("avx2"), gnu::always_inline]] inline Color4 Expand16Avx2(I4 p, TargetFormat f) {
  __m256i doubled = _mm256_castsi128_si256(reinterpret_cast<__m128i>(p | p << 16));
  __m256i words = _mm256_permutevar8x32_epi32(doubled, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));  // b, g, r, a words
  __m256i toTop = f.is565 ? _mm256_setr_epi16(2048, 32, 1, 0, 2048, 32, 1, 0, 2048, 32, 1, 0, 2048, 32, 1, 0)
                          : _mm256_setr_epi16(2048, 64, 2, 0, 2048, 64, 2, 0, 2048, 64, 2, 0, 2048, 64, 2, 0);
  __m256i keep = f.is565 ? _mm256_setr_epi16(-2048, -1024, -2048, 0, -2048, -1024, -2048, 0, -2048, -1024, -2048, 0, -2048,
                                             -1024, -2048, 0)
                         : _mm256_set1_epi16(-2048);  // 0xF800, 0xFC00: the channel's bits
  __m256i down = f.is565 ? _mm256_setr_epi16(264, 260, 264, 0, 264, 260, 264, 0, 264, 260, 264, 0, 264, 260, 264, 0)
                         : _mm256_setr_epi16(264, 264, 264, 0, 264, 264, 264, 0, 264, 264, 264, 0, 264, 264, 264, 0);
  __m256i channels = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_mullo_epi16(words, toTop), keep), down);
  channels = _mm256_or_si256(channels, _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255));
  return {reinterpret_cast<U16x8>(_mm256_castsi256_si128(channels)), reinterpret_cast<U16x8>(_mm256_extracti128_si256(channels, 1))};
}

// Floor with the rounding instruction: the same as lanes.h's Floor.
[[gnu::target("avx2"), gnu::always_inline]] inline I4 FloorAvx2(F4 v) {
  return reinterpret_cast<I4>(_mm_cvttps_epi32(_mm_floor_ps(v)));
}

// The 64-bit texel pairs at p0 .. p3 in one register.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i PairsAvx2(const uint32_t* p0, const uint32_t* p1, const uint32_t* p2,
                                                                     const uint32_t* p3) {
  auto load = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  return _mm256_setr_m128i(_mm_unpacklo_epi64(load(p0), load(p1)), _mm_unpacklo_epi64(load(p2), load(p3)));
}

// SampleBilinearWrapped4 in AVX2 registers: the same texels, weights and results. Callable from
// code built for AVX2 only.
[[gnu::target("avx2"), gnu::always_inline]] inline Color4 SampleBilinearWrappedAvx2(const TextureCopy& t, F4 u, F4 v) {
  WrappedTaps taps = WrappedTapsAt(t, FloorAvx2(u * Splat(static_cast<float>(t.width * 256))),
                                   FloorAvx2(v * Splat(static_cast<float>(t.height * 256))));
  __m128i first = reinterpret_cast<__m128i>(taps.first);
  __m256i weights = _mm256_broadcastsi128_si256(reinterpret_cast<__m128i>(taps.pairWeights));
  // Per pixel one 64-bit pair (left, right texel) of each row; lane 0 holds pixels 0, 1, lane 1
  // pixels 2, 3. Plain loads: gather instructions are slower than these on many processors.
  alignas(16) int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at), first);
  const uint32_t* texels = t.texels.data();
  const uint32_t *p0 = texels + at[0], *p1 = texels + at[1], *p2 = texels + at[2], *p3 = texels + at[3];
  __m256i top = PairsAvx2(p0, p1, p2, p3), bottom = PairsAvx2(p0 + t.pitch, p1 + t.pitch, p2 + t.pitch, p3 + t.pitch);
  __m256i evenWeights = _mm256_permutevar8x32_epi32(weights, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2));
  __m256i oddWeights = _mm256_permutevar8x32_epi32(weights, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3));
  __m256i upper = FilterPairsAvx2(top, evenWeights, oddWeights), lower = FilterPairsAvx2(bottom, evenWeights, oddWeights);
  Color4 fy = PerPixel(taps.rowWeight);
  __m256i down = _mm256_setr_m128i(reinterpret_cast<__m128i>(fy.lo), reinterpret_cast<__m128i>(fy.hi));
  __m256i up = _mm256_sub_epi16(_mm256_set1_epi16(256), down);
  __m256i mixed = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(upper, up), _mm256_mullo_epi16(lower, down)), 8);
  return {reinterpret_cast<U16x8>(_mm256_castsi256_si128(mixed)), reinterpret_cast<U16x8>(_mm256_extracti128_si256(mixed, 1))};
}

using I16x16 = int16_t __attribute__((vector_size(32)));
// Pack16Lanes for all four pixels at once in AVX2 code: the 16-bit target values in lanes 0 .. 3.
[[gnu::target("avx2"), gnu::always_inline]] inline I4 Pack16Avx2(const Color4& c, TargetFormat f,
                                                                 const Thresholds4& thresholds) {
  I16x16 channels = Join(reinterpret_cast<__m128i>(c.lo), reinterpret_cast<__m128i>(c.hi));
  I16x16 threshold1 = Join(reinterpret_cast<__m128i>(thresholds.lo), reinterpret_cast<__m128i>(thresholds.hi));
  __m256i levels = reinterpret_cast<__m256i>(QuantizeLanes5(channels, threshold1));
  __m256i weights = _mm256_setr_epi16(1, 32, 1024, 0, 1, 32, 1024, 0, 1, 32, 1024, 0, 1, 32, 1024, 0);
  if (f.is565) {
    levels = _mm256_blend_epi16(levels, reinterpret_cast<__m256i>(QuantizeLanes6(channels, threshold1)), 0x22);
    weights = _mm256_setr_epi16(1, 32, 2048, 0, 1, 32, 2048, 0, 1, 32, 2048, 0, 1, 32, 2048, 0);
  }
  __m256i sums = _mm256_madd_epi16(levels, weights);
  sums = _mm256_add_epi32(sums, _mm256_srli_epi64(sums, 32));  // pixel values in dwords 0, 2 | 4, 6
  __m256i pixels = _mm256_permutevar8x32_epi32(sums, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
  return reinterpret_cast<I4>(_mm256_castsi256_si128(pixels));
}

}  // namespace raster

#endif
