// The AVX2 versions of the pixel stage's heaviest steps, eight pixels at a time, for the loops
// built for AVX2 only: the bilinear sampler of wrapped power-of-two textures, the expansion of
// target pixels to colours and the dithered conversion back. Each gives exactly what its
// four-lane original gives for each half.
#pragma once
#include "platform/raster/avx2_lanes.h"
#if defined(QUILLON_RASTER_AVX2)
#include "platform/raster/blending.h"
#include "platform/raster/texturing.h"

namespace raster {

// The dither thresholds of eight pixels as Pack16Avx2 takes them: each channel word's rounding
// bias, 15 - threshold in sixteenths of a level, doubled (in 32nds) in the words it takes to 5
// bits in 5-6-5 (blue, red; alpha's is never read).
using Thresholds8 = DitherThresholds<I16x16>;
QUILLON_AVX2_INLINE __m256i RoundingBiases(__m256i threshold1) {
  const __m256i inThirtySeconds = _mm256_setr_epi16(2, 1, 2, 2, 2, 1, 2, 2, 2, 1, 2, 2, 2, 1, 2, 2);
  return _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(16), threshold1), inThirtySeconds);
}
QUILLON_AVX2_INLINE Thresholds8 BiasesOf(__m128i lo0, __m128i lo1, __m128i hi0, __m128i hi1) {
  return {reinterpret_cast<I16x16>(RoundingBiases(Join(lo0, lo1))),
          reinterpret_cast<I16x16>(RoundingBiases(Join(hi0, hi1)))};
}
// The thresholds of four pixels in the first half and of four in the second (see Color8).
QUILLON_AVX2_INLINE Thresholds8 Join(const Thresholds4& first, const Thresholds4& second) {
  auto bits = [](I16x8 v) { return reinterpret_cast<__m128i>(v); };
  return BiasesOf(bits(first.lo), bits(second.lo), bits(first.hi), bits(second.hi));
}
// The thresholds of the first two pixels of each of four (a step over four rows; see Color8).
QUILLON_AVX2_INLINE Thresholds8 JoinQuarters(const Thresholds4& a, const Thresholds4& b, const Thresholds4& c,
                                             const Thresholds4& d) {
  auto bits = [](I16x8 v) { return reinterpret_cast<__m128i>(v); };
  return BiasesOf(bits(a.lo), bits(c.lo), bits(b.lo), bits(d.lo));
}
// The thresholds of pixels x .. x + 7 (they repeat every four pixels).
QUILLON_AVX2_INLINE Thresholds8 WidenTo8(const Thresholds4& t) { return Join(t, t); }

// Texel pairs (left, right; pixels a, b in the low half, c, d in the high half) filtered
// horizontally by their pixels' weights: b, g, r, a words of pixels a, b | c, d.
QUILLON_AVX2_INLINE __m256i FilterPairsAvx2(__m256i pairs, __m256i evenWeights, __m256i oddWeights) {
  const __m256i interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                              0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  const __m256i zero = _mm256_setzero_si256();
  pairs = _mm256_shuffle_epi8(pairs, interleave);
  __m256i even = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi8(pairs, zero), evenWeights), 8);
  __m256i odd = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi8(pairs, zero), oddWeights), 8);
  return _mm256_packs_epi32(even, odd);
}

// The 64-bit texel pairs at texels + at[a], at[b] (low half) and at[c], at[d] (high half), each
// pair read with one load.
QUILLON_AVX2_INLINE __m256i PairsAvx2(const uint32_t* texels, const int32_t* at, int a, int b, int c, int d) {
  auto two = [texels, at](int first, int second) {
    __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + at[first])));
    return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(texels + at[second])));
  };
  return _mm256_inserti128_si256(_mm256_castsi128_si256(two(a, b)), two(c, d), 1);
}

// The texels of pixels a, b | c, d (their pairs' first texels at texels + at[pixel]; the second
// row's a pitch on) filtered horizontally by the pixels' pair weights: the upper and lower rows.
struct FilteredRows {
  U16x16 upper, lower;
};
QUILLON_AVX2_INLINE FilteredRows FilterRowsAvx2(const uint32_t* texels, int pitch, const int32_t* at, int a, int b,
                                                int c, int d, __m256i evenWeights, __m256i oddWeights) {
  return {
      reinterpret_cast<U16x16>(FilterPairsAvx2(PairsAvx2(texels, at, a, b, c, d), evenWeights, oddWeights)),
      reinterpret_cast<U16x16>(FilterPairsAvx2(PairsAvx2(texels + pitch, at, a, b, c, d), evenWeights, oddWeights))};
}

// Lane a of v in the low half's four lanes and lane b in the high half's.
QUILLON_AVX2_INLINE __m256i LanesOf(__m256i v, int a, int b) {
  return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(a, a, a, a, b, b, b, b));
}

// SampleBilinearWrapped4 for eight pixels: the same texels, weights and results.
QUILLON_AVX2_INLINE Color8 SampleBilinearWrapped8(const WrappedTexture<F8, I8>& t, F8 u, F8 v) {
  WrappedTaps<I8> taps = WrappedTapsAt(t, Floor(u * t.scaleU), Floor(v * t.scaleV));
  // Per pixel one 64-bit pair (left, right texel) of each row, in Color8's pixel order. Plain
  // loads: gather instructions are slower than these on many processors.
  alignas(32) int32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), Bits(taps.first));
  // (Where all four texels of every pixel are the black texel, so is every pixel's sample.)
  if (t.blackQuads) {
    const uint8_t* black = t.blackQuads;
    if (black[at[0]] & black[at[1]] & black[at[2]] & black[at[3]] & black[at[4]] & black[at[5]] & black[at[6]] &
        black[at[7]])
      return FromPacked(I8{} + t.blackTexel);
  }
  const uint32_t* texels = t.texels;
  __m256i weights = Bits(taps.pairWeights);
  FilteredRows lo = FilterRowsAvx2(texels, t.pitch, at, 0, 1, 4, 5, LanesOf(weights, 0, 4), LanesOf(weights, 1, 5));
  FilteredRows hi = FilterRowsAvx2(texels, t.pitch, at, 2, 3, 6, 7, LanesOf(weights, 2, 6), LanesOf(weights, 3, 7));
  return Lerp(Color8{lo.upper, hi.upper}, Color8{lo.lower, hi.lower}, PerPixel(taps.rowWeight));
}

// Expand16 for eight pixels: each channel shifted to the top of its word, masked, and scaled
// down with its top bits repeated.
QUILLON_AVX2_INLINE Color8 Expand16Avx2(I8 p, TargetFormat f) {
  __m256i doubled = Bits(p | p << 16);
  __m256i toTop = f.is565 ? _mm256_setr_epi16(2048, 32, 1, 0, 2048, 32, 1, 0, 2048, 32, 1, 0, 2048, 32, 1, 0)
                          : _mm256_setr_epi16(2048, 64, 2, 0, 2048, 64, 2, 0, 2048, 64, 2, 0, 2048, 64, 2, 0);
  __m256i keep = f.is565 ? _mm256_setr_epi16(-2048, -1024, -2048, 0, -2048, -1024, -2048, 0, -2048, -1024, -2048, 0,
                                             -2048, -1024, -2048, 0)
                         : _mm256_set1_epi16(-2048);  // 0xF800, 0xFC00: the channel's bits
  __m256i down = f.is565 ? _mm256_setr_epi16(264, 260, 264, 0, 264, 260, 264, 0, 264, 260, 264, 0, 264, 260, 264, 0)
                         : _mm256_setr_epi16(264, 264, 264, 0, 264, 264, 264, 0, 264, 264, 264, 0, 264, 264, 264, 0);
  const __m256i alpha = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
  __m256i words[2] = {_mm256_unpacklo_epi32(doubled, doubled), _mm256_unpackhi_epi32(doubled, doubled)};  // b, g, r, a
  U16x16 channels[2];
  for (int h = 0; h < 2; ++h)
    channels[h] = reinterpret_cast<U16x16>(
        _mm256_or_si256(_mm256_mulhi_epu16(_mm256_and_si256(_mm256_mullo_epi16(words[h], toTop), keep), down), alpha));
  return {channels[0], channels[1]};
}

// A word for each channel: the 6-bit value for the green channels of 5-6-5 (six), the 5-bit one
// for the others.
QUILLON_AVX2_INLINE __m256i PerChannelAvx2(bool six, short five, short sixBits) {
  short g = six ? sixBits : five;
  return _mm256_setr_epi16(five, g, five, five, five, g, five, five, five, g, five, five, five, g, five, five);
}

// Pack16 for eight pixels: the 16-bit target values in lanes 0 .. 7. A channel c's level and
// fraction as QuantizeTable has them, 16 * level + fraction, are 2c less (c + 6) / 33 and
// (c + 2) / 33 for 5 bits, 4c less (c + 4) / 65, (c + 3) / 65, (c + 1) / 65 and c / 65 for 6 bits
// (rounded down: the levels 9 and 5 apart set the points where it falls behind); the level is one
// more where the fraction lies above the threshold: (that + 15 - threshold) / 16. The 5-bit
// channels go doubled, so that every word takes four terms; the divisions are high halves of
// products (exact for these values, below 262).
QUILLON_AVX2_INLINE I8 Pack16Avx2(const Color8& c, TargetFormat f, const Thresholds8& biases) {
  const bool six = f.is565;  // green to 6 bits
  const __m256i reciprocal = PerChannelAvx2(six, 1986, 1009),
                toLevel = PerChannelAvx2(six, 2048, 4096);  // / 33, / 65; / 32, / 16
  const __m256i offsets[4] = {PerChannelAvx2(six, 6, 4), PerChannelAvx2(six, 6, 3), PerChannelAvx2(six, 2, 1),
                              PerChannelAvx2(six, 2, 0)};
  const __m256i green = _mm256_setr_epi16(0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0);
  __m256i weights = six ? _mm256_setr_epi16(1, 32, 2048, 0, 1, 32, 2048, 0, 1, 32, 2048, 0, 1, 32, 2048, 0)
                        : _mm256_setr_epi16(1, 32, 1024, 0, 1, 32, 1024, 0, 1, 32, 1024, 0, 1, 32, 1024, 0);
  const __m256i channelWords[2] = {Bits(c.lo), Bits(c.hi)};
  const __m256i bias[2] = {reinterpret_cast<__m256i>(biases.lo), reinterpret_cast<__m256i>(biases.hi)};
  __m256i sums[2];  // two dwords a pixel
  for (int h = 0; h < 2; ++h) {
    __m256i channels = channelWords[h], behind = _mm256_setzero_si256();
    for (const __m256i& offset : offsets)
      behind = _mm256_add_epi16(behind, _mm256_mulhi_epu16(_mm256_add_epi16(channels, offset), reciprocal));
    __m256i fractions = _mm256_sub_epi16(_mm256_slli_epi16(channels, 2), behind);
    // (5-5-5 takes green to 5 bits too: its bias doubled.)
    __m256i rounding = six ? bias[h] : _mm256_add_epi16(bias[h], _mm256_and_si256(bias[h], green));
    __m256i levels = _mm256_mulhi_epu16(_mm256_add_epi16(fractions, rounding), toLevel);
    sums[h] = _mm256_madd_epi16(levels, weights);
  }
  // Pixels 0, 1 | 4, 5 and 2, 3 | 6, 7 summed pairwise: pixels 0 .. 3 | 4 .. 7.
  return reinterpret_cast<I8>(_mm256_hadd_epi32(sums[0], sums[1]));
}

}  // namespace raster

#endif
