// Textures as the pixel stage reads them: a converted 8-bit-per-channel copy of a 16-bit surface,
// and point / bilinear sampling with wrap or clamp addressing. Copies are immutable once made, so
// queued drawing keeps the texels it was given even if the surface is rewritten later.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d/d3d_types.h"

namespace raster {

struct TextureCopy {
  int width = 0, height = 0;      // texels, >= 1
  bool powerOfTwo = false;        // both sizes are powers of two: addressing by mask
  std::vector<uint32_t> texels;   // 0xAARRGGBB rows top to bottom; A = 0 for colour-key texels, else 0xFF
  // What the copy was made from, so a cache can tell whether it is still current.
  uint64_t version = 0;
  bool keyed = false;
  DWORD key = 0;
};

// Converts a 16-bit RGB surface (any 5-6-5 / 5-5-5 masks) into a copy; texels equal to key are
// marked when keyed. pitch in bytes. Returns null for an empty or non-16-bit surface.
std::shared_ptr<TextureCopy> ConvertTexture(const uint8_t* pixels, int pitch, int width, int height,
                                            const DDPIXELFORMAT& format, bool keyed, DWORD key);

// floor(v) as an int for |v| < 2^30 (larger values saturate); no libm call on the pixel path.
inline int FloorToInt(float v) {
  if (!(v > -1073741824.0f)) return -1073741824;
  if (v > 1073741824.0f) return 1073741824;
  int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i));
}

// A texel index along one axis: wrapped into 0..size-1, or clamped to the edge.
inline int AddressTexel(int i, int size, bool powerOfTwo, bool wrap) {
  if (wrap) {
    if (powerOfTwo) return i & (size - 1);
    i %= size;
    return i < 0 ? i + size : i;
  }
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// Keeps a wrapped coordinate small (the fixed-point texel position must fit in an int).
inline float ReduceCoordinate(float u, bool wrap) {
  if (wrap) return u - static_cast<float>(FloorToInt(u));
  return u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
}

// The texel whose area holds (u, v) (u, v in texture widths / heights).
inline uint32_t SamplePoint(const TextureCopy& t, float u, float v, bool wrap) {
  u = ReduceCoordinate(u, wrap);
  v = ReduceCoordinate(v, wrap);
  int x = AddressTexel(FloorToInt(u * static_cast<float>(t.width)), t.width, t.powerOfTwo, wrap);
  int y = AddressTexel(FloorToInt(v * static_cast<float>(t.height)), t.height, t.powerOfTwo, wrap);
  return t.texels[static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)];
}

// Linear mix of two packed texels with weight f = 0..256 of b, all four channels at once.
inline uint32_t LerpPacked(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

// Bilinear filtering between the four texel centres around (u, v), with 8-bit weights. The alpha
// of the result says how much of it came from colour-key texels (0 = all keyed).
inline uint32_t SampleBilinear(const TextureCopy& t, float u, float v, bool wrap) {
  u = ReduceCoordinate(u, wrap);
  v = ReduceCoordinate(v, wrap);
  int s = FloorToInt(u * static_cast<float>(t.width * 256)) - 128;  // texel units, 8 fraction bits
  int r = FloorToInt(v * static_cast<float>(t.height * 256)) - 128;
  int x0 = s >> 8, y0 = r >> 8;
  uint32_t fx = static_cast<uint32_t>(s & 255), fy = static_cast<uint32_t>(r & 255);
  int xa = AddressTexel(x0, t.width, t.powerOfTwo, wrap), xb = AddressTexel(x0 + 1, t.width, t.powerOfTwo, wrap);
  int ya = AddressTexel(y0, t.height, t.powerOfTwo, wrap), yb = AddressTexel(y0 + 1, t.height, t.powerOfTwo, wrap);
  const uint32_t* rowA = t.texels.data() + static_cast<size_t>(ya) * static_cast<size_t>(t.width);
  const uint32_t* rowB = t.texels.data() + static_cast<size_t>(yb) * static_cast<size_t>(t.width);
  uint32_t top = LerpPacked(rowA[xa], rowA[xb], fx);
  uint32_t bottom = LerpPacked(rowB[xa], rowB[xb], fx);
  return LerpPacked(top, bottom, fy);
}

}  // namespace raster
