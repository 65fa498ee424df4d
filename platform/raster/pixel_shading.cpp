// The pixel loops: four pixels a step on every processor, eight on AVX2 ones. Lanes outside the
// mask may hold any value (even NaN); every conversion clamps first, and only masked lanes are
// read from or written to the targets.
#include "platform/raster/pixel_shading.h"

#include "platform/raster/avx2_kernels.h"
#include "platform/raster/texture_stages.h"


namespace raster {

namespace {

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

// The texture of one stage at four pixels' (u, v), by the stage's filter and addressing.
[[gnu::always_inline]] inline Color4 Sample4(const StageState& st, bool bilinear, F4 u, F4 v) {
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

namespace baseline {
constexpr int kLanes = 4;
using F = F4;
using I = I4;
using Color = Color4;
using Thresholds = Thresholds4;
constexpr F kOffsets = kLaneOffsets;
[[gnu::always_inline]] inline I Pack(const Color& c, TargetFormat format, const Thresholds& t) { return Pack16(c, format, t); }
[[gnu::always_inline]] inline Color Expand(I pixels, TargetFormat format) { return Expand16(pixels, format); }
[[gnu::always_inline]] inline const Color& Widen(const Color& c) { return c; }
[[gnu::always_inline]] inline const Thresholds& Widen(const Thresholds& t) { return t; }
[[gnu::always_inline]] inline Color Sample(const StageState& st, bool bilinear, F u, F v) { return Sample4(st, bilinear, u, v); }
#include "platform/raster/pixel_loops.inc"
}  // namespace baseline

#if defined(QUILLON_RASTER_AVX2)
// The same loops built for AVX2 processors, eight pixels a step. Contraction into fused
// multiply-adds is off for these files, so they give the baseline's pixels.
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace avx2 {
constexpr int kLanes = 8;
using F = F8;
using I = I8;
using Color = Color8;
using Thresholds = Thresholds8;
constexpr F kOffsets = kLaneOffsets8;
[[gnu::always_inline]] inline I Pack(const Color& c, TargetFormat format, const Thresholds& t) { return Pack16Avx2(c, format, t); }
[[gnu::always_inline]] inline Color Expand(I pixels, TargetFormat format) { return Expand16Avx2(pixels, format); }
[[gnu::always_inline]] inline Color Widen(const Color4& c) { return WidenTo8(c); }
[[gnu::always_inline]] inline Thresholds Widen(const Thresholds4& t) { return WidenTo8(t); }
[[gnu::always_inline]] inline Color Sample(const StageState& st, bool bilinear, F u, F v) {
  const TextureCopy& texture = *st.texture;
  if (bilinear && st.wrap && texture.powerOfTwo) {
    F limit = Splat<F>(kWrappedPositionLimit);
    if (All((Max(u, -u) < limit) & (Max(v, -v) < limit))) return SampleBilinearWrapped8(texture, u, v);
  }
  return Join(Sample4(st, bilinear, LowHalf(u), LowHalf(v)), Sample4(st, bilinear, HighHalf(u), HighHalf(v)));
}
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
