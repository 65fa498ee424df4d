// Textures as the pixel stage reads them: a converted 8-bit-per-channel copy of a 16-bit surface,
// and point / bilinear sampling with wrap or clamp addressing. Copies are immutable once made, so
// queued drawing keeps the texels it was given even if the surface is rewritten later.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d/d3d_types.h"
#include "platform/raster/lanes.h"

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
  size_t w = static_cast<size_t>(t.width);
  for (int l = 0; l < 4; ++l) out[l] = static_cast<int32_t>(texels[static_cast<size_t>(y[l]) * w + static_cast<size_t>(x[l])]);
  return FromPacked(out);
}

// Bilinear filtering of four lanes between the texel centres around (u, v), with 8-bit weights.
// The alpha of a result says how much of it came from colour-key texels (0 = all keyed).
inline Color4 SampleBilinear4(const TextureCopy& t, F4 u, F4 v, bool wrap) {
  u = ReduceLanes(u, wrap);
  v = ReduceLanes(v, wrap);
  I4 s = Floor(u * Splat(static_cast<float>(t.width * 256))) - 128;  // texel units, 8 fraction bits
  I4 r = Floor(v * Splat(static_cast<float>(t.height * 256))) - 128;
  I4 x0 = s >> 8, y0 = r >> 8;
  I4 xa = AddressLanes(x0, t.width, t.powerOfTwo, wrap), xb = AddressLanes(x0 + 1, t.width, t.powerOfTwo, wrap);
  I4 ya = AddressLanes(y0, t.height, t.powerOfTwo, wrap), yb = AddressLanes(y0 + 1, t.height, t.powerOfTwo, wrap);
  I4 c00, c10, c01, c11;
  const uint32_t* texels = t.texels.data();
  size_t w = static_cast<size_t>(t.width);
  for (int l = 0; l < 4; ++l) {
    const uint32_t* rowA = texels + static_cast<size_t>(ya[l]) * w;
    const uint32_t* rowB = texels + static_cast<size_t>(yb[l]) * w;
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

}  // namespace raster
