// Motion for the scene files: smooth paths through control points, walked by arc length, turned
// into keyframes; and the show's own evaluation of those keys (cubic B-spline positions, slerped
// headings, two scene frames per file frame), so previews and checks see what the show will draw.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artgen/scenes/geometry.h"

namespace artgen {

// A Catmull-Rom curve through control points, resampled densely and walked by arc length.
class Path {
 public:
  explicit Path(const std::vector<Vec3>& points, bool closed = false, int stepsPerSpan = 16);
  float Length() const { return along_.back(); }
  Vec3 At(float s) const;                         // s = arc length from the start, clamped (wraps when closed)
  Vec3 Direction(float s) const;                  // unit tangent at s
  std::vector<Vec3> Points(float spacing) const;  // points every `spacing` units, both ends included

 private:
  std::vector<Vec3> dense_;
  std::vector<float> along_;
  bool closed_;
};

// Points about `spacing` apart along the polyline through `corners`, each corner rounded off over
// `radius` before and after it (a closed polyline rounds every corner, an open one its inner ones).
// Evenly spaced points keep a Path through them from overshooting at the corners.
std::vector<Vec3> RoundedPolyline(const std::vector<Vec3>& corners, bool closed, float radius, float spacing);

// A curve through points reached at given times (file frames), Catmull-Rom between them.
class TimedPath {
 public:
  void Add(float time, Vec3 p) { times_.push_back(time), points_.push_back(p); }
  Vec3 At(float time) const;  // clamped to the first and last point
  float End() const { return times_.back(); }

 private:
  std::vector<float> times_;
  std::vector<Vec3> points_;
};

// Position keys every `step` file frames over [first, last] (last always included): at(frame).
std::vector<mdl::VectorKey> KeysOver(const std::function<Vec3(float)>& at, uint32_t first, uint32_t last,
                                     uint32_t step);

// Heading keys about the vertical axis for an object whose model faces +z: the file's rotation keys
// are relative turns, their running sum the heading; `heading(frame)` in radians, +z towards +x.
std::vector<mdl::RotationKey> HeadingKeysOver(const std::function<float(float)>& heading, uint32_t first, uint32_t last,
                                              uint32_t step);

// What the show makes of position keys: one sample per scene frame (2 per file frame), `count` of them.
std::vector<Vec3> SamplePositions(const std::vector<mdl::VectorKey>& keys, uint32_t count);
// What the show makes of rotation keys: per scene frame quaternions (x, y, z, w).
std::vector<std::array<float, 4>> SampleRotations(const std::vector<mdl::RotationKey>& keys, uint32_t count);

}  // namespace artgen
