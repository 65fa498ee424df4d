// The pixel stage's entries: a quad of pixels by the general loop, and a primitive's spans by the
// loops of the processor's width (built in pixel_loops_*.cpp).
#include "platform/raster/pixel_shading.h"

#include "platform/raster/pixel_loops.h"

namespace raster {

void ShadeQuad(const PixelState& s, const bool bilinear[2], const RowPlanes& row, const RowValues& values, int x, int y,
               I4 mask, const RenderTargets& t) {
  uint16_t* depth = s.depthTest ? DepthAt(t, x, y) : nullptr;
  baseline::SpanConstants k = baseline::SpanConstantsOf<AnySwitches>(s, s.features, bilinear, row, t.format);
  baseline::RowConstants r;
  baseline::SetRowConstants<AnySwitches>(r, s, row, values, x, y);
  baseline::RowStep step{static_cast<float>(x) - row.originX + baseline::kOffsets, &values, ColorAt(t, x, y), depth};
  baseline::Shade<AnySwitches, DiffuseKind::kInterpolated>(s, k, r, row, step, mask, s.features);
}

bool ProcessorHasAvx2() {
#if defined(QUILLON_RASTER_AVX2)
  static const bool has =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
  return has;
#else
  return false;
#endif
}

void ShadeSpans(const PixelState& s, const bool bilinear[2], const RowPlanes& row, const RowSpan* spans, int count,
                const RenderTargets& t) {
  if (count <= 0) return;
#if defined(QUILLON_RASTER_AVX2)
  if (s.avx2) return avx2::ShadeSpansOf(s, bilinear, row, spans, count, t);
#endif
  baseline::ShadeSpansOf(s, bilinear, row, spans, count, t);
}

}  // namespace raster
