// Signed-distance shapes for emblems, masks and silhouettes: negative inside, positive outside,
// in the caller's units. Coverage turns a distance into an antialiased 0..1 fill; the Soft* helpers
// give glows. Combine shapes with Union / Subtract / SmoothUnion.
#pragma once
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint/canvas.h"

namespace paint {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend Vec2 operator*(float k, Vec2 a) { return {a.x * k, a.y * k}; }
};
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Rotated by angle a (radians, counter-clockwise in a y-up frame).
inline Vec2 Rotate(Vec2 p, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline float Circle(Vec2 p, Vec2 c, float r) { return Length(p - c) - r; }
// Ellipse with radii (rx, ry): an approximate but smooth distance, exact on the axes.
inline float Ellipse(Vec2 p, Vec2 c, float rx, float ry) {
  Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  float k = Length(q);
  return (k - 1) * std::min(rx, ry);
}
// Box centred at c with half sizes (hx, hy) and corner radius r.
inline float Box(Vec2 p, Vec2 c, float hx, float hy, float r = 0) {
  float dx = std::fabs(p.x - c.x) - hx + r, dy = std::fabs(p.y - c.y) - hy + r;
  float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
  return outside + std::min(std::max(dx, dy), 0.0f) - r;
}
// Capsule around the segment a-b with radius r.
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return Length(pa - ba * h) - r;
}
// Capsule whose radius runs from ra at a to rb at b.
inline float Taper(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return Length(pa - ba * h) - (ra + (rb - ra) * h);
}
// Filled triangle a, b, c.
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// Regular star with n points, outer radius ro, inner radius ri, first point at angle a0.
float Star(Vec2 p, Vec2 c, int n, float ro, float ri, float a0 = 1.5707963f);
// Ring of radius r and half thickness w.
inline float Ring(Vec2 p, Vec2 c, float r, float w) { return std::fabs(Length(p - c) - r) - w; }

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float SmoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return Mix(b, a, h) - k * h * (1 - h);
}

// 1 inside, 0 outside, a linear ramp of width aa across the edge.
inline float Coverage(float d, float aa) { return Clamp01(0.5f - d / aa); }
// A glow that falls from 1 at the edge to 0 at distance `reach` outside (1 inside).
inline float SoftGlow(float d, float reach) {
  if (d <= 0) return 1;
  float t = std::max(0.0f, 1 - d / reach);
  return t * t;
}

// Rasterises a shape drawn in a y-up frame into a w x h coverage mask: the frame's origin sits at
// pixel (cx, cy), one unit is `scale` pixels tall and `scale * squeeze` pixels wide (squeeze < 1
// narrows shapes for pictures stretched on screen). Edges are antialiased over one pixel.
template <class F>
Mask ShapeMask(int w, int h, float cx, float cy, float scale, float squeeze, F sdf) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Vec2 p{(x + 0.5f - cx) / (scale * squeeze), (cy - y - 0.5f) / scale};
      m.at(x, y) = Coverage(sdf(p) * scale, 1.0f);
    }
  return m;
}

}  // namespace paint
