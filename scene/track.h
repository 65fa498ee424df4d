// Keyframe tracks as read from a scene file, and the key record that also serves as the
// per-frame animation sample: nine 32-bit words whatever the kind of key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Key {
  float x = 0, y = 0, z = 0;  // position or scale; or the x, y, z of a rotation quaternion
  float w = 0;                // the quaternion's w
  float fov = 0;              // field of view, radians
  float roll = 0;             // roll, degrees in keys; samples hold the spline of the control values
  float easeTo = 0;           // rotation keys: ease into this key, 0..1
  float easeFrom = 0;         // rotation keys: ease out of this key, 0..1
  int32_t frame = 0;          // scene frames: the file's frame x 2, wrapped to 32 bits
};
static_assert(sizeof(Key) == 36);

// The keys of one animated object, named like it: a mesh, a camera, or a camera + ".Target".
// Keys of a kind are in file order; scale keys are kept but never evaluated.
struct Track {
  explicit Track(std::string trackName) : name(std::move(trackName)) {}
  virtual ~Track() = default;

  std::string name;
  std::vector<Key> positionKeys;
  std::vector<Key> rollKeys;
  std::vector<Key> fovKeys;
  std::vector<Key> rotationKeys;  // absolute orientations (each key composed onto the previous)
  std::vector<Key> scaleKeys;
  Track* next = nullptr;
};
