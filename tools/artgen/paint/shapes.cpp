// The distance functions that need more than a line.
#include "tools/artgen/paint/shapes.h"

namespace paint {

// Squared distances to the three edges are compared so that only one root is taken. The point is
// inside when it lies on the inner side of all three edges; s flips that test with the winding, so
// the corners may come in either order.
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  auto edge = [](Vec2 v, Vec2 e) {
    float h = std::clamp(Dot(v, e) / Dot(e, e), 0.0f, 1.0f);
    return v - e * h;
  };
  Vec2 pq0 = edge(v0, e0), pq1 = edge(v1, e1), pq2 = edge(v2, e2);
  float s = (e0.x * e2.y - e0.y * e2.x) > 0 ? 1.0f : -1.0f;
  float d = std::min({Dot(pq0, pq0), Dot(pq1, pq1), Dot(pq2, pq2)});
  float w0 = s * (v0.x * e0.y - v0.y * e0.x), w1 = s * (v1.x * e1.y - v1.y * e1.x),
        w2 = s * (v2.x * e2.y - v2.y * e2.x);
  float inside = std::min({w0, w1, w2});
  return (inside > 0 ? -1.0f : 1.0f) * std::sqrt(d);
}

float Star(Vec2 p, Vec2 c, int n, float ro, float ri, float a0) {
  Vec2 q = p - c;
  float a = std::atan2(q.y, q.x) - a0;
  float sector = 6.2831853f / n;
  // Folds the angle into half a sector, so one tip-to-valley edge stands for the whole outline.
  // With n = 5, 50 degrees mirrors to 22.
  a = std::fmod(a, sector);
  if (a < 0) a += sector;
  if (a > sector / 2) a = sector - a;
  float r = Length(q);
  Vec2 local{r * std::cos(a), r * std::sin(a)};
  Vec2 tip{ro, 0}, valley{ri * std::cos(sector / 2), ri * std::sin(sector / 2)};
  Vec2 e = valley - tip, v = local - tip;
  float h = std::clamp(Dot(v, e) / Dot(e, e), 0.0f, 1.0f);
  float d = Length(v - e * h);
  float side = e.x * v.y - e.y * v.x;  // > 0 on the centre's side of the edge
  return side > 0 ? -d : d;
}

}  // namespace paint
