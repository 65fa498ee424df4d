// Textures as the pixel stage reads them: a converted 8-bit-per-channel copy of a 16-bit surface,
// and point / bilinear sampling with wrap or clamp addressing. Copies are immutable once made, so
// queued drawing keeps the texels it was given even if the surface is rewritten later.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types/d3d_types.h"
#include "platform/raster/channel_arithmetic.h"

namespace raster {

struct TextureCopy {
  int width = 0, height = 0;           // texels, >= 1
  bool powerOfTwo = false;             // both sizes are powers of two: addressing by mask
  int widthShift = 0;                  // log2(width) when powerOfTwo
  int pitch = 0;                       // texels from one row to the next: width + 1
  float tapScaleU = 0, tapScaleV = 0;  // width * 256, height * 256: u, v to 8-bit fixed-point texels
  // 0xAARRGGBB, A = 0 for colour-key texels, else 0xFF: the rows top to bottom, each followed by
  // a copy of its first texel, then a copy of the first row. So the 2 x 2 texels that bilinear
  // filtering reads around a wrapped position are two adjacent pairs, one row apart.
  std::vector<uint32_t> texels;
  // Every texel is texels[0] (a texture of one colour): sampled anywhere, by either filter, it
  // gives that texel.
  bool oneColor = false;
  // For a power-of-two texture mostly black (a glow on black): 1 where the 2 x 2 texels from
  // texels[i] on (i, i + 1, i + pitch, i + pitch + 1) are all blackTexel (0xFF000000, or 0 where
  // black is the colour key), else 0, for each i of a texel of the rows; empty for others.
  std::vector<uint8_t> blackQuads;
  uint32_t blackTexel = 0;
  // What the copy was made from, so a cache can tell whether it is still current.
  uint64_t version = 0;
  bool keyed = false;
  DWORD key = 0;
};

// Converts a 16-bit RGB surface (any 5-6-5 / 5-5-5 masks) into a copy; texels equal to key are
// marked when keyed. pitch in bytes. Returns null for an empty or non-16-bit surface.
std::shared_ptr<TextureCopy> ConvertTexture(const uint8_t* pixels, int pitch, int width, int height,
                                            const DDPIXELFORMAT& format, bool keyed, DWORD key);

// A texel index along one axis: wrapped into 0..size-1, or clamped to the edge.
inline int AddressTexel(int i, int size, bool powerOfTwo, bool wrap) {
  if (wrap) {
    if (powerOfTwo) return i & (size - 1);
    i %= size;
    return i < 0 ? i + size : i;
  }
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// Texel indices along one axis for four lanes.
inline I4 AddressLanes(I4 i, int size, bool powerOfTwo, bool wrap) {
  if (wrap && powerOfTwo) return i & (size - 1);
  return I4{AddressTexel(i[0], size, powerOfTwo, wrap), AddressTexel(i[1], size, powerOfTwo, wrap),
            AddressTexel(i[2], size, powerOfTwo, wrap), AddressTexel(i[3], size, powerOfTwo, wrap)};
}

// Keeps wrapped coordinates small (the fixed-point texel positions must fit an int); clamps otherwise.
inline F4 ReduceLanes(F4 u, bool wrap) {
  if (wrap) {
    u = Max(Min(u, Splat(1048576.0f)), Splat(-1048576.0f));
    return u - ToFloat(Floor(u));
  }
  return Max(Min(u, Splat(1.0f)), Splat(0.0f));
}

// Point sampling of four lanes: the texel whose area holds (u, v) (u, v in texture widths / heights).
inline Color4 SamplePoint4(const TextureCopy& t, F4 u, F4 v, bool wrap) {
  u = ReduceLanes(u, wrap);
  v = ReduceLanes(v, wrap);
  I4 x = AddressLanes(Floor(u * Splat(static_cast<float>(t.width))), t.width, t.powerOfTwo, wrap);
  I4 y = AddressLanes(Floor(v * Splat(static_cast<float>(t.height))), t.height, t.powerOfTwo, wrap);
  I4 out;
  const uint32_t* texels = t.texels.data();
  size_t pitch = static_cast<size_t>(t.pitch);
  for (int l = 0; l < 4; ++l)
    out[l] = static_cast<int32_t>(texels[static_cast<size_t>(y[l]) * pitch + static_cast<size_t>(x[l])]);
  return FromPacked(out);
}

// Bilinear filtering of four lanes between the texel centres around (u, v), with 8-bit weights.
// The alpha of a result says how much of it came from colour-key texels (0 = all keyed).
inline Color4 SampleBilinear4(const TextureCopy& t, F4 u, F4 v, bool wrap) {
  u = ReduceLanes(u, wrap);
  v = ReduceLanes(v, wrap);
  I4 s = Floor(u * Splat(t.tapScaleU)) - 128;  // texel units, 8 fraction bits
  I4 r = Floor(v * Splat(t.tapScaleV)) - 128;
  I4 x0 = s >> 8, y0 = r >> 8;
  I4 xa = AddressLanes(x0, t.width, t.powerOfTwo, wrap), xb = AddressLanes(x0 + 1, t.width, t.powerOfTwo, wrap);
  I4 ya = AddressLanes(y0, t.height, t.powerOfTwo, wrap), yb = AddressLanes(y0 + 1, t.height, t.powerOfTwo, wrap);
  I4 c00, c10, c01, c11;
  const uint32_t* texels = t.texels.data();
  size_t pitch = static_cast<size_t>(t.pitch);
  for (int l = 0; l < 4; ++l) {
    const uint32_t* rowA = texels + static_cast<size_t>(ya[l]) * pitch;
    const uint32_t* rowB = texels + static_cast<size_t>(yb[l]) * pitch;
    c00[l] = static_cast<int32_t>(rowA[xa[l]]);
    c10[l] = static_cast<int32_t>(rowA[xb[l]]);
    c01[l] = static_cast<int32_t>(rowB[xa[l]]);
    c11[l] = static_cast<int32_t>(rowB[xb[l]]);
  }
  Color4 fx = PerPixel(s & 255), fy = PerPixel(r & 255);
  Color4 top = Lerp(FromPacked(c00), FromPacked(c10), fx);
  Color4 bottom = Lerp(FromPacked(c01), FromPacked(c11), fx);
  return Lerp(top, bottom, fy);
}

// Texture positions (in widths / heights) below this size may take SampleBilinearWrapped4.
inline constexpr float kWrappedPositionLimit = 1024.0f;

// What the bilinear taps of a wrapped power-of-two texture are found from, for F / I lanes:
// worked out once for a primitive's spans.
template <class F, class I>
struct WrappedTexture {
  F scaleU, scaleV;  // width * 256, height * 256
  I maskU, maskV;    // width - 1, height - 1
  int widthShift = 0;
  const uint32_t* texels = nullptr;
  int pitch = 0;
  const uint8_t* blackQuads = nullptr;  // TextureCopy::blackQuads, null when empty
  int blackTexel = 0;
};
template <class F, class I>
[[gnu::always_inline]] inline WrappedTexture<F, I> WrappedTextureOf(const TextureCopy& t) {
  return {Splat<F>(t.tapScaleU),
          Splat<F>(t.tapScaleV),
          Splat<I>(t.width - 1),
          Splat<I>(t.height - 1),
          t.widthShift,
          t.texels.data(),
          t.pitch,
          t.blackQuads.empty() ? nullptr : t.blackQuads.data(),
          static_cast<int>(t.blackTexel)};
}

// Where the pixels' bilinear taps of a wrapped power-of-two texture lie, from their floored
// positions s = u * width * 256, r = v * height * 256: the first of each pixel's texel pairs (the
// second row's pair is a pitch on), the pair's weights (left | right << 16) and the weight of the
// second row (0..255).
template <class I>
struct WrappedTaps {
  I first, pairWeights, rowWeight;
};
template <class F, class I>
[[gnu::always_inline]] inline WrappedTaps<I> WrappedTapsAt(const WrappedTexture<F, I>& t, I flooredU, I flooredV) {
  I s = flooredU - 128, r = flooredV - 128;  // from texel centres, 8 fraction bits
  I x = (s >> 8) & t.maskU, y = (r >> 8) & t.maskV;
  I fx = s & 255;
  return {(y << t.widthShift) + y + x, (256 - fx) | fx << 16, r & 255};  // pitch is width + 1
}

#if defined(__SSE2__)
// SampleBilinear4 for a wrapped power-of-two texture at |u|, |v| < kWrappedPositionLimit: the
// same texels and weights, found without reducing the position and read as two adjacent pairs.
[[gnu::always_inline]] inline Color4 SampleBilinearWrapped4(const WrappedTexture<F4, I4>& t, F4 u, F4 v) {
  WrappedTaps<I4> taps = WrappedTapsAt(t, Floor(u * t.scaleU), Floor(v * t.scaleV));
  I4 first = taps.first;
  __m128i weights = reinterpret_cast<__m128i>(taps.pairWeights);
  const uint32_t* texels = t.texels;
  const __m128i zero = _mm_setzero_si128();
  // One row's pair of texels, filtered horizontally: four channels as 32-bit lanes (0..255).
  auto filterPair = [&](const uint32_t* pair, __m128i weight) {
    __m128i both = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair));
    __m128i interleaved = _mm_unpacklo_epi8(_mm_unpacklo_epi8(both, _mm_srli_si128(both, 4)), zero);
    return _mm_srli_epi32(_mm_madd_epi16(interleaved, weight), 8);
  };
  alignas(16) int32_t offsets[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(offsets), reinterpret_cast<__m128i>(first));
  const uint32_t* p0 = texels + offsets[0];
  const uint32_t* p1 = texels + offsets[1];
  const uint32_t* p2 = texels + offsets[2];
  const uint32_t* p3 = texels + offsets[3];
  __m128i w0 = _mm_shuffle_epi32(weights, 0x00), w1 = _mm_shuffle_epi32(weights, 0x55);
  __m128i w2 = _mm_shuffle_epi32(weights, 0xAA), w3 = _mm_shuffle_epi32(weights, 0xFF);
  Color4 upper{reinterpret_cast<U16x8>(_mm_packs_epi32(filterPair(p0, w0), filterPair(p1, w1))),
               reinterpret_cast<U16x8>(_mm_packs_epi32(filterPair(p2, w2), filterPair(p3, w3)))};
  Color4 lower{reinterpret_cast<U16x8>(_mm_packs_epi32(filterPair(p0 + t.pitch, w0), filterPair(p1 + t.pitch, w1))),
               reinterpret_cast<U16x8>(_mm_packs_epi32(filterPair(p2 + t.pitch, w2), filterPair(p3 + t.pitch, w3)))};
  return Lerp(upper, lower, PerPixel(taps.rowWeight));
}
#endif

}  // namespace raster
