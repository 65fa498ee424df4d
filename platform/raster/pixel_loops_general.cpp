// The pictures' loop (PictureLoops) and the general loop, which reads every switch from the
// state, of both widths: built apart from the other families, so that they build side by side.
#include "platform/raster/pixel_loops.h"

namespace raster {

namespace baseline {
void ShadePicturesOrAnyState(uint32_t features, const PixelState& s, const bool bilinear[2], const RowPlanes& row,
                             const RowSpan* spans, int count, const RenderTargets& t) {
  if (s.commonStateLoops && ShadeRowsWithFirstFit(PictureLoops{}, features, s, bilinear, row, spans, count, t)) return;
  ShadeRowsWith<AnySwitches>(features, s, bilinear, row, spans, count, t);
}
}  // namespace baseline

#if defined(QUILLON_RASTER_AVX2)
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace avx2 {
void ShadePicturesOrAnyState(uint32_t features, const PixelState& s, const bool bilinear[2], const RowPlanes& row,
                             const RowSpan* spans, int count, const RenderTargets& t) {
  if (s.commonStateLoops && ShadeRowsWithFirstFit(PictureLoops{}, features, s, bilinear, row, spans, count, t)) return;
  ShadeRowsWith<AnySwitches>(features, s, bilinear, row, spans, count, t);
}
}  // namespace avx2
#pragma GCC pop_options
#endif

}  // namespace raster
