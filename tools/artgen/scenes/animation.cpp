// Paths, keys and the show's evaluation of keys. SamplePositions and SampleRotations follow the
// show's loader step by step (single precision, the same segment walk), so a preview of a frame
// matches the show's frame.
#include "tools/artgen/scenes/animation.h"

#include <algorithm>
#include <stdexcept>

namespace artgen {
namespace {

// Turns control points into curves, curves into keyframes, and keyframes back into per-frame
// samples. Path and TimedPath both interpolate with CatmullRom, which passes through its control
// points; the first is walked by distance, the second by time. KeysOver and HeadingKeysOver sample
// any function of the frame into keys. SamplePositions and SampleRotations read such keys back at
// two samples per file frame, and expect the first key at frame 0 and the rest in ascending order.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
}

// One uniform cubic B-spline segment s at t, end points repeated (the show's EvaluateBSpline).
Vec3 BSpline(const std::vector<Vec3>& p, int s, float t) {
  // Unlike CatmullRom this only approaches its points: with values 0, 6, ... segment 0 starts at
  // 5/6 * 0 + 1/6 * 6 = 1. It needs at least two points, which SamplePositions checks first.
  int n = int(p.size());
  if (s < 0) s = 0, t = 0;
  if (s > n - 2) s = n - 2, t = 1;
  Vec3 a = p[size_t(s > 0 ? s - 1 : s)], b = p[size_t(s)], c = p[size_t(s + 1)],
       d = p[size_t(s + 2 < n ? s + 2 : s + 1)];
  float u = 1 - t;
  return a * (u * u * u / 6) + b * (t * t * t / 2 - t * t + 2.f / 3) +
         c * ((-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6) + d * (t * t * t / 6);
}

}  // namespace

Path::Path(const std::vector<Vec3>& points, bool closed, int stepsPerSpan) : closed_(closed) {
  size_t n = points.size();
  if (n < 2) throw std::invalid_argument("a path needs two points");
  // Neighbours past the ends wrap when closed (-1 becomes n - 1) and repeat the end point when
  // open.
  auto point = [&](long i) {
    if (closed) return points[size_t((i % long(n) + long(n)) % long(n))];
    return points[size_t(std::clamp(i, 0L, long(n) - 1))];
  };
  long spans = closed ? long(n) : long(n) - 1;
  for (long i = 0; i < spans; ++i)
    for (int k = 0; k < stepsPerSpan; ++k)
      dense_.push_back(CatmullRom(point(i - 1), point(i), point(i + 1), point(i + 2), float(k) / float(stepsPerSpan)));
  // Each span leaves out its own end, so the final point is added once here; 3 open points at 16
  // steps give 33 samples.
  dense_.push_back(closed ? points[0] : points.back());
  along_.assign(dense_.size(), 0);
  for (size_t i = 1; i < dense_.size(); ++i) along_[i] = along_[i - 1] + artgen::Length(dense_[i] - dense_[i - 1]);
}

Vec3 Path::At(float s) const {
  float total = along_.back();
  // The double fmod also brings negative distances into range: with a total of 10, s = -1 gives 9.
  // On a closed path s = total lands on the start.
  if (closed_) s = std::fmod(std::fmod(s, total) + total, total);
  s = std::clamp(s, 0.f, total);
  // Finds the first sample beyond s, so s lies between samples i - 1 and i; s equal to the total
  // finds none and returns the last point.
  size_t i = size_t(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin());
  if (i >= dense_.size()) return dense_.back();
  if (i == 0) return dense_.front();
  float span = along_[i] - along_[i - 1];
  return Lerp(dense_[i - 1], dense_[i], span > 0 ? (s - along_[i - 1]) / span : 0);
}

// A central difference over 0.1 units; at the ends of an open path At clamps one side, which
// leaves a one-sided difference.
Vec3 Path::Direction(float s) const { return Normalised(At(s + 0.05f) - At(s - 0.05f)); }

std::vector<Vec3> Path::Points(float spacing) const {
  // Rounding up keeps gaps no wider than `spacing`: length 10 at spacing 3 gives 4 gaps of 2.5,
  // hence 5 points. On a closed path the last point repeats the first.
  int count = std::max(1, int(std::ceil(Length() / spacing)));
  std::vector<Vec3> out;
  for (int i = 0; i <= count; ++i) out.push_back(At(Length() * float(i) / float(count)));
  return out;
}

std::vector<Vec3> RoundedPolyline(const std::vector<Vec3>& corners, bool closed, float radius, float spacing) {
  size_t n = corners.size();
  std::vector<Vec3> out;
  // Both straight and bend stop short of their end point, so the pieces join without duplicates.
  // An edge between two rounded corners must be longer than twice `radius`, or its straight part
  // would run backwards.
  auto straight = [&](Vec3 a, Vec3 b) {  // from a (included) towards b (left for what follows)
    int steps = std::max(1, int(std::round(artgen::Length(b - a) / spacing)));
    for (int k = 0; k < steps; ++k) out.push_back(Lerp(a, b, float(k) / float(steps)));
  };
  auto before = [&](size_t i) { return corners[i] + Normalised(corners[(i + n - 1) % n] - corners[i]) * radius; };
  auto after = [&](size_t i) { return corners[i] + Normalised(corners[(i + 1) % n] - corners[i]) * radius; };
  auto bend = [&](size_t i) {  // a quadratic curve from before to after, pulled towards the corner
    // The two legs at a corner total 2 * radius, an upper bound on the curve's length, so steps
    // stay within about `spacing`; radius 1 at spacing 0.3 gives 7.
    int steps = std::max(2, int(std::ceil(2 * radius / spacing)));
    for (int k = 0; k < steps; ++k) {
      float t = float(k) / float(steps);
      out.push_back(before(i) * ((1 - t) * (1 - t)) + corners[i] * (2 * t * (1 - t)) + after(i) * (t * t));
    }
  };
  if (closed) {
    for (size_t i = 0; i < n; ++i) {
      bend(i);
      straight(after(i), before((i + 1) % n));
    }
    // The first point is not repeated, as a closed Path wraps round by itself.
    return out;
  }
  Vec3 from = corners[0];
  for (size_t i = 1; i + 1 < n; ++i) {
    straight(from, before(i));
    bend(i);
    from = after(i);
  }
  straight(from, corners[n - 1]);
  out.push_back(corners[n - 1]);
  return out;
}

Vec3 TimedPath::At(float time) const {
  if (times_.empty()) return {};
  if (time <= times_.front()) return points_.front();
  if (time >= times_.back()) return points_.back();
  // Times must ascend. The early returns guarantee that i + 1 exists and the divisor is above
  // zero: times 0, 10, 30 at 15 give i = 1 and u = 0.25.
  size_t i = size_t(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
  size_t n = points_.size();
  float u = (time - times_[i]) / (times_[i + 1] - times_[i]);
  return CatmullRom(points_[i > 0 ? i - 1 : 0], points_[i], points_[i + 1], points_[std::min(i + 2, n - 1)], u);
}

std::vector<mdl::VectorKey> KeysOver(const std::function<Vec3(float)>& at, uint32_t first, uint32_t last,
                                     uint32_t step) {
  std::vector<mdl::VectorKey> keys;
  for (uint32_t f = first;; f += step) {
    // The last step is cut short to land on `last`: 0 to 25 by 10 gives keys at 0, 10, 20 and 25.
    // `step` must be above zero.
    if (f >= last) {
      keys.push_back({last, ToFile(at(float(last)))});
      break;
    }
    keys.push_back({f, ToFile(at(float(f)))});
  }
  return keys;
}

std::vector<mdl::RotationKey> HeadingKeysOver(const std::function<float(float)>& heading, uint32_t first, uint32_t last,
                                              uint32_t step) {
  std::vector<mdl::RotationKey> keys;
  float previous = 0;
  for (uint32_t f = first;; f += step) {
    uint32_t frame = std::min(f, last);
    float h = heading(float(frame));
    float turn = h - previous;
    turn = std::remainder(turn, 2 * kPi);  // the shorter way round, as the show's slerp goes
    keys.push_back({frame, {0, 1, 0}, turn, 0, 0});
    // Adds the wrapped turn, not the raw heading, so `previous` stays equal to the sum of the
    // written keys. From 3.0 to -3.0 the turn is +0.283 and the sum 3.283, the same heading.
    previous += turn;
    if (frame == last) break;
  }
  return keys;
}

std::vector<Vec3> SamplePositions(const std::vector<mdl::VectorKey>& keys, uint32_t count) {
  std::vector<Vec3> out(count);
  if (keys.size() < 2) return out;
  std::vector<Vec3> points;
  for (const auto& k : keys) points.push_back(FromFile(k.value));
  uint32_t i = 0;
  Vec3 last{};
  for (size_t k = 0; k + 1 < keys.size() && i < count; ++k) {
    int n = int(keys[k + 1].frame * 2) - int(keys[k].frame * 2);
    float t = 0;
    for (int j = 0; j < n && i < count; ++j) {
      // t advances before sampling, so a span covers 1/n to 1: keys at frames 0 and 10 give n = 20
      // and a first t of 0.05. Summing steps instead of computing j / n keeps the loader's
      // rounding.
      t += 1.f / float(n);
      last = out[i++] = BSpline(points, int(k), t);
    }
  }
  // Samples past the last key hold the final position.
  for (; i < count; ++i) out[i] = last;
  return out;
}

std::vector<std::array<float, 4>> SampleRotations(const std::vector<mdl::RotationKey>& keys, uint32_t count) {
  std::vector<std::array<float, 4>> q;  // absolute orientations: A = K x A
  std::array<float, 4> a{0, 0, 0, 1};
  for (const auto& k : keys) {
    float s = std::sin(k.angle / 2), c = std::cos(k.angle / 2);
    float kx = k.axis.x * s, ky = k.axis.y * s, kz = k.axis.z * s, kw = c;
    // Quaternion product with the new turn on the left, accumulating the relative keys into
    // absolute orientations; the order matters once axes differ.
    a = {kw * a[0] + kx * a[3] + ky * a[2] - kz * a[1], kw * a[1] - kx * a[2] + ky * a[3] + kz * a[0],
         kw * a[2] + kx * a[1] - ky * a[0] + kz * a[3], kw * a[3] - kx * a[0] - ky * a[1] - kz * a[2]};
    q.push_back(a);
  }
  std::vector<std::array<float, 4>> out(count, {0, 0, 0, 1});
  if (keys.size() < 2) return out;
  uint32_t f = 0;
  std::array<float, 4> last{0, 0, 0, 1};
  for (size_t k = 0; k + 1 < keys.size() && f < count; ++k) {
    int n = int(keys[k + 1].frame * 2) - int(keys[k].frame * 2);
    for (int j = 0; j < n && f < count; ++j, ++f) {
      // Here e starts at 0, so the first sample of a span is exactly its key, unlike the
      // positions.
      float e = (float(f) - float(keys[k].frame * 2)) / float(n);  // ease values are all 0 here
      std::array<float, 4> q1 = q[k], q2 = q[k + 1];
      float d = q1[0] * q2[0] + q1[1] * q2[1] + q1[2] * q2[2] + q1[3] * q2[3], sign = 1;
      // q and -q are the same rotation; flipping the sign when the dot product is negative takes
      // the shorter arc.
      if (d < 0) d = -d, sign = -1;
      float w1 = 1 - e, w2 = e;
      // Nearly equal orientations keep the linear weights, which avoids dividing by a sine near
      // zero and an acos argument rounded above 1. For a 90 degree turn at e = 0.5, th is 0.785
      // and both weights are 0.541.
      if (1 - d >= 0.000001f) {
        float th = std::acos(d);
        w2 = std::sin(th * e) / std::sin(th);
        w1 = std::sin(th - th * e) / std::sin(th);
      }
      for (int c = 0; c < 4; ++c) last[size_t(c)] = sign * w2 * q2[size_t(c)] + w1 * q1[size_t(c)];
      out[f] = last;
    }
  }
  // Holds the last interpolated sample, which is one step before the final key: e = 0.95 when n =
  // 20.
  for (; f < count; ++f) out[f] = last;
  return out;
}

}  // namespace artgen
