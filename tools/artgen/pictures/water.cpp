// The embossed water's pictures (the grid shows them mirrored and tiled, which they allow): a
// relief height map of ripples rings and pebbles around mid grey, its exact inverse, and the water
// colour, which the last pass doubles, so it is painted at half brightness.
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/picture_file.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;

namespace {

constexpr int kSize = 256;

// 0..1 heights, tiling: pebbles from cellular noise, ripples from two sets of rings, fine noise.
paint::Mask Heights() {
  paint::Mask h(kSize, kSize);
  h.Fill([](float u, float v) {
    paint::Cell cell = paint::Worley(u * 6, v * 6, 41, 6);
    float pebble = paint::Smooth(0.0f, 0.35f, cell.f2 - cell.f1) * (0.6f + 0.4f * paint::Hash01(int(cell.id), 0, 3));
    float ripple = 0;
    for (int i = 0; i < 3; ++i) {
      float cx = 0.2f + 0.3f * i, cy = 0.3f + 0.25f * (i % 2);
      // Distance on the torus, so the rings tile.
      float dx = std::remainder(u - cx, 1.0f), dy = std::remainder(v - cy, 1.0f);
      float r = std::hypot(dx, dy);
      ripple += std::sin(r * 70 - i) * std::exp(-r * 5);
    }
    float fine = paint::Fbm(u * 8, v * 8, 4, 44, 8);
    return paint::Clamp01(0.5f + 0.22f * pebble - 0.1f + 0.16f * ripple + 0.1f * fine);
  });
  return h;
}

Canvas HeightPicture(bool inverted) {
  paint::Mask h = Heights();
  Canvas c(kSize, kSize);
  // Quantised once, so the inverse is exact in 8 bits before encoding.
  for (size_t i = 0; i < c.data.size(); ++i) {
    float q = std::round(h.data[i] * 255) / 255;
    c.data[i] = Rgb(inverted ? 1 - q : q);
  }
  return c;
}

Canvas PaintWater() {
  Canvas c(kSize, kSize);
  c.Fill([](float u, float v) {
    float n = paint::Fbm(u * 4, v * 4, 5, 83, 4);
    paint::Cell cell = paint::Worley(u * 5 + 0.3f * n, v * 5, 85, 5);
    float light = std::pow(1 - paint::Smooth(0.0f, 0.18f, cell.f2 - cell.f1), 2.0f);
    Rgb deep(0.06f, 0.22f, 0.3f), shallow(0.16f, 0.42f, 0.45f);
    return Mix(deep, shallow, paint::Clamp01(0.5f + n)) + Rgb(0.2f, 0.32f, 0.3f) * light;
  });
  return c;
}

}  // namespace

void AddWater(std::vector<ArtFile>& files) {
  AddPicture(files, "bump-shifted.jpg", [] { return HeightPicture(false); });
  AddPicture(files, "bump-inverted-shifted.jpg", [] { return HeightPicture(true); });
  AddPicture(files, "eau.jpg", PaintWater);
}

}  // namespace artgen
