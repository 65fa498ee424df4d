// A light of a scene. Ordinary lights are baked into the vertex colours at load; lights named
// "lensflare" are drawn as flares, "fly" lights are neither (letter case ignored in both).
#pragma once
#include <string>
#include <vector>

#include "platform/types/d3d_types.h"
#include "scene/track.h"

class Texture;

struct Light {
  // Keeps the name lower-cased and sets isLensFlare / isFly from it.
  explicit Light(std::string lightName);
  virtual ~Light() = default;

  std::string name;  // lower case: a light track matches only a name written in lower case
  D3DVECTOR position;
  D3DVECTOR color{1, 1, 1};    // red, green, blue 0..1
  float range = 15.0f;         // distance scale of the falloff
  Texture* texture = nullptr;  // the flare picture, set (and owned) by the scene's user
  bool isLensFlare = false;
  bool isFly = false;
  std::vector<Key> positionSamples;  // x, y, z, one per scene frame; empty without a track
  Light* next = nullptr;
};
