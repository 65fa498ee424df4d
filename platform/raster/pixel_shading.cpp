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

// Interpolated colour channels (each divided by w) as four pixels' colours.
Color4 ColourOf(F4 r, F4 g, F4 b, F4 a, F4 w) {
  return FromPacked(ToByte(a * w) << 24 | ToByte(r * w) << 16 | ToByte(g * w) << 8 | ToByte(b * w));
}

// Fog factor 0..1 to a weight 0..256.
I4 FogWeight(F4 f) { return Truncate(Max(Min(f, Splat(1.0f)), Splat(0.0f)) * 256.0f + 0.5f); }

F4 TableFog(const PixelState& s, F4 w) {
  if (s.tableFormula == FogFormula::Linear && s.fogScale != 0) return (s.tableEnd - w) * s.fogScale;
  F4 f;
  for (int l = 0; l < 4; ++l) f[l] = FogFactor(s.tableFormula, w[l], s.tableStart, s.tableEnd, s.tableDensity);
  return f;
}

// The four 16-bit values at p whose mask lanes are set (0 elsewhere), and the reverse.
I4 Load4(const uint16_t* p, I4 mask) {
#if defined(__SSE2__)
  if (All(mask)) {
    __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return reinterpret_cast<I4>(_mm_unpacklo_epi16(words, _mm_setzero_si128()));
  }
#else
  if (All(mask)) return I4{p[0], p[1], p[2], p[3]};
#endif
  I4 v = Splat(0);
  for (int l = 0; l < 4; ++l)
    if (mask[l]) v[l] = p[l];
  return v;
}
void Store4(uint16_t* p, I4 v, I4 mask) {
  if (All(mask)) {
#if defined(__SSE2__)
    // 0..65535 through the signed pack: shifted down by 32768 and back.
    __m128i bias = _mm_set1_epi32(32768);
    __m128i packed = _mm_packs_epi32(_mm_sub_epi32(reinterpret_cast<__m128i>(v), bias), bias);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_xor_si128(packed, _mm_set1_epi16(-32768)));
#else
    for (int l = 0; l < 4; ++l) p[l] = static_cast<uint16_t>(v[l]);
#endif
    return;
  }
  for (int l = 0; l < 4; ++l)
    if (mask[l]) p[l] = static_cast<uint16_t>(v[l]);
}

// The texture of one stage at (u, v), by the stage's filter and addressing.
Color4 Sample(const StageState& st, bool bilinear, F4 u, F4 v) {
  const TextureCopy& texture = *st.texture;
  if (!bilinear) return SamplePoint4(texture, u, v, st.wrap);
#if defined(__SSE2__)
  if (st.wrap && texture.powerOfTwo) {
    F4 limit = Splat(kWrappedPositionLimit);
    if (All((Max(u, -u) < limit) & (Max(v, -v) < limit))) return SampleBilinearWrapped4(texture, u, v);
  }
#endif
  return SampleBilinear4(texture, u, v, st.wrap);
}

[[gnu::always_inline]] inline void Shade(const PixelState& s, const bool bilinear[2], const RowPlanes& row, int x, int y,
                                         I4 mask, const RenderTargets& t) {
  F4 fx = static_cast<float>(x) - row.originX + kLaneOffsets;
  uint16_t* color = ColorAt(t, x, y);
  uint16_t* depth = nullptr;
  I4 z = Splat(0);
  if (s.depthTest) {
    depth = DepthAt(t, x, y);
    F4 depthValue = row.z + row.zdx * fx;
    z = Truncate(Max(Min(depthValue, Splat(1.0f)), Splat(0.0f)) * 65535.0f + 0.5f);
    mask &= DepthPasses(s.depthFunc, z, Load4(depth, mask));
    if (!Any(mask)) return;
  }

  F4 w = 1.0f / (row.invW + row.invWdx * fx);
  auto a = [&](int k) { return row.at[k] + row.dx[k] * fx; };
  StageInputs in;
  in.diffuse = row.constantDiffuse ? FromPacked(Splat(static_cast<int>(row.diffuse)))
                                   : ColourOf(a(kRed), a(kGreen), a(kBlue), a(kAlpha), w);
  in.specular = s.specular ? ColourOf(a(kSpecRed), a(kSpecGreen), a(kSpecBlue), Splat(0.0f), w) : Color4{Splat16(0), Splat16(0)};
  in.current = in.diffuse;
  for (int i = 0; i < s.stageCount; ++i) {
    const StageState& st = s.stage[i];
    in.texture = {Splat16(255), Splat16(255)};
    if (st.texture) {
      F4 u = a(kU0 + 2 * st.texCoord) * w, v = a(kV0 + 2 * st.texCoord) * w;
      in.texture = Sample(st, bilinear[i], u, v);
      if (s.colorKey && st.texture->keyed) {
        I4 alpha = ToPacked(in.texture) >> 24 & 255;
        mask &= alpha >= 128;
        if (!Any(mask)) return;
      }
      if (s.alphaMatters) in.texture = WithAlphaOf(in.texture, {Splat16(255), Splat16(255)});
    }
    in.current = CombineStage(st, in, s.alphaMatters);
  }
  Color4 current = in.current;
  auto keepAlpha = [&](const Color4& c) { return s.alphaMatters ? WithAlphaOf(c, current) : c; };
  if (s.specular) current = keepAlpha(AddSaturated(current, in.specular));
  if (s.tableFog || s.vertexFog) {
    I4 weight = FogWeight(s.tableFog ? TableFog(s, w) : a(kFog) * w);
    current = keepAlpha(Lerp(s.fogColor, current, PerPixel(weight)));
  }
  if (s.blend) current = Blend(s.srcBlend, s.dstBlend, current, Expand16(Load4(color, mask), t.format));
  Store16(color, current, t.format, s.dither, x, y, mask);
  if (s.depthWrite) Store4(depth, z, mask);
}

}  // namespace

void ShadeQuad(const PixelState& s, const bool bilinear[2], const RowPlanes& row, int x, int y, I4 mask,
               const RenderTargets& t) {
  Shade(s, bilinear, row, x, y, mask, t);
}

void ShadeSpan(const PixelState& s, const bool bilinear[2], const RowPlanes& row, int x0, int x1, int y,
               const RenderTargets& t) {
  const I4 lanes{0, 1, 2, 3};
  for (int x = x0; x < x1; x += 4) Shade(s, bilinear, row, x, y, (x + lanes) < x1, t);
}

}  // namespace raster
