// Primitive assembly: the vertex stage over a draw's vertices, then lists, strips and fans,
// indexed or not, through clipping into set-up and the batch's tiles.
#include "platform/raster/draw_pipeline.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/clipping.h"

namespace raster {

// Primitives of a draw of count vertex numbers.
DWORD DrawPipeline::PrimitiveCount(D3DPRIMITIVETYPE type, DWORD count) {
  // Leftover vertices are dropped: 7 vertices of a triangle list make 2 triangles. Strips and fans
  // test the count before subtracting, because 1 - 2 in a DWORD would wrap to over four billion
  // primitives.
  switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count / 2;
    case D3DPT_LINESTRIP: return count > 1 ? count - 1 : 0;
    case D3DPT_TRIANGLELIST: return count / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count > 2 ? count - 2 : 0;
  }
  return 0;
}

// The result only points into the set, the draw and the processed arrays, so these must outlive
// it, and the arrays must already have room for the draw's vertices and not be resized meanwhile.
DrawPipeline::DrawGeometry DrawPipeline::Resolve(const DrawSet& set, const PendingDraw& d, const uint8_t* vertices,
                                                 const WORD* indices, ProcessedVertices& processed) const {
  DrawGeometry g;
  g.draw = &d;
  g.vertices = vertices;
  g.indices = d.indexCount ? indices : nullptr;
  g.stage = &set.stages[d.vertexStage];
  g.view = &set.views[d.view];
  g.options.cullMode = d.cullMode;
  g.options.pixels = d.pixels;
  g.clip = processed.clip.data();
  g.screen = processed.screen.data();
  g.outcodes = processed.outcodes.data();
  return g;
}

// Writes only the entries of its own range, so separate ranges do not touch each other's results.
// A vertex with a nonzero outcode gets no screen position; the Add methods therefore test outcodes
// before they read g.screen.
void DrawPipeline::ProcessVertexRange(const DrawGeometry& g, DWORD first, DWORD count) const {
  ProcessVertices(*g.stage, g.vertices + static_cast<size_t>(first) * g.stage->stride, count, g.clip + first);
  for (DWORD i = first; i < first + count; ++i) {
    g.outcodes[i] = Outcode(g.view->volume, g.clip[i]);
    if (g.outcodes[i] == 0) g.screen[i] = ToScreen(g.view->mapping, g.clip[i]);
  }
}

// first and end count primitives, not vertices, and the vertices these use must have been
// processed before. A primitive with a vertex number outside the draw is skipped and the rest go
// on.
void DrawPipeline::AssemblePrimitives(const DrawGeometry& g, DWORD first, DWORD end, PrimitiveBatch& batch) const {
  auto at = [&](DWORD i) -> uint32_t { return g.indices ? g.indices[i] : i; };
  DWORD n = g.draw->vertexCount;
  // Points and lines pass 0 for the corners they lack, which holds whenever their real vertex
  // numbers do.
  auto valid = [n](uint32_t a, uint32_t b, uint32_t c) { return a < n && b < n && c < n; };
  // An even-numbered triangle and the next may make a parallelogram, drawn as one shape; pairs
  // are counted from the draw's start (chunks start at even numbers), whatever the threads.
  auto pairs = [&](DWORD i) { return (i & 1) == 0 && i + 1 < end; };
  for (DWORD i = first; i < end; ++i) {
    switch (g.draw->type) {
      case D3DPT_POINTLIST:
        if (valid(at(i), 0, 0)) AddPoint(g, at(i), batch);
        break;
      case D3DPT_LINELIST:
        if (valid(at(2 * i), at(2 * i + 1), 0)) AddLine(g, at(2 * i), at(2 * i + 1), batch);
        break;
      case D3DPT_LINESTRIP:
        if (valid(at(i), at(i + 1), 0)) AddLine(g, at(i), at(i + 1), batch);
        break;
      case D3DPT_TRIANGLELIST: {
        uint32_t a = at(3 * i), b = at(3 * i + 1), c = at(3 * i + 2);
        if (pairs(i) && valid(a, b, c)) {
          // The next triangle, turned to start at c: c b d when it shares the side b c.
          uint32_t p = at(3 * i + 3), q = at(3 * i + 4), r = at(3 * i + 5);
          // Tries the next triangle's three rotations for the side b c run backwards, as two
          // triangles of the same winding share it. For 0 1 2 and 2 1 3, p is c and q is b, so d
          // is 3. Without a match d becomes n, which the test below rejects along with a bad
          // index.
          uint32_t d = p == c && q == b ? r : (q == c && r == b ? p : (r == c && p == b ? q : n));
          if (d < n && AddParallelogram(g, a, b, c, d, batch)) {
            // The shape covers the next triangle too, so the loop must step over it.
            ++i;
            break;
          }
        }
        if (valid(a, b, c)) AddTriangle(g, a, b, c, batch);
        break;
      }
      case D3DPT_TRIANGLESTRIP: {
        uint32_t a = at(i), b = at(i + 1), c = at(i + 2);
        if (pairs(i) && valid(a, b, c) && at(i + 3) < n && AddParallelogram(g, a, b, c, at(i + 3), batch)) {
          ++i;
          break;
        }
        if (i & 1) std::swap(a, b);  // every second one is listed the other way round
        if (valid(a, b, c)) AddTriangle(g, a, b, c, batch);
        break;
      }
      case D3DPT_TRIANGLEFAN:
        if (valid(at(0), at(i + 1), at(i + 2))) AddTriangle(g, at(0), at(i + 1), at(i + 2), batch);
        break;
    }
  }
}

namespace {

// Four attributes from first on (kRed .. kAlpha, or the specular colour and fog).
F4 FourAttributes(const ClipVertex& v, int first) {
  F4 four;
  std::memcpy(&four, v.attr + first, sizeof four);
  return four;
}

bool SameDiffuse(const ClipVertex& p, const ClipVertex& q) {
  return All(FourAttributes(p, kRed) == FourAttributes(q, kRed));
}

// The load also brings in fog as its fourth lane; the mask 7 keeps only the three colour lanes.
bool BlackSpecular(const ClipVertex& p) {
  static_assert(kSpecBlue == kSpecRed + 2 && kFog == kSpecRed + 3);
  return (LaneBits(FourAttributes(p, kSpecRed) == F4{}) & 7) == 7;
}

}  // namespace

void DrawPipeline::AddTriangle(const DrawGeometry& g, uint32_t a, uint32_t b, uint32_t c, PrimitiveBatch& batch) const {
  uint8_t oa = g.outcodes[a], ob = g.outcodes[b], oc = g.outcodes[c];
  // A bit common to all three corners puts the triangle wholly outside one boundary. Corners on
  // different outer sides share no bit and go on to clipping, since the triangle may still cross
  // the view.
  if (oa & ob & oc & 0x7F) return;
  const float* flat = g.draw->flat ? g.clip[a].attr : nullptr;
  const ScreenMapping& mapping = g.view->mapping;
  bool constantDiffuse = flat || (SameDiffuse(g.clip[a], g.clip[b]) && SameDiffuse(g.clip[a], g.clip[c]));
  bool noSpecular = BlackSpecular(g.clip[a]) && (flat || (BlackSpecular(g.clip[b]) && BlackSpecular(g.clip[c])));
  // Each NewTriangle is paired with one commit or drop. The colour flags come from the unclipped
  // corners, so the pieces of a clipped triangle share them.
  auto setUp = [&](const ScreenVertex& p, const ScreenVertex& q, const ScreenVertex& r) {
    SetupTriangle& t = batch.NewTriangle();
    t.pixels = g.draw->pixels;
    t.constantDiffuse = constantDiffuse;
    t.blackSpecular = noSpecular;
    if (constantDiffuse) t.diffuse = PackColor(g.clip[a].attr);
    if (SetupTriangleFrom(p, q, r, flat, mapping, g.options, t))
      batch.CommitTriangle();
    else
      batch.DropTriangle();
  };
  if ((oa | ob | oc) == 0) {
    setUp(g.screen[a], g.screen[b], g.screen[c]);
    return;
  }
  // Cutting a convex polygon by a plane adds at most one corner, so 9 entries hold a triangle
  // after six cuts.
  ClipVertex polygon[9];
  int n = ClipTriangle(g.view->volume, g.clip[a], g.clip[b], g.clip[c], polygon);
  ScreenVertex s[9];
  for (int i = 0; i < n; ++i) {
    // Written as a negation so that a NaN w is refused as well. It returns before a piece has been
    // set up, so no partial triangle is left in the batch.
    if (!(polygon[i].w > 0)) return;
    s[i] = ToScreen(mapping, polygon[i]);
  }
  // Fans out from corner 0: 5 corners give 0 1 2, 0 2 3 and 0 3 4, and fewer than 3 give nothing.
  for (int i = 1; i + 1 < n; ++i) setUp(s[0], s[i], s[i + 1]);
}

// False means nothing was added and the caller must try the triangles singly. True means both are
// dealt with, even when the set-up turned the shape down, so they must not be added again.
bool DrawPipeline::AddParallelogram(const DrawGeometry& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                    PrimitiveBatch& batch) const {
  // Flat shading is refused because each triangle takes its colour from its own first corner, and
  // the two may differ. All four corners need outcode 0 to have screen positions.
  if (g.draw->flat || (g.outcodes[a] | g.outcodes[b] | g.outcodes[c] | g.outcodes[d]) != 0) return false;
  const ScreenVertex *sa = &g.screen[a], *sb = &g.screen[b], *sc = &g.screen[c], *sd = &g.screen[d];
  if (!FormsParallelogram(*sa, *sb, *sc, *sd, g.options)) return false;
  const ClipVertex *ca = &g.clip[a], *cb = &g.clip[b], *cc = &g.clip[c], *cd = &g.clip[d];
  SetupTriangle& t = batch.NewTriangle();
  t.pixels = g.draw->pixels;
  t.constantDiffuse = SameDiffuse(*ca, *cb) && SameDiffuse(*ca, *cc) && SameDiffuse(*ca, *cd);
  t.blackSpecular = BlackSpecular(*ca) && BlackSpecular(*cb) && BlackSpecular(*cc) && BlackSpecular(*cd);
  if (t.constantDiffuse) t.diffuse = PackColor(ca->attr);
  if (SetupParallelogramFrom(*sa, *sb, *sc, *sd, g.view->mapping, g.options, t))
    batch.CommitTriangle();
  else
    batch.DropTriangle();
  return true;
}

void DrawPipeline::AddLine(const DrawGeometry& g, uint32_t a, uint32_t b, PrimitiveBatch& batch) const {
  // Copies, so that clipping the ends leaves the vertices shared with other primitives unchanged.
  ClipVertex p = g.clip[a], q = g.clip[b];
  if (g.outcodes[a] | g.outcodes[b]) {
    if (!ClipSegment(g.view->volume, p, q) || !(p.w > 0) || !(q.w > 0)) return;
  }
  SetupLine line;
  line.pixels = g.draw->pixels;
  if (SetupLineFrom(ToScreen(g.view->mapping, p), ToScreen(g.view->mapping, q), g.view->mapping, line))
    batch.AddLine(line);
}

void DrawPipeline::AddPoint(const DrawGeometry& g, uint32_t a, PrimitiveBatch& batch) const {
  // A point is not clipped: it disappears as soon as its vertex has an outcode bit set.
  if (g.outcodes[a]) return;
  SetupPoint point;
  point.pixels = g.draw->pixels;
  if (SetupPointFrom(g.screen[a], g.view->mapping, point)) batch.AddPoint(point);
}

}  // namespace raster
