// The end of the pixel path: fog mixing, blending with the target's pixel, and the conversion to
// the 16-bit target format with or without ordered dithering. Colours are 8 bits a channel here.
#pragma once
#include <array>
#include <cstdint>

#include "platform/d3d/d3d_types.h"
#include "platform/raster/lanes.h"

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
  std::array<uint8_t, 16 * 256> byThreshold{};  // [threshold * 256 + c]: the level chosen
  explicit constexpr QuantizeTable(int bits) {
    int top = (1 << bits) - 1;
    for (int c = 0; c < 256; ++c) {
      int q = 0;
      while (q < top && Expand(q + 1, bits) <= c) ++q;
      int lo = Expand(q, bits);
      int hi = q < top ? Expand(q + 1, bits) : lo;
      level[c] = static_cast<uint8_t>(q);
      fraction[c] = static_cast<uint8_t>(hi == lo ? 0 : ((c - lo) * 16 + (hi - lo) / 2) / (hi - lo));
      for (int t = 0; t < 16; ++t) byThreshold[t * 256 + c] = static_cast<uint8_t>(q + (fraction[c] > t));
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

// Four pixels' colours, one channel a lane vector, 0..255.
struct Rgba4 {
  I4 r, g, b, a;
};

inline Rgba4 Unpack8888(I4 argb) { return {argb >> 16 & 255, argb >> 8 & 255, argb & 255, argb >> 24 & 255}; }

// x * f / 255 for x, f in 0..255, exact at f = 0 and f = 255.
inline I4 Scale255(I4 x, I4 f) { return (x * (f + 1)) >> 8; }
inline I4 Saturate(I4 v) { return Min(v, Splat(255)); }

// Linear fog: f = 0..256 is how much of the pixel's own colour stays.
inline Rgba4 ApplyFog(const Rgba4& c, I4 f, Rgba fog) {
  I4 g = 256 - f;
  return {(c.r * f + fog.r * g) >> 8, (c.g * f + fog.g * g) >> 8, (c.b * f + fog.b * g) >> 8, c.a};
}

// The four target pixels at 8 bits a channel (top bits repeated), alpha 255.
inline Rgba4 Expand16(I4 p, TargetFormat f) {
  if (f.is565) {
    I4 r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, Splat(255)};
  }
  I4 r = p >> 10 & 31, g = p >> 5 & 31, b = p & 31;
  return {r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2, Splat(255)};
}

// One blend factor (D3DBLEND_*) applied to colour x; src and dst are the two colours being blended.
inline Rgba4 BlendTerm(DWORD factor, const Rgba4& x, const Rgba4& src, const Rgba4& dst) {
  switch (factor) {
    case D3DBLEND_ZERO: return {Splat(0), Splat(0), Splat(0), Splat(0)};
    case D3DBLEND_ONE: return x;
    case D3DBLEND_SRCCOLOR: return {Scale255(x.r, src.r), Scale255(x.g, src.g), Scale255(x.b, src.b), Scale255(x.a, src.a)};
    case D3DBLEND_INVSRCCOLOR:
      return {Scale255(x.r, 255 - src.r), Scale255(x.g, 255 - src.g), Scale255(x.b, 255 - src.b), Scale255(x.a, 255 - src.a)};
    case D3DBLEND_SRCALPHA: return {Scale255(x.r, src.a), Scale255(x.g, src.a), Scale255(x.b, src.a), Scale255(x.a, src.a)};
    case D3DBLEND_INVSRCALPHA: {
      I4 f = 255 - src.a;
      return {Scale255(x.r, f), Scale255(x.g, f), Scale255(x.b, f), Scale255(x.a, f)};
    }
    case D3DBLEND_DESTCOLOR: return {Scale255(x.r, dst.r), Scale255(x.g, dst.g), Scale255(x.b, dst.b), x.a};
    case D3DBLEND_INVDESTCOLOR: return {Scale255(x.r, 255 - dst.r), Scale255(x.g, 255 - dst.g), Scale255(x.b, 255 - dst.b), x.a};
    case D3DBLEND_INVDESTALPHA: return {Splat(0), Splat(0), Splat(0), Splat(0)};  // the target's alpha reads as 1
    default: return x;  // DESTALPHA and anything else: factor 1
  }
}

// src * srcFactor + dst * dstFactor, saturated at full intensity.
inline Rgba4 Blend(DWORD srcFactor, DWORD dstFactor, const Rgba4& src, const Rgba4& dst) {
  if (srcFactor == D3DBLEND_ONE && dstFactor == D3DBLEND_ONE)
    return {Saturate(src.r + dst.r), Saturate(src.g + dst.g), Saturate(src.b + dst.b), Saturate(src.a + dst.a)};
  Rgba4 s = BlendTerm(srcFactor, src, src, dst);
  Rgba4 d = BlendTerm(dstFactor, dst, src, dst);
  return {Saturate(s.r + d.r), Saturate(s.g + d.g), Saturate(s.b + d.b), Saturate(s.a + d.a)};
}

// Four pixels to 16 bits; threshold lanes 0..15 from the dither matrix (or 7: nearest level).
inline I4 Pack16(const Rgba4& c, TargetFormat f, I4 threshold) {
  I4 r, g, b;
  const uint8_t* five = kQuantize5.byThreshold.data();
  const uint8_t* green = f.is565 ? kQuantize6.byThreshold.data() : five;
  I4 row = threshold << 8;
  for (int l = 0; l < 4; ++l) {
    r[l] = five[row[l] + c.r[l]];
    g[l] = green[row[l] + c.g[l]];
    b[l] = five[row[l] + c.b[l]];
  }
  return f.is565 ? (r << 11 | g << 5 | b) : (r << 10 | g << 5 | b);
}

// The dither thresholds of pixels x .. x + 3 of row y (7 everywhere without dithering).
inline I4 DitherThresholds(bool dither, int x, int y) {
  if (!dither) return Splat(7);
  const uint8_t* row = kBayer4[y & 3];
  return I4{row[x & 3], row[(x + 1) & 3], row[(x + 2) & 3], row[(x + 3) & 3]};
}

}  // namespace raster
