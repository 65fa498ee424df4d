// Row-by-row coverage of set-up triangles and the pixel loop over each covered span.
#include "platform/raster/span_filling.h"

namespace raster {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return q - ((a % b) != 0 && a < 0);
}

}  // namespace

void CoveredSpan(const SetupTriangle& t, int y, int& x0, int& x1) {
  int64_t lo = t.bounds.x0, hi = t.bounds.x1;
  for (const EdgeFunction& e : t.edge) {
    int64_t k = e.b * y + e.c;  // the edge function at x = 0 of this row
    if (e.a > 0) {
      int64_t first = -FloorDiv(k, e.a);  // smallest x with a * x + k >= 0
      if (first > lo) lo = first;
    } else if (e.a < 0) {
      int64_t last = FloorDiv(k, -e.a);  // largest x with a * x + k >= 0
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
  for (int y = area.y0; y < area.y1; ++y) {
    int x0, x1;
    CoveredSpan(t, y, x0, x1);
    if (x0 < area.x0) x0 = area.x0;
    if (x1 > area.x1) x1 = area.x1;
    if (x0 >= x1) continue;

    float fx = static_cast<float>(x0) - t.originX, fy = static_cast<float>(y) - t.originY;
    Fragment f;
    f.z = t.z.base + t.z.dx * fx + t.z.dy * fy;
    f.invW = t.invW.base + t.invW.dx * fx + t.invW.dy * fy;
    for (int k = 0; k < kAttributeCount; ++k) f.attr[k] = t.attr[k].base + t.attr[k].dx * fx + t.attr[k].dy * fy;
    for (int x = x0; x < x1; ++x) {
      ShadePixel(s, t.bilinear, f, x, y, targets);
      f.z += t.z.dx;
      f.invW += t.invW.dx;
      for (int k = 0; k < kAttributeCount; ++k) f.attr[k] += t.attr[k].dx;
    }
  }
}

}  // namespace raster
