// The load-time animation: B-spline and rotation sampling, and the matching of tracks to the
// cameras, meshes and lights they animate. All arithmetic is single precision.
#include "scene/animation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/crt/message_text.h"
#include "scene/scene.h"

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Samples a B-spline whose control points (dimension floats each) sit at the given scene frames:
// frameCount records of dimension floats. Segment k yields frame(k+1) - frame(k) samples, its
// first at t = 1/N and its last at t = 1; the tail repeats the last value (the first control point
// when no segment gave any, as for a single key).
std::vector<float> SampleBSpline(const std::vector<float>& points, const std::vector<int32_t>& frames, int dimension,
                                 uint32_t frameCount) {
  const int count = int(frames.size());
  std::vector<float> samples(size_t(frameCount) * dimension);
  float last[3] = {};
  std::copy_n(points.begin(), dimension, last);
  uint32_t i = 0;
  for (int k = 0; k + 1 < count && i < frameCount; ++k) {
    int64_t n = int64_t(frames[k + 1]) - frames[k];
    if (n <= 0) continue;
    float step = 1.0f / float(n);
    float t = 0;
    for (int64_t j = 0; j < n && i < frameCount; ++j, ++i) {
      t += step;
      EvaluateBSpline(t, points.data(), count, k, dimension, last, nullptr, nullptr);
      std::copy_n(last, dimension, &samples[size_t(i) * dimension]);
    }
  }
  for (; i < frameCount; ++i) std::copy_n(last, dimension, &samples[size_t(i) * dimension]);
  return samples;
}

std::vector<int32_t> FramesOf(const std::vector<Key>& keys) {
  std::vector<int32_t> frames;
  for (const Key& k : keys) frames.push_back(k.frame);
  return frames;
}

// Position keys into samples with x, y, z set.
std::vector<Key> SamplePositions(const std::vector<Key>& keys, uint32_t frameCount) {
  std::vector<float> points;
  for (const Key& k : keys) points.insert(points.end(), {k.x, k.y, k.z});
  std::vector<float> values = SampleBSpline(points, FramesOf(keys), 3, frameCount);
  std::vector<Key> samples(frameCount);
  for (uint32_t i = 0; i < frameCount; ++i) {
    samples[i].x = values[i * 3];
    samples[i].y = values[i * 3 + 1];
    samples[i].z = values[i * 3 + 2];
  }
  return samples;
}

// One value per key into samples, written to the given word of each record.
std::vector<Key> SampleValues(const std::vector<float>& points, const std::vector<Key>& keys, float Key::*word,
                              uint32_t frameCount) {
  std::vector<float> values = SampleBSpline(points, FramesOf(keys), 1, frameCount);
  std::vector<Key> samples(frameCount);
  for (uint32_t i = 0; i < frameCount; ++i) samples[i].*word = values[i];
  return samples;
}

// The ease curve: u = 0..1 into the slerp weight, shaped by the ease out of the first key (a)
// and into the second (b).
float Ease(float u, float a, float b) {
  float s = a + b;
  if (s == 0) return u;
  if (s > 1) {
    a /= s;
    b /= s;
  }
  float c = 1 / (2 - a - b);
  if (u < a) return u * (c / a) * u;
  if (u < 1 - b) return c * (2 * u - a);
  return 1 - (1 - u) * (c / b) * (1 - u);
}

// Spherical interpolation along the shorter arc, not renormalised.
Key Slerp(const Key& q1, const Key& q2, float e) {
  float d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
  float sign = 1;
  if (d < 0) {
    d = -d;
    sign = -1;
  }
  float w1, w2;
  if (1 - d >= 0.000001f) {
    float theta = std::acos(d);
    w2 = std::sin(theta * e) / std::sin(theta);
    w1 = std::sin(theta - theta * e) / std::sin(theta);
  } else {
    w2 = e;
    w1 = 1 - e;
  }
  w2 *= sign;
  Key q;
  q.x = w2 * q2.x + w1 * q1.x;
  q.y = w2 * q2.y + w1 * q1.y;
  q.z = w2 * q2.z + w1 * q1.z;
  q.w = w2 * q2.w + w1 * q1.w;
  return q;
}

// Orientation keys into one quaternion per frame. Sample f of segment k is at u = (f - frame(k)) / N,
// so a segment starts on its key; the tail repeats the last sample (the first key without any).
std::vector<Key> SampleRotations(const std::vector<Key>& keys, uint32_t frameCount) {
  std::vector<Key> samples(frameCount);
  Key last;
  last.x = keys[0].x;
  last.y = keys[0].y;
  last.z = keys[0].z;
  last.w = keys[0].w;
  uint32_t f = 0;
  for (size_t k = 0; k + 1 < keys.size() && f < frameCount; ++k) {
    const Key& from = keys[k];
    const Key& to = keys[k + 1];
    int64_t n = int64_t(to.frame) - from.frame;
    if (n <= 0) continue;
    for (int64_t j = 0; j < n && f < frameCount; ++j, ++f) {
      float u = float(int64_t(f) - from.frame) / float(n);
      last = Slerp(from, to, Ease(u, from.easeFrom, to.easeTo));
      samples[f] = last;
    }
  }
  for (; f < frameCount; ++f) samples[f] = last;
  return samples;
}

void AnimateCamera(Camera& camera, const Track& track, uint32_t frameCount) {
  if (track.positionKeys.empty()) return;
  // The camera's own track comes first in the file, its ".Target" track after it.
  std::vector<Key>& positions = camera.positionSamples.empty() ? camera.positionSamples : camera.targetSamples;
  positions = SamplePositions(track.positionKeys, frameCount);
  if (track.rollKeys.size() > 1) {
    // The first control value is the stored roll; the others sum two neighbouring keys in radians.
    std::vector<float> control{track.rollKeys[0].roll};
    for (size_t k = 1; k < track.rollKeys.size(); ++k)
      control.push_back((track.rollKeys[k].roll + track.rollKeys[k - 1].roll) * 0.017453292f);
    camera.rollSamples = SampleValues(control, track.rollKeys, &Key::roll, frameCount);
  }
  if (track.fovKeys.size() > 1) {
    std::vector<float> control;
    for (const Key& k : track.fovKeys) control.push_back(k.fov);
    camera.fovSamples = SampleValues(control, track.fovKeys, &Key::fov, frameCount);
  }
}

void AnimateMesh(Mesh& mesh, const Track& track, uint32_t frameCount) {
  if (track.positionKeys.size() > 1) {
    mesh.positionSamples = SamplePositions(track.positionKeys, frameCount);
    for (Key& s : mesh.positionSamples) {
      s.x -= mesh.pivot.x;
      s.y -= mesh.pivot.y;
      s.z -= mesh.pivot.z;
    }
  }
  if (track.rotationKeys.size() > 1) mesh.rotationSamples = SampleRotations(track.rotationKeys, frameCount);
}

}  // namespace

void EvaluateBSpline(float t, const float* points, int count, int segment, int dimension, float* value,
                     float* firstDerivative, float* secondDerivative) {
  if (count < 2) {  // no segment: the curve is its one point
    for (int c = 0; c < dimension; ++c) {
      if (value) value[c] = count == 1 ? points[c] : 0;
      if (firstDerivative) firstDerivative[c] = 0;
      if (secondDerivative) secondDerivative[c] = 0;
    }
    return;
  }
  if (segment < 0) {
    segment = 0;
    t = 0;
  }
  if (segment > count - 2) {
    segment = count - 2;
    t = 1;
  }
  const float* a = points + (segment == 0 ? segment : segment - 1) * dimension;
  const float* b = points + segment * dimension;
  const float* c = points + (segment + 1) * dimension;
  const float* d = points + (segment + 2 == count ? segment + 1 : segment + 2) * dimension;
  float s = 1 - t;
  float t2 = t * t, t3 = t2 * t;
  float wa = s * s * s / 6, wb = t3 / 2 - t2 + 2.0f / 3, wc = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6, wd = t3 / 6;
  float da = -s * s / 2, db = 1.5f * t2 - 2 * t, dc = t - 1.5f * t2 + 0.5f, dd = t2 / 2;
  float sa = s, sb = 3 * t - 2, sc = 1 - 3 * t, sd = t;
  for (int i = 0; i < dimension; ++i) {
    if (value) value[i] = a[i] * wa + b[i] * wb + c[i] * wc + d[i] * wd;
    if (firstDerivative) firstDerivative[i] = a[i] * da + b[i] * db + c[i] * dc + d[i] * dd;
    if (secondDerivative) secondDerivative[i] = a[i] * sa + b[i] * sb + c[i] * sc + d[i] * sd;
  }
}

void PrecomputeAnimation(Scene& scene) {
  if (scene.frameCount == 0) ThrowMessageText("Set the number of frames before generating positions.");
  const uint32_t frames = scene.frameCount;
  for (const Track& track : scene.tracks) {
    const std::string lowerName = Lower(track.name);
    for (Camera& camera : scene.cameras)
      if (track.name == camera.name || lowerName == Lower(camera.name + ".target"))
        AnimateCamera(camera, track, frames);
    for (Mesh& mesh : scene.meshes)
      if (track.name == mesh.name) AnimateMesh(mesh, track, frames);
    for (Light& light : scene.lights)
      if (track.name == light.name && track.positionKeys.size() > 1)
        light.positionSamples = SamplePositions(track.positionKeys, frames);
  }
}
