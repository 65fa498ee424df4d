// Screen mapping and triangle set-up: fixed-point edges, bounds and attribute planes.
#include "platform/raster/triangle_setup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace raster {

ScreenMapping MakeScreenMapping(const D3DVIEWPORT2& vp, int targetWidth, int targetHeight) {
  ScreenMapping m;
  float w = static_cast<float>(vp.dwWidth), h = static_cast<float>(vp.dwHeight);
  m.scaleX = w / vp.dvClipWidth;
  m.offsetX = static_cast<float>(vp.dwX) - vp.dvClipX * m.scaleX;
  m.scaleY = -h / vp.dvClipHeight;
  m.offsetY = static_cast<float>(vp.dwY) + vp.dvClipY * h / vp.dvClipHeight;
  m.minZ = vp.dvMinZ;
  m.scaleZ = vp.dvMaxZ - vp.dvMinZ;
  PixelRect viewport{static_cast<int>(vp.dwX), static_cast<int>(vp.dwY), static_cast<int>(vp.dwX + vp.dwWidth),
                     static_cast<int>(vp.dwY + vp.dwHeight)};
  m.scissor = Intersect(viewport, PixelRect{0, 0, targetWidth, targetHeight});
  return m;
}

ScreenVertex ToScreen(const ScreenMapping& m, const ClipVertex& v) {
  ScreenVertex s;
  float iw = 1.0f / v.w;
  s.x = m.offsetX + v.x * iw * m.scaleX;
  s.y = m.offsetY + v.y * iw * m.scaleY;
  s.z = m.minZ + v.z * iw * m.scaleZ;
  s.invW = iw;
  for (int i = 0; i < kAttributeCount; ++i) s.attr[i] = v.attr[i] * iw;
  return s;
}

namespace {

int64_t ToFixed(float v) {
  constexpr float kLimit = 1 << 22;  // pixels; the guard band keeps positions far inside this
  v = v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
  double scaled = static_cast<double>(v) * (1 << kSubpixelBits);
  return static_cast<int64_t>(scaled + (scaled >= 0 ? 0.5 : -0.5));
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return q - ((a % b) != 0 && a < 0);
}

// invArea: 1 / (ex1 * ey2 - ex2 * ey1), the edges from vertex 0 to vertices 1 and 2.
Plane MakePlane(double p0, double p1, double p2, double ex1, double ey1, double ex2, double ey2, double invArea) {
  Plane p;
  p.base = static_cast<float>(p0);
  p.dx = static_cast<float>(((p1 - p0) * ey2 - (p2 - p0) * ey1) * invArea);
  p.dy = static_cast<float>(((p2 - p0) * ex1 - (p1 - p0) * ex2) * invArea);
  return p;
}

// Whether the texture is minified at the first vertex (more than one texel a pixel).
bool Minified(const SetupTriangle& t, int u, int v, const TextureCopy& texture) {
  float iw = t.invW.base;
  if (iw <= 0) return false;
  float pu = t.attr[u].base, pv = t.attr[v].base;
  float dudx = (t.attr[u].dx * iw - pu * t.invW.dx) / (iw * iw);
  float dudy = (t.attr[u].dy * iw - pu * t.invW.dy) / (iw * iw);
  float dvdx = (t.attr[v].dx * iw - pv * t.invW.dx) / (iw * iw);
  float dvdy = (t.attr[v].dy * iw - pv * t.invW.dy) / (iw * iw);
  float texels = std::fabs(dudx * dvdy - dudy * dvdx) * static_cast<float>(texture.width) * static_cast<float>(texture.height);
  return texels > 1.0f;
}

}  // namespace

bool SetupTriangleFrom(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const float* flatColors,
                       const ScreenMapping& mapping, const CullAndShade& options, SetupTriangle& out) {
  const ScreenVertex* v[3] = {&v0, &v1, &v2};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) X[i] = ToFixed(v[i]->x), Y[i] = ToFixed(v[i]->y);
  int64_t area2 = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area2 == 0) return false;
  bool clockwise = area2 > 0;  // y grows downwards
  if (options.cullMode == D3DCULL_CW && clockwise) return false;
  if (options.cullMode == D3DCULL_CCW && !clockwise) return false;
  if (clockwise) {  // one winding from here on: inside is where every edge function is positive
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
  }

  constexpr int64_t kOne = 1 << kSubpixelBits;
  for (int e = 0; e < 3; ++e) {
    int a = e, b = (e + 1) % 3;
    EdgeFunction& f = out.edge[e];
    f.a = kOne * (Y[b] - Y[a]);
    f.b = -kOne * (X[b] - X[a]);
    f.c = -X[a] * (Y[b] - Y[a]) + Y[a] * (X[b] - X[a]);
    bool topLeft = f.a > 0 || (f.a == 0 && f.b > 0);
    if (!topLeft) f.c -= 1;  // pixels exactly on a right or bottom edge belong to the neighbour
    f.invA = f.a != 0 ? 1.0 / static_cast<double>(f.a) : 0.0;
  }

  int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  PixelRect bounds{static_cast<int>(-FloorDiv(-minX, kOne)), static_cast<int>(-FloorDiv(-minY, kOne)),
                   static_cast<int>(FloorDiv(maxX, kOne) + 1), static_cast<int>(FloorDiv(maxY, kOne) + 1)};
  // An upright edge admits the same columns on every row and a level one whole rows: each is
  // folded into the bounds once and left as an edge every pixel passes (a = b = c = 0), so that
  // rows of screen-aligned quads test one edge, not three.
  for (EdgeFunction& f : out.edge) {
    if (f.b == 0 && f.a > 0) bounds.x0 = static_cast<int>(std::max<int64_t>(bounds.x0, -FloorDiv(f.c, f.a)));
    else if (f.b == 0 && f.a < 0) bounds.x1 = static_cast<int>(std::min<int64_t>(bounds.x1, FloorDiv(f.c, -f.a) + 1));
    else if (f.a == 0 && f.b > 0) bounds.y0 = static_cast<int>(std::max<int64_t>(bounds.y0, -FloorDiv(f.c, f.b)));
    else if (f.a == 0 && f.b < 0) bounds.y1 = static_cast<int>(std::min<int64_t>(bounds.y1, FloorDiv(f.c, -f.b) + 1));
    else continue;
    f = EdgeFunction{};
  }
  out.bounds = Intersect(bounds, mapping.scissor);
  if (out.bounds.Empty()) return false;

  // Planes from the snapped positions, so coverage and interpolation agree.
  double fx[3], fy[3];
  for (int i = 0; i < 3; ++i) fx[i] = static_cast<double>(X[i]) / kOne, fy[i] = static_cast<double>(Y[i]) / kOne;
  double ex1 = fx[1] - fx[0], ey1 = fy[1] - fy[0], ex2 = fx[2] - fx[0], ey2 = fy[2] - fy[0];
  double invArea = 1.0 / (ex1 * ey2 - ex2 * ey1);
  out.originX = static_cast<float>(fx[0]);
  out.originY = static_cast<float>(fy[0]);
  out.z = MakePlane(v[0]->z, v[1]->z, v[2]->z, ex1, ey1, ex2, ey2, invArea);
  out.invW = MakePlane(v[0]->invW, v[1]->invW, v[2]->invW, ex1, ey1, ex2, ey2, invArea);
  for (int i = 0; i < options.pixels->attributeCount; ++i) {
    int k = options.pixels->attributes[i];
    double p[3];
    for (int i = 0; i < 3; ++i) {
      p[i] = v[i]->attr[k];
      if (flatColors && k <= kSpecBlue) p[i] = static_cast<double>(flatColors[k]) * v[i]->invW;
    }
    out.attr[k] = MakePlane(p[0], p[1], p[2], ex1, ey1, ex2, ey2, invArea);
  }

  {
    for (int s = 0; s < options.pixels->stageCount; ++s) {
      const StageState& st = options.pixels->stage[s];
      if (!st.texture) continue;
      out.bilinear[s] = st.magBilinear;
      if (st.magBilinear != st.minBilinear && Minified(out, kU0 + 2 * st.texCoord, kV0 + 2 * st.texCoord, *st.texture))
        out.bilinear[s] = st.minBilinear;
    }
  }
  return true;
}

}  // namespace raster
