// Hashes and noise functions; lattice values come only from integer hashes of the coordinates.
#include "tools/artgen/paint/noise.h"

#include <cmath>

namespace paint {

// Builds gradient, fractal and cellular noise on one integer hash. Hash01 turns the hash of a
// lattice point into a fraction; Perlin takes gradient angles from it and Worley takes point
// positions, while Fbm and Ridged sum Perlin octaves. Tiling comes from wrapping lattice
// coordinates before they are hashed.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

uint32_t Hash(int x, int y, uint32_t seed) {
  // y is hashed before x joins in, so swapping the coordinates gives another value.
  return Hash(uint32_t(x) * 0x9E3779B1U ^ Hash(uint32_t(y) + 0x632BE5ABU * (seed + 1)));
}

// Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
float Hash01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

// The second remainder handles negatives: -1 with period 4 gives 3.
static int Wrap(int i, int period) { return period > 0 ? ((i % period) + period) % period : i; }

// Slope and curvature are zero at 0 and 1, so neighbouring cells join smoothly.
static float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

static float Gradient(int ix, int iy, uint32_t seed, float dx, float dy) {
  float a = Hash01(ix, iy, seed) * 6.2831853f;
  return std::cos(a) * dx + std::sin(a) * dy;
}

float Perlin(float x, float y, uint32_t seed, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int x0 = int(fx), y0 = int(fy);
  float dx = x - fx, dy = y - fy;
  // Only the hashed corners wrap; the offsets dx and dy stay local to the cell.
  int xa = Wrap(x0, period), xb = Wrap(x0 + 1, period), ya = Wrap(y0, period), yb = Wrap(y0 + 1, period);
  float n00 = Gradient(xa, ya, seed, dx, dy), n10 = Gradient(xb, ya, seed, dx - 1, dy);
  float n01 = Gradient(xa, yb, seed, dx, dy - 1), n11 = Gradient(xb, yb, seed, dx - 1, dy - 1);
  float u = Fade(dx), v = Fade(dy);
  float top = n00 + (n10 - n00) * u, bottom = n01 + (n11 - n01) * u;
  // Unit gradients reach about 0.707 at a cell's centre, so this stretches the range to about 1.
  return (top + (bottom - top) * v) * 1.41f;
}

float Fbm(float x, float y, int octaves, uint32_t seed, int period, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Perlin(x, y, seed + 101 * o, period);
    norm += amp;
    amp *= gain;
    x *= 2;
    y *= 2;
    // Doubles along with the coordinates so each octave still tiles; 0 stays 0, meaning no tiling.
    period *= 2;
  }
  return sum / norm;
}

float Ridged(float x, float y, int octaves, uint32_t seed, int period) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Peaks where the noise crosses zero, and squaring narrows the crest.
    float n = 1 - std::fabs(Perlin(x, y, seed + 977 * o, period));
    sum += amp * n * n;
    norm += amp;
    amp *= 0.5f;
    x *= 2;
    y *= 2;
    period *= 2;
  }
  return sum / norm;
}

Cell Worley(float x, float y, uint32_t seed, int period, float jitter) {
  int cx = int(std::floor(x)), cy = int(std::floor(y));
  Cell best;
  best.f1 = best.f2 = 1e9f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      int hx = Wrap(gx, period), hy = Wrap(gy, period);
      // The position uses the unwrapped cell, so distances hold across the seam. Jitter 0.9 keeps
      // the point between 0.05 and 0.95 of its cell.
      float px = gx + 0.5f + jitter * (Hash01(hx, hy, seed) - 0.5f);
      float py = gy + 0.5f + jitter * (Hash01(hx, hy, seed + 7) - 0.5f);
      float d = std::hypot(px - x, py - y);
      if (d < best.f1) {
        // The old nearest becomes second before it is overwritten.
        best.f2 = best.f1;
        best.f1 = d;
        best.id = Hash(hx, hy, seed + 13);
        best.cx = px;
        best.cy = py;
      } else if (d < best.f2) {
        best.f2 = d;
      }
    }
  return best;
}

}  // namespace paint
