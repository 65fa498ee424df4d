// The four-pixel shading path. Lanes outside the mask may hold any value (even NaN); every
// conversion clamps first, and only masked lanes are read from or written to the targets.
#include "platform/raster/pixel_shading.h"

#include "platform/raster/avx2_kernels.h"
#include "platform/raster/texture_stages.h"

namespace raster {

namespace {

[[gnu::always_inline]] inline I4 DepthPasses(DWORD func, I4 z, I4 stored) {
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
[[gnu::always_inline]] inline Color4 ColourOf(F4 r, F4 g, F4 b, F4 a, F4 w) {
  return FromPacked(ToByte(a * w) << 24 | ToByte(r * w) << 16 | ToByte(g * w) << 8 | ToByte(b * w));
}

// Fog factor 0..1 to a weight 0..256.
I4 FogWeight(F4 f) { return Truncate(Max(Min(f, Splat(1.0f)), Splat(0.0f)) * 256.0f + 0.5f); }

[[gnu::always_inline]] inline F4 TableFog(const PixelState& s, F4 w) {
  if (s.tableFormula == FogFormula::Linear && s.fogScale != 0) return (s.tableEnd - w) * s.fogScale;
  F4 f;
  for (int l = 0; l < 4; ++l) f[l] = FogFactor(s.tableFormula, w[l], s.tableStart, s.tableEnd, s.tableDensity);
  return f;
}

// The switches a pixel loop is built for: all of them fixed (FixedSwitches<features>), or all read
// from the state (AnySwitches). Fixed loops let the compiler leave out what a state does not do.
// (The features a row is shaded with: the state's, less what its triangle makes idle.)
struct AnySwitches {
  static bool On(uint32_t features, uint32_t feature) { return (features & feature) != 0; }
  static int Stages(const PixelState& s) { return s.stageCount; }
};
template <uint32_t kFeatures>
struct FixedSwitches {
  static constexpr bool On(uint32_t, uint32_t feature) { return (kFeatures & feature) != 0; }
  static constexpr int Stages(const PixelState&) { return kFeatures & kTwoStages ? 2 : (kFeatures & kOneStage ? 1 : 0); }
};

namespace baseline {
constexpr bool kAvx2Loops = false;
#include "platform/raster/pixel_loops.inc"
}  // namespace baseline

#if defined(QUILLON_RASTER_AVX2)
// The same loops built for AVX2 processors. Contraction into fused multiply-adds is off for
// these files, so they give the baseline's pixels.
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace avx2 {
constexpr bool kAvx2Loops = true;
#include "platform/raster/pixel_loops.inc"
}  // namespace avx2
#pragma GCC pop_options
#endif

}  // namespace

void ShadeQuad(const PixelState& s, const bool bilinear[2], const RowPlanes& row, int x, int y, I4 mask,
               const RenderTargets& t) {
  uint16_t* depth = s.depthTest ? DepthAt(t, x, y) : nullptr;
  baseline::Shade<AnySwitches, false>(s, bilinear, row, x, ColorAt(t, x, y), depth, mask, ThresholdsAt(s.dither, x, y),
                                      t.format, s.features);
}

bool ProcessorHasAvx2() {
#if defined(QUILLON_RASTER_AVX2)
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
  return has;
#else
  return false;
#endif
}

void ShadeSpan(const PixelState& s, const bool bilinear[2], const RowPlanes& row, int x0, int x1, int y,
               const RenderTargets& t) {
#if defined(QUILLON_RASTER_AVX2)
  if (s.avx2) return avx2::ShadeSpanOf(s, bilinear, row, x0, x1, y, t);
#endif
  baseline::ShadeSpanOf(s, bilinear, row, x0, x1, y, t);
}

}  // namespace raster
