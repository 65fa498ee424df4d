// The end of the pixel path: fog mixing, blending with the target's pixel, and the conversion to
// the 16-bit target format with or without ordered dithering. Colours are 8 bits a channel here.
#pragma once
#include <array>
#include <cstdint>

#include "platform/types/d3d_types.h"
#include "platform/raster/channel_arithmetic.h"

namespace raster {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;  // 0..255 each
};

inline Rgba Unpack8888(uint32_t argb) {
  return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF),
          static_cast<int>(argb >> 24)};
}

// A 16-bit target layout: 5-6-5 or 5-5-5.
struct TargetFormat {
  bool is565 = true;
  friend bool operator==(TargetFormat, TargetFormat) = default;
};

// The target pixel at 8 bits a channel (top bits repeated), alpha 255.
inline Rgba Expand16(uint16_t p, TargetFormat f) {
  int r, g, b;
  if (f.is565) {
    r = p >> 11 & 31;
    g = p >> 5 & 63;
    b = p & 31;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, 255};
  }
  r = p >> 10 & 31;
  g = p >> 5 & 31;
  b = p & 31;
  return {r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2, 255};
}

// For each 8-bit level: the highest 5- or 6-bit level whose expansion is not above it, and how far
// (0..15 sixteenths) the 8-bit level lies towards the next one. A level that a 16-bit pixel can
// hold exactly has fraction 0, so flat colours of the target format come out unchanged.
struct QuantizeTable {
  std::array<uint8_t, 256> level{}, fraction{};
  explicit constexpr QuantizeTable(int bits) {
    int top = (1 << bits) - 1;
    for (int c = 0; c < 256; ++c) {
      int q = 0;
      while (q < top && Expand(q + 1, bits) <= c) ++q;
      int lo = Expand(q, bits);
      int hi = q < top ? Expand(q + 1, bits) : lo;
      level[c] = static_cast<uint8_t>(q);
      fraction[c] = static_cast<uint8_t>(hi == lo ? 0 : ((c - lo) * 16 + (hi - lo) / 2) / (hi - lo));
    }
  }
  static constexpr int Expand(int q, int bits) { return bits == 5 ? (q << 3 | q >> 2) : (q << 2 | q >> 4); }
};
inline constexpr QuantizeTable kQuantize5{5};
inline constexpr QuantizeTable kQuantize6{6};

// 4 x 4 ordered-dither thresholds 0..15, indexed [y & 3][x & 3].
inline constexpr uint8_t kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// One channel to its 5- or 6-bit level; threshold 0..15 from the dither matrix, or 7 for rounding
// to the nearest level when dithering is off.
inline int Quantize(const QuantizeTable& t, int c, int threshold) {
  int q = t.level[c];
  return q + (t.fraction[c] > threshold);
}

inline uint16_t Pack16(Rgba c, TargetFormat f, int threshold) {
  int r = Quantize(kQuantize5, c.r, threshold), b = Quantize(kQuantize5, c.b, threshold);
  if (f.is565) return static_cast<uint16_t>(r << 11 | Quantize(kQuantize6, c.g, threshold) << 5 | b);
  return static_cast<uint16_t>(r << 10 | Quantize(kQuantize5, c.g, threshold) << 5 | b);
}

inline int DitherThreshold(bool dither, int x, int y) { return dither ? kBayer4[y & 3][x & 3] : 7; }

// The target pixels (lanes of I) as colours (top bits repeated), alpha 255.
template <class I>
[[gnu::always_inline]] inline auto Expand16(I p, TargetFormat f) {
  I r, g, b;
  if (f.is565) {
    r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
    g = g << 2 | g >> 4;
  } else {
    r = p >> 10 & 31, g = p >> 5 & 31, b = p & 31;
    g = g << 3 | g >> 2;
  }
  r = r << 3 | r >> 2;
  b = b << 3 | b >> 2;
  return FromPacked(0xFF << 24 | r << 16 | g << 8 | b);
}

// One blend factor (D3DBLEND_*) applied to colour x; src and dst are the two colours being blended.
// Only the colour channels matter: the target keeps no alpha (it reads as 1).
template <class C>
[[gnu::always_inline]] inline C BlendTerm(DWORD factor, const C& x, const C& src, const C& dst) {
  switch (factor) {
    case D3DBLEND_ZERO:
    case D3DBLEND_INVDESTALPHA: return C{};
    case D3DBLEND_SRCCOLOR: return Scale255(x, src);
    case D3DBLEND_INVSRCCOLOR: return Scale255(x, Inverse(src));
    case D3DBLEND_SRCALPHA: return Scale255(x, AlphaOf(src));
    case D3DBLEND_INVSRCALPHA: return Scale255(x, Inverse(AlphaOf(src)));
    case D3DBLEND_DESTCOLOR: return Scale255(x, dst);
    case D3DBLEND_INVDESTCOLOR: return Scale255(x, Inverse(dst));
    default: return x;  // ONE, DESTALPHA
  }
}

// Whether the pair is ONE, ONE: the target plus the source, the show's usual blend.
inline bool IsAdditive(DWORD srcFactor, DWORD dstFactor) {
  return srcFactor == D3DBLEND_ONE && dstFactor == D3DBLEND_ONE;
}

// src * srcFactor + dst * dstFactor, saturated at full intensity.
template <class C>
[[gnu::always_inline]] inline C Blend(DWORD srcFactor, DWORD dstFactor, const C& src, const C& dst) {
  if (IsAdditive(srcFactor, dstFactor)) return AddSaturated(src, dst);
  return AddSaturated(BlendTerm(srcFactor, src, src, dst), BlendTerm(dstFactor, dst, src, dst));
}

// The dither thresholds of four neighbouring pixels x .. x + 3 of row y, plus one, each repeated
// over its pixel's four channels (the layout of Color4); 8 (7 + 1) everywhere without dithering.
// They repeat every four pixels, so a span computes them once.
template <class V>
struct DitherThresholds {
  V lo, hi;
};
using Thresholds4 = DitherThresholds<I16x8>;
inline Thresholds4 WorkOutThresholds(bool dither, int x, int y) {
  int16_t t[4];
  for (int l = 0; l < 4; ++l) t[l] = static_cast<int16_t>(DitherThreshold(dither, x + l, y) + 1);
  return {I16x8{t[0], t[0], t[0], t[0], t[1], t[1], t[1], t[1]}, I16x8{t[2], t[2], t[2], t[2], t[3], t[3], t[3], t[3]}};
}
// All of them, [dither][y & 3][x & 3], worked out once: every span starts with a look-up.
inline const std::array<std::array<std::array<Thresholds4, 4>, 4>, 2> kThresholdTable = [] {
  std::array<std::array<std::array<Thresholds4, 4>, 4>, 2> table;
  for (int d = 0; d < 2; ++d)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) table[d][y][x] = WorkOutThresholds(d != 0, x, y);
  return table;
}();
inline const Thresholds4& ThresholdsAt(bool dither, int x, int y) { return kThresholdTable[dither][y & 3][x & 3]; }

// Channels (0..255) to their 5-bit levels by the dither thresholds (plus one): the levels
// QuantizeTable gives, worked out in vector arithmetic. The level whose expansion lies at or
// below c, and one more when c lies at least threshold sixteenths of the way to the next level
// (the sixteenths rounded to nearest, as in the table).
// V: a vector of 16-bit signed lanes (8 or, inlined into AVX2 code only, 16 of them; so the
// 32-byte values never cross a call and the compiler's note on passing them does not apply).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <class V>
[[gnu::always_inline]] inline V QuantizeLanes5(V c, V threshold1) {
  V level = (c >> 3) + ((c >> 5) > (c & 7));  // comparison lanes are -1 where true
  V expanded = level << 3 | level >> 2;
  V wideStep = (level & 3) == 3;  // the next level is 9 away, not 8
  V progress = ((c - expanded) << 4) + 4;
  V needed = (threshold1 << 3) + (threshold1 & wideStep);
  return level + 1 + (needed > progress);
}

// A vector of channel constants: six for the green channels (lanes 1, 5, ...), five for the others.
template <class V>
[[gnu::always_inline]] inline V PerChannel(int five, int six) {
  V v{};
  for (int i = 0; i < static_cast<int>(sizeof(V) / sizeof(v[0])); ++i)
    v[i] = static_cast<int16_t>(i % 4 == 1 ? six : five);
  return v;
}

// QuantizeLanes5 for the red and blue channels and its 6-bit counterpart for green (5-6-5), in
// one pass: the steps that differ are shifts by different amounts, done as multiplies by
// per-channel powers of two. Six bits: the level is c >> 2, one more when c >> 6 > c & 3; it
// expands as level << 2 | level >> 4; the next level is 5 away when level & 15 is 15, else 4;
// progress rounds with 2.
template <class V>
[[gnu::always_inline]] inline V QuantizeLanes565(V c, V threshold1) {
  // Shifts of 3 / 2 (the level), 5 / 6 (the carry test) and 3 / 2 and 2 / 4 (the expansion).
  const V levelScale = PerChannel<V>(1, 2), carryScale = PerChannel<V>(2, 1);  // then >> 3, >> 6
  const V topScale = PerChannel<V>(8, 4), bottomScale = PerChannel<V>(4, 1);   // then <<, >> 4
  const V lowBits = PerChannel<V>(7, 3), wideLevels = PerChannel<V>(3, 15), rounding = PerChannel<V>(4, 2);
  V level = ((c * levelScale) >> 3) + (((c * carryScale) >> 6) > (c & lowBits));
  V expanded = level * topScale | (level * bottomScale) >> 4;
  V wideStep = (level & wideLevels) == wideLevels;
  V progress = ((c - expanded) << 4) + rounding;
  V needed = threshold1 * topScale + (threshold1 & wideStep);
  return level + 1 + (needed > progress);
}
#pragma GCC diagnostic pop

// Two pixels' channels (b, g, r, a each) as 16-bit target values in lanes 0 and 2.
[[gnu::always_inline]] inline I4 Pack16Lanes(U16x8 channels, TargetFormat f, I16x8 threshold1) {
  I16x8 c = reinterpret_cast<I16x8>(channels);
  I16x8 levels = f.is565 ? QuantizeLanes565(c, threshold1) : QuantizeLanes5(c, threshold1);
  I16x8 weights = f.is565 ? I16x8{1, 32, 2048, 0, 1, 32, 2048, 0} : I16x8{1, 32, 1024, 0, 1, 32, 1024, 0};
#if defined(__SSE2__)
  __m128i sums = _mm_madd_epi16(reinterpret_cast<__m128i>(levels), reinterpret_cast<__m128i>(weights));
  return reinterpret_cast<I4>(_mm_add_epi32(sums, _mm_srli_epi64(sums, 32)));
#else
  I4 out{};
  for (int p = 0; p < 2; ++p)
    out[2 * p] = levels[4 * p] * weights[4 * p] + levels[4 * p + 1] * weights[4 * p + 1] +
                 levels[4 * p + 2] * weights[4 * p + 2];
  return out;
#endif
}

// Four pixels' channels as 16-bit target values, each channel rounded to its 5- or 6-bit level by
// the pixels' dither thresholds.
[[gnu::always_inline]] inline I4 Pack16(const Color4& c, TargetFormat f, const Thresholds4& thresholds) {
  I4 lo = Pack16Lanes(c.lo, f, thresholds.lo), hi = Pack16Lanes(c.hi, f, thresholds.hi);
  return __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
}

}  // namespace raster
