// Deterministic randomness for the scenes: a small generator with an explicit seed and smooth
// value noise, so the same build always places the same stones, graves and windows.
#pragma once
#include <cmath>
#include <cstdint>

#include "tools/artgen/scenes/geometry.h"

namespace artgen {

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }  // 0 <= x < 1
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t state_;
};

// Smooth noise in -1..1, features about one unit apart.
inline float Noise(Vec3 p, uint32_t seed = 0) {
  auto hash = [seed](int x, int y, int z) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u + seed * 144665u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 32767.5f - 1;
  };
  int x = int(std::floor(p.x)), y = int(std::floor(p.y)), z = int(std::floor(p.z));
  auto fade = [](float t) { return t * t * (3 - 2 * t); };
  float fx = fade(p.x - float(x)), fy = fade(p.y - float(y)), fz = fade(p.z - float(z));
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  float c00 = lerp(hash(x, y, z), hash(x + 1, y, z), fx), c10 = lerp(hash(x, y + 1, z), hash(x + 1, y + 1, z), fx);
  float c01 = lerp(hash(x, y, z + 1), hash(x + 1, y, z + 1), fx),
        c11 = lerp(hash(x, y + 1, z + 1), hash(x + 1, y + 1, z + 1), fx);
  return lerp(lerp(c00, c10, fy), lerp(c01, c11, fy), fz);
}

}  // namespace artgen
