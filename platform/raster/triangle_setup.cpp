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

namespace {

int32_t ToFixed(float v) {
  constexpr float kLimit = 1 << 22;  // pixels; the guard band keeps positions far inside this
  v = v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
  double scaled = static_cast<double>(v) * (1 << kSubpixelBits);
  return static_cast<int32_t>(scaled + (scaled >= 0 ? 0.5 : -0.5));  // |scaled| <= 2^30
}

}  // namespace

ScreenVertex ToScreen(const ScreenMapping& m, const ClipVertex& v) {
  ScreenVertex s;
  float iw = 1.0f / v.w;
  s.x = m.offsetX + v.x * iw * m.scaleX;
  s.y = m.offsetY + v.y * iw * m.scaleY;
  s.z = m.minZ + v.z * iw * m.scaleZ;
  s.invW = iw;
  for (int i = 0; i < kAttributeCount; ++i) s.attr[i] = v.attr[i] * iw;
  s.fixedX = ToFixed(s.x);
  s.fixedY = ToFixed(s.y);
  return s;
}

namespace {

// a / 2^kSubpixelBits rounded down (an arithmetic shift floors negative values too).
int64_t FloorToPixel(int64_t a) { return a >> kSubpixelBits; }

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
  const Plane none, *planeU = t.PlaneOf(u), *planeV = t.PlaneOf(v);
  const Plane& pu = planeU ? *planeU : none;
  const Plane& pv = planeV ? *planeV : none;
  float dudx = (pu.dx * iw - pu.base * t.invW.dx) / (iw * iw);
  float dudy = (pu.dy * iw - pu.base * t.invW.dy) / (iw * iw);
  float dvdx = (pv.dx * iw - pv.base * t.invW.dx) / (iw * iw);
  float dvdy = (pv.dy * iw - pv.base * t.invW.dy) / (iw * iw);
  float texels =
      std::fabs(dudx * dvdy - dudy * dvdx) * static_cast<float>(texture.width) * static_cast<float>(texture.height);
  return texels > 1.0f;
}

}  // namespace

namespace {

// Sets up the convex shape of n (3 or 4) corners, listed in order around it, with the planes of
// corners 0, 1 and n - 1. The coverage is that of the edge functions of its sides alone.
bool SetupShape(const ScreenVertex* const* corners, int n, const float* flatColors, const ScreenMapping& mapping,
                const CullAndShade& options, SetupTriangle& out) {
  const ScreenVertex* v[4];
  int64_t X[4], Y[4];
  for (int i = 0; i < n; ++i) v[i] = corners[i], X[i] = v[i]->fixedX, Y[i] = v[i]->fixedY;
  int last = n - 1;
  int64_t area2 = (X[1] - X[0]) * (Y[last] - Y[0]) - (X[last] - X[0]) * (Y[1] - Y[0]);
  if (area2 == 0) return false;
  bool clockwise = area2 > 0;  // y grows downwards
  if (options.cullMode == D3DCULL_CW && clockwise) return false;
  if (options.cullMode == D3DCULL_CCW && !clockwise) return false;
  if (clockwise) {  // one winding from here on: inside is where every edge function is positive
    for (int i = 1, j = last; i < j; ++i, --j) {
      std::swap(v[i], v[j]);
      std::swap(X[i], X[j]);
      std::swap(Y[i], Y[j]);
    }
  }

  constexpr int64_t kOne = 1 << kSubpixelBits;
  int64_t minX = X[0], maxX = X[0], minY = Y[0], maxY = Y[0];
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, X[i]), maxX = std::max(maxX, X[i]);
    minY = std::min(minY, Y[i]), maxY = std::max(maxY, Y[i]);
  }
  PixelRect bounds{static_cast<int>(-FloorToPixel(-minX)), static_cast<int>(-FloorToPixel(-minY)),
                   static_cast<int>(FloorToPixel(maxX) + 1), static_cast<int>(FloorToPixel(maxY) + 1)};
  // An upright edge admits the same columns on every row and a level one whole rows: each is
  // folded into the bounds once instead of being tested on every row. Whichever side such an
  // edge bounds, with the top-left rule its limit is the first pixel at or after its position:
  // a left or top edge keeps the pixels from there on, a right or bottom edge those before.
  auto firstPixelFrom = [](int64_t fixed) { return static_cast<int>((fixed + kOne - 1) >> kSubpixelBits); };
  out.edgeCount = 0;
  for (int e = 0; e < n; ++e) {
    int a = e, b = e + 1 < n ? e + 1 : 0;
    EdgeFunction f;
    f.a = kOne * (Y[b] - Y[a]);
    f.b = -kOne * (X[b] - X[a]);
    f.c = -X[a] * (Y[b] - Y[a]) + Y[a] * (X[b] - X[a]);
    bool topLeft = f.a > 0 || (f.a == 0 && f.b > 0);
    if (!topLeft) f.c -= 1;  // pixels exactly on a right or bottom edge belong to the neighbour
    if (f.b == 0 && f.a > 0)
      bounds.x0 = std::max(bounds.x0, firstPixelFrom(X[a]));
    else if (f.b == 0 && f.a < 0)
      bounds.x1 = std::min(bounds.x1, firstPixelFrom(X[a]));
    else if (f.a == 0 && f.b > 0)
      bounds.y0 = std::max(bounds.y0, firstPixelFrom(Y[a]));
    else if (f.a == 0 && f.b < 0)
      bounds.y1 = std::min(bounds.y1, firstPixelFrom(Y[a]));
    else if (f.a != 0) {  // (a side of no length, a = b = 0, bounds nothing)
      f.invA = 1.0 / static_cast<double>(f.a);
      out.edge[out.edgeCount++] = f;
    }
  }
  out.bounds = Intersect(bounds, mapping.scissor);
  if (out.bounds.Empty()) return false;

  // Planes from the snapped positions, so coverage and interpolation agree.
  int p[3] = {0, 1, last};
  double fx[3], fy[3];
  for (int i = 0; i < 3; ++i) fx[i] = static_cast<double>(X[p[i]]) / kOne, fy[i] = static_cast<double>(Y[p[i]]) / kOne;
  const ScreenVertex* pv[3] = {v[p[0]], v[p[1]], v[p[2]]};
  double ex1 = fx[1] - fx[0], ey1 = fy[1] - fy[0], ex2 = fx[2] - fx[0], ey2 = fy[2] - fy[0];
  double invArea = 1.0 / (ex1 * ey2 - ex2 * ey1);
  out.originX = static_cast<float>(fx[0]);
  out.originY = static_cast<float>(fy[0]);
  out.z = MakePlane(pv[0]->z, pv[1]->z, pv[2]->z, ex1, ey1, ex2, ey2, invArea);
  out.invW = MakePlane(pv[0]->invW, pv[1]->invW, pv[2]->invW, ex1, ey1, ex2, ey2, invArea);
  // A constant diffuse colour (the list's first four) and a black specular one are not
  // interpolated by the pixels.
  const PixelState& pixels = *options.pixels;
  int planes = 0;
  for (int i = out.constantDiffuse ? 4 : 0; i < pixels.attributeCount; ++i) {
    int k = pixels.attributes[i];
    if (out.blackSpecular && k >= kSpecRed && k <= kSpecBlue) continue;
    double at[3];
    for (int j = 0; j < 3; ++j) {
      at[j] = pv[j]->attr[k];
      if (flatColors && k <= kSpecBlue) at[j] = static_cast<double>(flatColors[k]) * pv[j]->invW;
    }
    Plane plane = MakePlane(at[0], at[1], at[2], ex1, ey1, ex2, ey2, invArea);
    out.planeAttribute[planes] = static_cast<uint8_t>(k);
    out.planes[planes++] = plane;
  }
  out.planeCount = static_cast<uint8_t>(planes);

  for (int s = 0; s < pixels.stageCount; ++s) {
    const StageState& st = pixels.stage[s];
    if (!st.texture) continue;
    out.bilinear[s] = st.magBilinear;
    if (st.magBilinear != st.minBilinear && Minified(out, kU0 + 2 * st.texCoord, kV0 + 2 * st.texCoord, *st.texture))
      out.bilinear[s] = st.minBilinear;
  }
  return true;
}

// v3 == v1 + v2 - v0, in doubles: exact for floats of the magnitudes vertices have (and for
// fixed-point positions in 64 bits, where the sum of two cannot overflow).
bool Affine(float v0, float v1, float v2, float v3) {
  return static_cast<double>(v1) + static_cast<double>(v2) - static_cast<double>(v0) == static_cast<double>(v3);
}
bool Affine(int64_t v0, int64_t v1, int64_t v2, int64_t v3) { return v1 + v2 - v0 == v3; }

}  // namespace

bool SetupTriangleFrom(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const float* flatColors,
                       const ScreenMapping& mapping, const CullAndShade& options, SetupTriangle& out) {
  const ScreenVertex* corners[3] = {&v0, &v1, &v2};
  return SetupShape(corners, 3, flatColors, mapping, options, out);
}

bool FormsParallelogram(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const ScreenVertex& v3,
                        const CullAndShade& options) {
  // Snapped positions can only agree where the plain ones are within a few steps of the grid
  // (a cheap first test, failed by most pairs of a mesh).
  constexpr float kNear = 4.0f / (1 << kSubpixelBits);
  if (std::fabs(v1.x + v2.x - v0.x - v3.x) > kNear || std::fabs(v1.y + v2.y - v0.y - v3.y) > kNear) return false;
  if (!Affine(int64_t{v0.fixedX}, v1.fixedX, v2.fixedX, v3.fixedX) ||
      !Affine(int64_t{v0.fixedY}, v1.fixedY, v2.fixedY, v3.fixedY))
    return false;
  if (!Affine(v0.z, v1.z, v2.z, v3.z) || !Affine(v0.invW, v1.invW, v2.invW, v3.invW)) return false;
  const PixelState& pixels = *options.pixels;
  for (int i = 0; i < pixels.attributeCount; ++i) {
    int k = pixels.attributes[i];
    if (!Affine(v0.attr[k], v1.attr[k], v2.attr[k], v3.attr[k])) return false;
  }
  // A filter chosen by minification is decided at each triangle's first vertex; the two places
  // can only disagree when 1 / w varies.
  bool constantW = v0.invW == v1.invW && v0.invW == v2.invW && v0.invW == v3.invW;
  for (int s = 0; s < pixels.stageCount; ++s) {
    const StageState& st = pixels.stage[s];
    if (st.texture && st.magBilinear != st.minBilinear && !constantW) return false;
  }
  return true;
}

bool SetupParallelogramFrom(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                            const ScreenVertex& v3, const ScreenMapping& mapping, const CullAndShade& options,
                            SetupTriangle& out) {
  // In order around: the planes come from v0, v1 and v2, as the first triangle's would.
  const ScreenVertex* corners[4] = {&v0, &v1, &v3, &v2};
  return SetupShape(corners, 4, nullptr, mapping, options, out);
}

}  // namespace raster
