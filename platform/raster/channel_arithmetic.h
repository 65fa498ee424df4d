// Arithmetic on the colour channels of four or eight pixels (Colors of 16-bit words, 0..255 a
// channel): the same code for the four-lane loops and the AVX2 eight-lane ones. Always inlined,
// so that eight-lane values never pass through a call built without AVX.
#pragma once
#include "platform/raster/avx2_lanes.h"
#include "platform/raster/lanes.h"

namespace raster {

// The alpha channel of each pixel repeated over its four channels.
template <class W>
[[gnu::always_inline]] inline Colors<W> AlphaOf(const Colors<W>& c) {
  return {AlphaOf(c.lo), AlphaOf(c.hi)};
}
// Colour channels of a, alpha channel of b.
template <class W>
[[gnu::always_inline]] inline Colors<W> WithAlphaOf(const Colors<W>& a, const Colors<W>& b) {
  const W alpha = AlphaWords(W{});
  return {(a.lo & ~alpha) | (b.lo & alpha), (a.hi & ~alpha) | (b.hi & alpha)};
}

// Channel arithmetic on 0..255 values: x * f / 255 exact at f = 0 and 255; saturating sums.
template <class W>
[[gnu::always_inline]] inline W Scale255(W x, W f) {
  return (x * (f + 1)) >> 8;
}
template <class W>
[[gnu::always_inline]] inline Colors<W> Scale255(const Colors<W>& x, const Colors<W>& f) {
  return {Scale255(x.lo, f.lo), Scale255(x.hi, f.hi)};
}
template <class W>
[[gnu::always_inline]] inline Colors<W> AddSaturated(const Colors<W>& a, const Colors<W>& b) {
  const W full = W{} + uint16_t{255};
  return {Min(a.lo + b.lo, full), Min(a.hi + b.hi, full)};
}
template <class W>
[[gnu::always_inline]] inline Colors<W> Inverse(const Colors<W>& x) {
  return {uint16_t{255} - x.lo, uint16_t{255} - x.hi};
}
// (a * (256 - w) + b * w) / 256 with per-channel weights w = 0..256.
template <class W>
[[gnu::always_inline]] inline Colors<W> Lerp(const Colors<W>& a, const Colors<W>& b, const Colors<W>& w) {
  return {(a.lo * (uint16_t{256} - w.lo) + b.lo * w.lo) >> 8, (a.hi * (uint16_t{256} - w.hi) + b.hi * w.hi) >> 8};
}

}  // namespace raster
