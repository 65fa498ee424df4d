// Row-by-row coverage of set-up triangles and the pixel loop over each covered span.
#include "platform/raster/span_filling.h"

#include <cmath>
#include <cstddef>
#include <new>

#include "platform/raster/primitive_batch.h"

namespace raster {

namespace {

// Ceiling and floor of a value well inside the 64-bit range, inline (without SSE4.1 std::ceil
// and std::floor are library calls, and this runs for every edge of every row).
int64_t CeilToInt(double v) {
  auto t = static_cast<int64_t>(v);
  return t + (static_cast<double>(t) < v);
}
int64_t FloorToInt(double v) {
  auto t = static_cast<int64_t>(v);
  return t - (static_cast<double>(t) > v);
}

// Narrows [lo, hi) of row y to the pixels inside the edges.
inline void NarrowToEdges(const EdgeFunction* const* edges, int count, int y, int64_t& lo, int64_t& hi) {
  for (int i = 0; i < count; ++i) {  // each with a != 0: the others are in the bounds
    const EdgeFunction& e = *edges[i];
    int64_t k = e.b * y + e.c;  // the edge function at x = 0 of this row
    if (e.a > 0) {
      // The smallest x with a * x + k >= 0: estimated in floating point, settled in integers.
      int64_t first = CeilToInt(static_cast<double>(-k) * e.invA);
      while (e.a * first + k < 0) ++first;
      while (e.a * (first - 1) + k >= 0) --first;
      if (first > lo) lo = first;
    } else {
      int64_t last = FloorToInt(static_cast<double>(-k) * e.invA);
      while (e.a * last + k < 0) --last;
      while (e.a * (last + 1) + k >= 0) ++last;
      if (last + 1 < hi) hi = last + 1;
    }
  }
}

// The edges of t that cross area, into edges; -1 when area lies wholly outside one of them. An
// edge function is linear, so its least and greatest values over the area are at its corners:
// most tiles of a large shape lie wholly inside all its edges and test none on their rows.
int EdgesCrossing(const SetupTriangle& t, PixelRect area, const EdgeFunction** edges) {
  int count = 0;
  for (int i = 0; i < t.edgeCount; ++i) {
    const EdgeFunction& e = t.edge[i];
    int64_t x = e.a > 0 ? area.x0 : area.x1 - 1;  // the corner where the edge function is least
    int64_t y = e.b > 0 ? area.y0 : area.y1 - 1;
    if (e.a * x + e.b * y + e.c >= 0) continue;
    x = e.a > 0 ? area.x1 - 1 : area.x0;  // and greatest
    y = e.b > 0 ? area.y1 - 1 : area.y0;
    if (e.a * x + e.b * y + e.c < 0) return -1;
    edges[count++] = &e;
  }
  return count;
}

}  // namespace

void FillTriangle(const SetupTriangle& t, const PixelState& s, const RenderTargets& targets, PixelRect tile) {
  PixelRect area = Intersect(t.bounds, tile);
  if (area.Empty()) return;
  const EdgeFunction* edges[4];
  int edgeCount = EdgesCrossing(t, area, edges);
  if (edgeCount < 0) return;
  RowPlanes row;
  row.originX = t.originX;
  row.zdx = t.z.dx;
  row.invWdx = t.invW.dx;
  row.constantDiffuse = t.constantDiffuse;
  row.blackSpecular = t.blackSpecular;
  row.diffuse = t.diffuse;
  for (int i = 0; i < t.planeCount; ++i) row.dx[t.planeAttribute[i]] = t.planes[i].dx;
  row.ownedX1 = tile.x1;
  // The spans go to the pixel stage together (a tile's rows at a time), which works out what
  // they share once; each span holds only what is the row's own, written straight into it.
  // (Raw storage: an array of RowSpan would clear all of it for every triangle.)
  constexpr int kRows = kTileHeight;
  alignas(RowSpan) std::byte storage[kRows * sizeof(RowSpan)];
  RowSpan* spans = reinterpret_cast<RowSpan*>(storage);
  int count = 0;
  for (int y = area.y0; y < area.y1; ++y) {
    int64_t x0 = area.x0, x1 = area.x1;
    NarrowToEdges(edges, edgeCount, y, x0, x1);
    if (x0 >= x1) continue;

    RowSpan& span = *new (&spans[count++]) RowSpan;
    float fy = static_cast<float>(y) - t.originY;
    span.values.z = t.z.base + t.z.dy * fy;
    span.values.invW = t.invW.base + t.invW.dy * fy;
    for (int i = 0; i < t.planeCount; ++i)  // (the others stay 0)
      span.values.at[t.planeAttribute[i]] = t.planes[i].base + t.planes[i].dy * fy;
    span.x0 = static_cast<int>(x0);
    span.x1 = static_cast<int>(x1);
    span.y = y;
    if (count == kRows) ShadeSpans(s, t.bilinear, row, spans, count, targets), count = 0;
  }
  ShadeSpans(s, t.bilinear, row, spans, count, targets);
}

}  // namespace raster
