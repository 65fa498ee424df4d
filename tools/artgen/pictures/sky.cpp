// Stars: one candidate per grid cell, kept by its hash; nebula: two warped fractal fields mapped
// to violet, blue and a touch of ember.
#include "tools/artgen/pictures/sky.h"

#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/palette.h"

namespace artgen {

// Computes star light and nebula colour straight from position and seed, so neighbouring pixels
// need no shared state. Stars takes the brightest falloff among the 3 x 3 cells round the point,
// since a star may sit near its cell's edge. Nebula lets one pair of noise fields displace two
// others.
float Stars(float x, float y, float cells, uint32_t seed, float density) {
  float gx = x * cells, gy = y * cells;
  int ix = int(std::floor(gx)), iy = int(std::floor(gy));
  float best = 0;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int cx = ix + i, cy = iy + j;
      if (paint::Hash01(cx, cy, seed) > density) continue;
      float px = cx + paint::Hash01(cx, cy, seed + 1), py = cy + paint::Hash01(cx, cy, seed + 2);
      float bright = 0.25f + 0.75f * std::pow(paint::Hash01(cx, cy, seed + 3), 3.0f);
      // Distance is scaled by 6 at full brightness and by 12 at the dimmest, 0.25, so faint stars
      // are also smaller.
      float d = std::hypot(gx - px, gy - py) * (6.0f + 8.0f * (1 - bright));
      best = std::max(best, bright * std::exp(-d * d));
    }
  return best;
}

paint::Rgb Nebula(float x, float y, uint32_t seed, int period) {
  float wx = paint::Fbm(x, y, 4, seed + 11, period);
  float wy = paint::Fbm(x + 5.2f, y + 1.3f, 4, seed + 12, period);
  float n = paint::Fbm(x + 1.6f * wx, y + 1.6f * wy, 6, seed, period);
  // Coordinates are doubled, so the period doubles too and the tile stays the same.
  float m = paint::Fbm(x * 2 + 3.1f * wy, y * 2 + 3.1f * wx, 5, seed + 5, period * 2);
  float dense = paint::Smooth(-0.15f, 0.65f, n);
  float wisps = paint::Smooth(0.1f, 0.8f, m) * dense;
  paint::Rgb c =
      palette::kNight * (0.6f + dense) + palette::kViolet * (0.9f * dense * dense) + palette::kBlue * (0.6f * wisps);
  c += palette::kEmber * (0.35f * std::pow(wisps, 3.0f));
  return c;
}

}  // namespace artgen
