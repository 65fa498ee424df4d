// The four-pixel shading path. Lanes outside the mask may hold any value (even NaN); every
// conversion clamps first, and only masked lanes are read from or written to the targets.
#include "platform/raster/pixel_shading.h"

#include "platform/raster/texture_stages.h"

namespace raster {

namespace {

I4 DepthPasses(DWORD func, I4 z, I4 stored) {
  switch (func) {
    case D3DCMP_NEVER: return Splat(0);
    case D3DCMP_LESS: return z < stored;
    case D3DCMP_EQUAL: return z == stored;
    case D3DCMP_LESSEQUAL: return z <= stored;
    case D3DCMP_GREATER: return z > stored;
    case D3DCMP_NOTEQUAL: return z != stored;
    case D3DCMP_GREATEREQUAL: return z >= stored;
    default: return Splat(-1);
  }
}

// 0..255 from an interpolated colour, rounded to nearest.
I4 ToByte(F4 v) { return Truncate(Max(Min(v, Splat(255.0f)), Splat(0.0f)) + 0.5f); }

// Fog factor 0..1 to a weight 0..256.
I4 FogWeight(F4 f) { return Truncate(Max(Min(f, Splat(1.0f)), Splat(0.0f)) * 256.0f + 0.5f); }

F4 TableFog(const PixelState& s, F4 w) {
  if (s.tableFormula == FogFormula::Linear && s.fogScale != 0) return (s.tableEnd - w) * s.fogScale;
  F4 f;
  for (int l = 0; l < 4; ++l) f[l] = FogFactor(s.tableFormula, w[l], s.tableStart, s.tableEnd, s.tableDensity);
  return f;
}

// The four 16-bit values at p whose mask lanes are set (0 elsewhere), and the reverse.
bool Full(I4 mask) { return (mask[0] & mask[1] & mask[2] & mask[3]) != 0; }
I4 Load4(const uint16_t* p, I4 mask) {
  if (Full(mask)) return I4{p[0], p[1], p[2], p[3]};
  I4 v = Splat(0);
  for (int l = 0; l < 4; ++l)
    if (mask[l]) v[l] = p[l];
  return v;
}
void Store4(uint16_t* p, I4 v, I4 mask) {
  if (Full(mask)) {
    for (int l = 0; l < 4; ++l) p[l] = static_cast<uint16_t>(v[l]);
    return;
  }
  for (int l = 0; l < 4; ++l)
    if (mask[l]) p[l] = static_cast<uint16_t>(v[l]);
}

}  // namespace

void ShadeQuad(const PixelState& s, const bool bilinear[2], const Quad& q, int x, int y, I4 mask, const RenderTargets& t) {
  uint16_t* color = ColorAt(t, x, y);
  uint16_t* depth = nullptr;
  I4 z = Splat(0);
  if (s.depthTest) {
    depth = DepthAt(t, x, y);
    z = Truncate(Max(Min(q.z, Splat(1.0f)), Splat(0.0f)) * 65535.0f + 0.5f);
    mask &= DepthPasses(s.depthFunc, z, Load4(depth, mask));
    if (!Any(mask)) return;
  }

  F4 w = 1.0f / q.invW;
  const F4* a = q.attr;
  Rgba4 diffuse{ToByte(a[kRed] * w), ToByte(a[kGreen] * w), ToByte(a[kBlue] * w), ToByte(a[kAlpha] * w)};
  Rgba4 specular{Splat(0), Splat(0), Splat(0), Splat(0)};
  if (s.specular) specular = {ToByte(a[kSpecRed] * w), ToByte(a[kSpecGreen] * w), ToByte(a[kSpecBlue] * w), Splat(0)};

  Rgba4 current = diffuse;
  for (int i = 0; i < s.stageCount; ++i) {
    const StageState& st = s.stage[i];
    Rgba4 texel{Splat(255), Splat(255), Splat(255), Splat(255)};
    if (st.texture) {
      F4 u = a[kU0 + 2 * st.texCoord] * w, v = a[kV0 + 2 * st.texCoord] * w;
      I4 sample = bilinear[i] ? SampleBilinear4(*st.texture, u, v, st.wrap) : SamplePoint4(*st.texture, u, v, st.wrap);
      if (s.colorKey && st.texture->keyed) {
        mask &= (sample >> 24 & 255) >= 128;
        if (!Any(mask)) return;
      }
      texel = Unpack8888(sample);
      texel.a = Splat(255);
    }
    current = CombineStage(st, texel, diffuse, current, specular);
  }
  if (s.specular) {
    current.r = Saturate(current.r + specular.r);
    current.g = Saturate(current.g + specular.g);
    current.b = Saturate(current.b + specular.b);
  }
  if (s.tableFog) current = ApplyFog(current, FogWeight(TableFog(s, w)), s.fogColor);
  else if (s.vertexFog) current = ApplyFog(current, FogWeight(a[kFog] * w), s.fogColor);

  if (s.blend) {
    current = Blend(s.srcBlend, s.dstBlend, current, Expand16(Load4(color, mask), t.format));
  }
  Store4(color, Pack16(current, t.format, DitherThresholds(s.dither, x, y)), mask);
  if (s.depthWrite) Store4(depth, z, mask);
}

}  // namespace raster
