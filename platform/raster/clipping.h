// Clipping in homogeneous clip space: exactly against the near (z = 0) and far (z = w) planes,
// and against a guard band in x and y wide enough that everything inside it fits the set-up's
// fixed-point range. Intersections are computed from the inside vertex, so an edge shared by two
// triangles is cut at the same point in both.
#pragma once
#include "platform/raster/vertex_processing.h"

namespace raster {

// The clip-space planes (dot(plane, (x, y, z, w)) >= 0 inside) for one viewport and target.
struct ClipVolume {
  static constexpr int kMaxPlanes = 6;
  float planes[kMaxPlanes][4];
  int count = kMaxPlanes;
};

// Guard band: this many pixels beyond the target on every side are drawn without x/y clipping.
inline constexpr float kGuardBandPixels = 4096.0f;

ClipVolume MakeClipVolume(const D3DVIEWPORT2& viewport, int targetWidth, int targetHeight);

// Clips a triangle; writes the resulting convex polygon (0 or 3..9 vertices) to out, returns its size.
int ClipTriangle(const ClipVolume& volume, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, ClipVertex out[9]);

// Clips a segment in place; false if nothing of it is left.
bool ClipSegment(const ClipVolume& volume, ClipVertex& a, ClipVertex& b);

}  // namespace raster
