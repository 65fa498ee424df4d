// A camera of a scene: its placement from the file and the per-frame samples of its tracks
// (empty when the camera has no such track; otherwise one record per scene frame).
#pragma once
#include <string>
#include <vector>

#include "platform/types/d3d_types.h"
#include "scene/track.h"

struct Camera {
  explicit Camera(std::string cameraName) : name(std::move(cameraName)) {}
  virtual ~Camera() = default;

  std::string name;
  D3DVECTOR position;  // eye
  D3DVECTOR target;    // point looked at
  float fov = 0;       // radians
  float roll = 0;
  std::vector<Key> positionSamples;  // x, y, z: eye
  std::vector<Key> targetSamples;    // x, y, z: target
  std::vector<Key> fovSamples;       // fov, radians
  std::vector<Key> rollSamples;      // roll, radians
  Camera* next = nullptr;
};
