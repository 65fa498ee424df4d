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

// The four target pixels as colours (top bits repeated), alpha 255.
inline Color4 Expand16(I4 p, TargetFormat f) {
  I4 r, g, b;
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
inline Color4 BlendTerm(DWORD factor, const Color4& x, const Color4& src, const Color4& dst) {
  switch (factor) {
    case D3DBLEND_ZERO:
    case D3DBLEND_INVDESTALPHA: return {Splat16(0), Splat16(0)};
    case D3DBLEND_SRCCOLOR: return Scale255(x, src);
    case D3DBLEND_INVSRCCOLOR: return Scale255(x, Inverse(src));
    case D3DBLEND_SRCALPHA: return Scale255(x, AlphaOf(src));
    case D3DBLEND_INVSRCALPHA: return Scale255(x, Inverse(AlphaOf(src)));
    case D3DBLEND_DESTCOLOR: return Scale255(x, dst);
    case D3DBLEND_INVDESTCOLOR: return Scale255(x, Inverse(dst));
    default: return x;  // ONE, DESTALPHA
  }
}

// src * srcFactor + dst * dstFactor, saturated at full intensity.
inline Color4 Blend(DWORD srcFactor, DWORD dstFactor, const Color4& src, const Color4& dst) {
  return AddSaturated(BlendTerm(srcFactor, src, src, dst), BlendTerm(dstFactor, dst, src, dst));
}

// Writes four pixels to the 16-bit target at p (only lanes set in mask), rounding each channel
// to its 5- or 6-bit level by the dither matrix, or to the nearest level without dithering.
inline void Store16(uint16_t* p, const Color4& c, TargetFormat f, bool dither, int x, int y, I4 mask) {
  alignas(16) uint16_t channels[16];
  __builtin_memcpy(channels, &c.lo, 16);
  __builtin_memcpy(channels + 8, &c.hi, 16);
  const uint8_t* five = kQuantize5.byThreshold.data();
  const uint8_t* green = f.is565 ? kQuantize6.byThreshold.data() : five;
  int rShift = f.is565 ? 11 : 10;
  const uint8_t* bayer = kBayer4[y & 3];
  for (int l = 0; l < 4; ++l) {
    if (!mask[l]) continue;
    int row = (dither ? bayer[(x + l) & 3] : 7) << 8;
    const uint16_t* bgra = channels + 4 * l;
    p[l] = static_cast<uint16_t>(five[row + bgra[2]] << rShift | green[row + bgra[1]] << 5 | five[row + bgra[0]]);
  }
}

}  // namespace raster
