// Line stepping and point placement.
#include "platform/raster/line_drawing.h"

#include <cmath>
#include <utility>

namespace raster {

namespace {

// Places lines and points on whole pixels and shades those pixels one by one, within one tile at a
// time. SetupLineFrom fixes a line's direction and pixel range, LineBounds turns that into a
// rectangle for binning, and DrawLine walks the part of the range inside a tile. Positions along
// the line are measured from its own start, not the tile's edge, so neighbouring tiles agree on
// its pixels.
int RoundToPixel(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

float Major(const ScreenVertex& v, bool xMajor) { return xMajor ? v.x : v.y; }
float Minor(const ScreenVertex& v, bool xMajor) { return xMajor ? v.y : v.x; }

// One pixel between a and b (t = 0..1 in the screen) as the single lane of a quad.
void ShadeOne(const PixelState& s, const ScreenVertex& a, const ScreenVertex& b, float t, int x, int y,
              const RenderTargets& targets) {
  RowPlanes row;  // constant along the row: only lane 0 is drawn
  row.originX = static_cast<float>(x);
  RowValues values;
  values.z = a.z + t * (b.z - a.z);
  values.invW = a.invW + t * (b.invW - a.invW);
  for (int k = 0; k < kAttributeCount; ++k) values.at[k] = a.attr[k] + t * (b.attr[k] - a.attr[k]);
  const bool filter[2] = {s.stage[0].magBilinear, s.stage[1].magBilinear};
  ShadeQuad(s, filter, row, values, x, y, I4{-1, 0, 0, 0}, targets);
}

}  // namespace

bool SetupLineFrom(const ScreenVertex& a, const ScreenVertex& b, const ScreenMapping& mapping, SetupLine& out) {
  out.xMajor = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
  out.from = a;
  out.to = b;
  // Whichever way the line was given, the pixel left out is at the larger major coordinate: x = 7
  // to x = 2 covers 2 to 6.
  if (Major(b, out.xMajor) < Major(a, out.xMajor)) std::swap(out.from, out.to);
  out.first = RoundToPixel(Major(out.from, out.xMajor));
  out.end = RoundToPixel(Major(out.to, out.xMajor));
  out.scissor = mapping.scissor;
  // Ends that round to the same pixel, such as 2.6 and 3.2, give no line, which also keeps
  // DrawLine's length above zero.
  return out.first < out.end && !out.scissor.Empty();
}

bool SetupPointFrom(const ScreenVertex& v, const ScreenMapping& mapping, SetupPoint& out) {
  out.at = v;
  out.x = RoundToPixel(v.x);
  out.y = RoundToPixel(v.y);
  const PixelRect& s = mapping.scissor;
  // Tested here because SetupPoint keeps no scissor and DrawPoint checks only the tile.
  return out.x >= s.x0 && out.x < s.x1 && out.y >= s.y0 && out.y < s.y1;
}

PixelRect LineBounds(const SetupLine& l) {
  int minorA = RoundToPixel(Minor(l.from, l.xMajor)), minorB = RoundToPixel(Minor(l.to, l.xMajor));
  // Minor ends 5.2 and 3.7 round to 5 and 4, giving [4, 6).
  int lo = minorA < minorB ? minorA : minorB, hi = (minorA < minorB ? minorB : minorA) + 1;
  PixelRect r = l.xMajor ? PixelRect{l.first, lo, l.end, hi} : PixelRect{lo, l.first, hi, l.end};
  return Intersect(r, l.scissor);
}

void DrawLine(const SetupLine& l, const PixelState& s, const RenderTargets& targets, PixelRect tile) {
  PixelRect clip = Intersect(tile, l.scissor);
  if (clip.Empty()) return;
  int lo = l.xMajor ? clip.x0 : clip.y0, hi = l.xMajor ? clip.x1 : clip.y1;
  int first = l.first > lo ? l.first : lo, end = l.end < hi ? l.end : hi;
  float m0 = Major(l.from, l.xMajor), length = Major(l.to, l.xMajor) - m0;
  float n0 = Minor(l.from, l.xMajor), n1 = Minor(l.to, l.xMajor);
  for (int i = first; i < end; ++i) {
    float t = (static_cast<float>(i) - m0) / length;
    // Rounding can put the first pixel before the endpoint: from 2.4 it is pixel 2, where t would
    // be negative.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    int minor = RoundToPixel(n0 + t * (n1 - n0));
    int x = l.xMajor ? i : minor, y = l.xMajor ? minor : i;
    // The line may enter the tile further on, so a pixel outside is skipped without ending the
    // loop.
    if (x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1) continue;
    ShadeOne(s, l.from, l.to, t, x, y, targets);
  }
}

void DrawPoint(const SetupPoint& p, const PixelState& s, const RenderTargets& targets, PixelRect tile) {
  if (p.x < tile.x0 || p.x >= tile.x1 || p.y < tile.y0 || p.y >= tile.y1) return;
  ShadeOne(s, p.at, p.at, 0.0f, p.x, p.y, targets);
}

}  // namespace raster
