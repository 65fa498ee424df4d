// Painting a creature or object from a height field: the maker gives, per point of a y-up frame,
// its coverage, height and material; this lights it (a key light from one side, a coloured
// under-light, a rim along the silhouette) from finite differences of the height.
#pragma once
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint/canvas.h"
#include "tools/artgen/paint/shapes.h"

namespace artgen {

// A soft height step for relief: 0 outside a shape of distance d, rising to 1 at `width` inside.
inline float Bump(float d, float width) { return d >= 0 ? 0 : std::min(1.0f, -d / width); }

struct Surface {
  float cover = 0;      // 0..1, the silhouette
  float height = 0;     // relief, in frame units (0.1 is a strong bump)
  paint::Rgb albedo;    // base colour
  paint::Rgb emission;  // light of its own (eyes, flames), added unlit
  float shine = 0;      // 0..1 specular strength
};

struct Lights {
  paint::Vec2 key{-0.7f, 0.6f};  // direction the key light comes from, in the frame (y up)
  paint::Rgb keyColor{0.8f, 0.85f, 1.0f};
  paint::Rgb underColor{0.25f, 0.08f, 0.03f};  // light from below
  paint::Rgb ambient{0.04f, 0.04f, 0.08f};
  paint::Rgb rimColor{0.5f, 0.55f, 0.9f};
};

// Shades f over the canvas: pixel (x, y) maps to frame point ((x - cx) / scale / squeeze,
// (cy - y) / scale); the canvas keeps its colour where the cover is 0.
template <class F>
void PaintRelief(paint::Canvas& c, float cx, float cy, float scale, float squeeze, const Lights& l, F f) {
  using paint::Rgb;
  float e = 1.0f / scale;  // one pixel in frame units
  float kl = std::sqrt(l.key.x * l.key.x + l.key.y * l.key.y + 0.5f);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      paint::Vec2 p{(x + 0.5f - cx) / (scale * squeeze), (cy - y - 0.5f) / scale};
      Surface s = f(p);
      if (s.cover <= 0) continue;
      float hx = (f(paint::Vec2{p.x + e, p.y}).height - f(paint::Vec2{p.x - e, p.y}).height) / (2 * e);
      float hy = (f(paint::Vec2{p.x, p.y + e}).height - f(paint::Vec2{p.x, p.y - e}).height) / (2 * e);
      float nl = std::sqrt(hx * hx + hy * hy + 1);
      float nx = -hx / nl, ny = -hy / nl, nz = 1 / nl;
      float key = std::max(0.0f, (nx * l.key.x + ny * l.key.y + nz * 0.7f) / kl);
      float under = std::max(0.0f, -ny * 0.8f + nz * 0.2f);
      float rim = std::pow(1 - nz, 2.0f);
      float glint = std::pow(key, 24.0f) * s.shine;
      Rgb lit = s.albedo * (l.keyColor * key + l.underColor * under + l.ambient) * 1.0f;
      lit += l.rimColor * (0.6f * rim * std::max(0.0f, nx * l.key.x + ny * l.key.y + 0.3f));
      lit += l.keyColor * glint + s.emission;
      Rgb& out = c.at(x, y);
      out = out * (1 - s.cover) + lit * s.cover;
    }
}

}  // namespace artgen
