// One pixel, start to end: depth test, perspective-correct colours and texture coordinates, the
// texture stages, colour key, specular, fog, blending, dithering and the writes. Shared by the
// triangle, line and point stages so that every primitive's pixels follow the same rules.
#pragma once
#include <cstdint>

#include "platform/raster/blending.h"
#include "platform/raster/pixel_state.h"
#include "platform/raster/texture_stages.h"
#include "platform/raster/vertex_processing.h"

namespace raster {

// The pixel memory of one frame's target and z-buffer (depth null when there is none).
struct RenderTargets {
  uint8_t* color = nullptr;
  int colorPitch = 0;  // bytes
  TargetFormat format;
  uint8_t* depth = nullptr;
  int depthPitch = 0;  // bytes
  int width = 0, height = 0;  // pixels, the same for both
  friend bool operator==(const RenderTargets&, const RenderTargets&) = default;
};

inline uint16_t* ColorAt(const RenderTargets& t, int x, int y) {
  return reinterpret_cast<uint16_t*>(t.color + static_cast<size_t>(y) * static_cast<size_t>(t.colorPitch)) + x;
}
inline uint16_t* DepthAt(const RenderTargets& t, int x, int y) {
  return reinterpret_cast<uint16_t*>(t.depth + static_cast<size_t>(y) * static_cast<size_t>(t.depthPitch)) + x;
}

// Depth 0..1 as a 16-bit z-buffer value.
inline uint16_t DepthToBuffer(float z) {
  z = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
  return static_cast<uint16_t>(z * 65535.0f + 0.5f);
}

inline bool DepthPasses(DWORD func, uint16_t z, uint16_t stored) {
  switch (func) {
    case D3DCMP_NEVER: return false;
    case D3DCMP_LESS: return z < stored;
    case D3DCMP_EQUAL: return z == stored;
    case D3DCMP_LESSEQUAL: return z <= stored;
    case D3DCMP_GREATER: return z > stored;
    case D3DCMP_NOTEQUAL: return z != stored;
    case D3DCMP_GREATEREQUAL: return z >= stored;
    default: return true;
  }
}

inline int ToByte(float v) { return v <= 0.0f ? 0 : (v >= 255.0f ? 255 : static_cast<int>(v + 0.5f)); }

// The values interpolated for one pixel: depth 0..1, 1 / w and every attribute divided by w.
struct Fragment {
  float z, invW;
  float attr[kAttributeCount];
};

// Shades and writes one pixel at (x, y); bilinear chooses the filter per texture stage.
inline void ShadePixel(const PixelState& s, const bool bilinear[2], const Fragment& in, int x, int y, const RenderTargets& t) {
  uint16_t* depth = nullptr;
  uint16_t z = 0;
  if (s.depthTest) {
    depth = DepthAt(t, x, y);
    z = DepthToBuffer(in.z);
    if (!DepthPasses(s.depthFunc, z, *depth)) return;
  }
  float w = 1.0f / in.invW;
  const float* a = in.attr;
  Rgba diffuse{ToByte(a[kRed] * w), ToByte(a[kGreen] * w), ToByte(a[kBlue] * w), ToByte(a[kAlpha] * w)};
  Rgba specular;
  if (s.specular) specular = {ToByte(a[kSpecRed] * w), ToByte(a[kSpecGreen] * w), ToByte(a[kSpecBlue] * w), 0};

  Rgba current = diffuse;
  for (int i = 0; i < s.stageCount; ++i) {
    const StageState& st = s.stage[i];
    Rgba texel{255, 255, 255, 255};
    if (st.texture) {
      float u = a[kU0 + 2 * st.texCoord] * w, v = a[kV0 + 2 * st.texCoord] * w;
      uint32_t sample = bilinear[i] ? SampleBilinear(*st.texture, u, v, st.wrap) : SamplePoint(*st.texture, u, v, st.wrap);
      if (s.colorKey && st.texture->keyed && (sample >> 24) < 128) return;
      texel = Unpack8888(sample | 0xFF000000u);
    }
    current = CombineStage(st, texel, diffuse, current, specular);
  }
  if (s.specular) {
    current.r = Saturate(current.r + specular.r);
    current.g = Saturate(current.g + specular.g);
    current.b = Saturate(current.b + specular.b);
  }
  if (s.tableFog || s.vertexFog) {
    float f = s.tableFog ? FogFactor(s.tableFormula, w, s.tableStart, s.tableEnd, s.tableDensity) : a[kFog] * w;
    int weight = f <= 0.0f ? 0 : (f >= 1.0f ? 256 : static_cast<int>(f * 256.0f + 0.5f));
    current = ApplyFog(current, weight, s.fogColor);
  }
  uint16_t* color = ColorAt(t, x, y);
  if (s.blend) current = Blend(s.srcBlend, s.dstBlend, current, Expand16(*color, t.format));
  *color = Pack16(current, t.format, DitherThreshold(s.dither, x, y));
  if (s.depthWrite) *depth = z;
}

}  // namespace raster
