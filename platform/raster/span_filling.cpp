// Row-by-row coverage of set-up triangles and the pixel loop over each covered span.
#include "platform/raster/span_filling.h"

#include <cmath>

namespace raster {

void CoveredSpan(const SetupTriangle& t, int y, int& x0, int& x1) {
  int64_t lo = t.bounds.x0, hi = t.bounds.x1;
  for (const EdgeFunction& e : t.edge) {
    int64_t k = e.b * y + e.c;  // the edge function at x = 0 of this row
    if (e.a > 0) {
      // The smallest x with a * x + k >= 0: estimated in floating point, settled in integers.
      int64_t first = static_cast<int64_t>(std::ceil(static_cast<double>(-k) * e.invA));
      while (e.a * first + k < 0) ++first;
      while (e.a * (first - 1) + k >= 0) --first;
      if (first > lo) lo = first;
    } else if (e.a < 0) {
      int64_t last = static_cast<int64_t>(std::floor(static_cast<double>(-k) * e.invA));
      while (e.a * last + k < 0) --last;
      while (e.a * (last + 1) + k >= 0) ++last;
      if (last + 1 < hi) hi = last + 1;
    } else if (k < 0) {
      hi = lo;
    }
  }
  x0 = static_cast<int>(lo);
  x1 = static_cast<int>(hi < lo ? lo : hi);
}

void FillTriangle(const SetupTriangle& t, const PixelState& s, const RenderTargets& targets, PixelRect tile) {
  PixelRect area = Intersect(t.bounds, tile);
  if (area.Empty()) return;
  const I4 lanes{0, 1, 2, 3};
  for (int y = area.y0; y < area.y1; ++y) {
    int x0, x1;
    CoveredSpan(t, y, x0, x1);
    if (x0 < area.x0) x0 = area.x0;
    if (x1 > area.x1) x1 = area.x1;
    if (x0 >= x1) continue;

    // The planes at pixels x0 .. x0 + 3, then four pixels a step.
    F4 fx = static_cast<float>(x0) - t.originX + kLaneOffsets;
    float fy = static_cast<float>(y) - t.originY;
    Quad q;
    F4 step[kAttributeCount];
    q.z = t.z.base + t.z.dx * fx + t.z.dy * fy;
    q.invW = t.invW.base + t.invW.dx * fx + t.invW.dy * fy;
    for (int i = 0; i < s.attributeCount; ++i) {
      const Plane& p = t.attr[s.attributes[i]];
      q.attr[s.attributes[i]] = p.base + p.dx * fx + p.dy * fy;
      step[i] = Splat(4.0f * p.dx);
    }
    F4 stepZ = Splat(4.0f * t.z.dx), stepInvW = Splat(4.0f * t.invW.dx);
    for (int x = x0; x < x1; x += 4) {
      I4 mask = (x + lanes) < x1;
      ShadeQuad(s, t.bilinear, q, x, y, mask, targets);
      q.z += stepZ;
      q.invW += stepInvW;
      for (int i = 0; i < s.attributeCount; ++i) q.attr[s.attributes[i]] += step[i];
    }
  }
}

}  // namespace raster
