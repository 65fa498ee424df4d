// Sutherland-Hodgman clipping of triangles and segments against the clip volume's planes.
#include "platform/raster/clipping.h"

#include <utility>

namespace raster {

// Turns a viewport into six clip planes and cuts triangles and segments against them.
// MakeClipVolume stores each plane twice: as a row, which ClipTriangle and ClipSegment walk one at
// a time, and in four-lane form for Outcode. Both clippers take a vertex at distance 0 as inside
// and hand Intersect the inside vertex first. The viewport's pixel width and height are divisors
// here, so neither may be zero.
ClipVolume MakeClipVolume(const D3DVIEWPORT2& vp, int targetWidth, int targetHeight) {
  float w = static_cast<float>(vp.dwWidth), h = static_cast<float>(vp.dwHeight);
  float x0 = static_cast<float>(vp.dwX), y0 = static_cast<float>(vp.dwY);
  float g = kGuardBandPixels;
  float xMin = vp.dvClipX + (-g - x0) * vp.dvClipWidth / w;
  float xMax = vp.dvClipX + (static_cast<float>(targetWidth) + g - x0) * vp.dvClipWidth / w;
  // Clip y grows upwards and pixel rows downwards, so the band above the target gives yMax.
  float yMax = vp.dvClipY + (g + y0) * vp.dvClipHeight / h;
  float yMin = vp.dvClipY - (static_cast<float>(targetHeight) + g - y0) * vp.dvClipHeight / h;
  ClipVolume v;
  const float planes[6][4] = {
      {0, 0, 1, 0},      // near: z >= 0
      {0, 0, -1, 1},     // far: z <= w
      {1, 0, 0, -xMin},  // guard band
      {-1, 0, 0, xMax}, {0, 1, 0, -yMin}, {0, -1, 0, yMax},
  };
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 4; ++j) v.planes[i][j] = planes[i][j];
    // Plane 5 lands in lane 1 of the second vector; its lanes 2 and 3 stay zero.
    v.x[i / 4][i % 4] = planes[i][0];
    v.y[i / 4][i % 4] = planes[i][1];
    v.z[i / 4][i % 4] = planes[i][2];
    v.w[i / 4][i % 4] = planes[i][3];
  }
  return v;
}

namespace {

float Distance(const float plane[4], const ClipVertex& v) {
  return plane[0] * v.x + plane[1] * v.y + plane[2] * v.z + plane[3] * v.w;
}

// The point where the edge from inside vertex p (distance dp >= 0) to outside q (dq < 0) crosses.
ClipVertex Intersect(const ClipVertex& p, float dp, const ClipVertex& q, float dq) {
  // With dp >= 0 and dq < 0 the divisor is positive and t starts at 0 on p: distances 3 and -1
  // give t = 0.75.
  float t = dp / (dp - dq);
  ClipVertex r;
  r.x = p.x + t * (q.x - p.x);
  r.y = p.y + t * (q.y - p.y);
  r.z = p.z + t * (q.z - p.z);
  r.w = p.w + t * (q.w - p.w);
  for (int i = 0; i < kAttributeCount; ++i) r.attr[i] = p.attr[i] + t * (q.attr[i] - p.attr[i]);
  return r;
}

}  // namespace

// Each plane adds at most one vertex to a convex polygon, so three corners and six planes need the
// 9 places.
int ClipTriangle(const ClipVolume& volume, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                 ClipVertex out[9]) {
  // Which planes the triangle crosses; none (the usual case) needs no copying.
  unsigned crossing = 0;
  for (int i = 0; i < volume.count; ++i) {
    const float* pl = volume.planes[i];
    int outside = (Distance(pl, a) < 0) + (Distance(pl, b) < 0) + (Distance(pl, c) < 0);
    if (outside == 3) return 0;
    if (outside) crossing |= 1u << i;
  }
  ClipVertex bufferA[9], bufferB[9];
  ClipVertex* in = bufferA;
  ClipVertex* next = bufferB;
  in[0] = a, in[1] = b, in[2] = c;
  int n = 3;
  for (int i = 0; i < volume.count && n >= 3; ++i) {
    // Cutting only shrinks the polygon, so a plane the whole triangle was inside of cannot cut it
    // later.
    if (!(crossing >> i & 1)) continue;
    const float* pl = volume.planes[i];
    int m = 0;
    for (int k = 0; k < n; ++k) {
      const ClipVertex& p = in[k];
      const ClipVertex& q = in[(k + 1) % n];
      float dp = Distance(pl, p), dq = Distance(pl, q);
      if (dp >= 0) {
        next[m++] = p;
        if (dq < 0) next[m++] = Intersect(p, dp, q, dq);
      } else if (dq >= 0) {
        next[m++] = Intersect(q, dq, p, dp);
      }
    }
    std::swap(in, next);
    n = m;
  }
  if (n < 3) return 0;
  for (int k = 0; k < n; ++k) out[k] = in[k];
  return n;
}

// Each plane tests the endpoints as the planes before it left them; on false, a and b may already
// have been moved.
bool ClipSegment(const ClipVolume& volume, ClipVertex& a, ClipVertex& b) {
  for (int i = 0; i < volume.count; ++i) {
    const float* pl = volume.planes[i];
    float da = Distance(pl, a), db = Distance(pl, b);
    if (da < 0 && db < 0) return false;
    if (da < 0)
      a = Intersect(b, db, a, da);
    else if (db < 0)
      b = Intersect(a, da, b, db);
  }
  return true;
}

}  // namespace raster
