// Clipping in homogeneous clip space: exactly against the near (z = 0) and far (z = w) planes,
// and against a guard band in x and y wide enough that everything inside it fits the set-up's
// fixed-point range. Intersections are computed from the inside vertex, so an edge shared by two
// triangles is cut at the same point in both.
#pragma once
#include <cstdint>

#include "platform/raster/lanes.h"
#include "platform/raster/vertex_processing.h"

namespace raster {

// The clip-space planes (dot(plane, (x, y, z, w)) >= 0 inside) for one viewport and target.
struct ClipVolume {
  static constexpr int kMaxPlanes = 6;
  float planes[kMaxPlanes][4];
  int count = kMaxPlanes;
  // The same planes four at a time: lane i of x[k] .. w[k] holds plane 4 * k + i (zero past count).
  F4 x[2] = {}, y[2] = {}, z[2] = {}, w[2] = {};
};

// Guard band: this many pixels beyond the target on every side are drawn without x/y clipping.
inline constexpr float kGuardBandPixels = 4096.0f;

ClipVolume MakeClipVolume(const D3DVIEWPORT2& viewport, int targetWidth, int targetHeight);

// Bit i set: v is outside plane i; bit 7 set: v is not in front of the eye (w <= 0), so it is
// never drawn without clipping.
inline uint8_t Outcode(const ClipVolume& volume, const ClipVertex& v) {
  unsigned code = 0;
  for (int k = 0; k < 2; ++k) {  // the distances of four planes at once
    F4 d = volume.x[k] * v.x + volume.y[k] * v.y + volume.z[k] * v.z + volume.w[k] * v.w;
    code |= static_cast<unsigned>(LaneBits(d < 0.0f)) << (4 * k);
  }
  if (!(v.w > 0)) code |= 0x80;
  return static_cast<uint8_t>(code);
}

// Clips a triangle; writes the resulting convex polygon (0 or 3..9 vertices) to out, returns its size.
int ClipTriangle(const ClipVolume& volume, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                 ClipVertex out[9]);

// Clips a segment in place; false if nothing of it is left.
bool ClipSegment(const ClipVolume& volume, ClipVertex& a, ClipVertex& b);

}  // namespace raster
