// Material and light arithmetic for lit vertices.
#include "platform/raster/lighting.h"

#include <cmath>
#include <cstring>

namespace raster {

// Works out the light terms a whole draw shares, then lights its vertices one at a time.
// PrepareLighting folds emissive and ambient light into one base colour, as neither depends on the
// vertex; LightVertex starts from that base and adds each light's diffuse share. Sums are clamped
// only at the end, so a base above 1 is carried in full through the lights.
Lighting PrepareLighting(const D3DMATERIAL* material, DWORD ambient, std::vector<D3DLIGHT2> lights) {
  D3DMATERIAL m;
  if (material) {
    m = *material;
  } else {
    m.diffuse = m.ambient = {1, 1, 1, 1};
  }
  float ar = static_cast<float>(ambient >> 16 & 0xFF) / 255.0f;
  float ag = static_cast<float>(ambient >> 8 & 0xFF) / 255.0f;
  float ab = static_cast<float>(ambient & 0xFF) / 255.0f;
  Lighting out;
  out.base = {m.emissive.r + ar * m.ambient.r, m.emissive.g + ag * m.ambient.g, m.emissive.b + ab * m.ambient.b, 0};
  out.diffuse = m.diffuse;
  out.lights = std::move(lights);
  return out;
}

// The counts are compared before the light bytes, so the last memcmp stays within both arrays.
// Bitwise comparison makes 0.0 and -0.0 differ.
bool operator==(const Lighting& a, const Lighting& b) {
  return std::memcmp(&a.base, &b.base, sizeof a.base) == 0 &&
         std::memcmp(&a.diffuse, &b.diffuse, sizeof a.diffuse) == 0 && a.lights.size() == b.lights.size() &&
         (a.lights.empty() || std::memcmp(a.lights.data(), b.lights.data(), a.lights.size() * sizeof(D3DLIGHT2)) == 0);
}

void LightVertex(const Lighting& lighting, const float position[3], const float normal[3], float rgba[4]) {
  float r = lighting.base.r, g = lighting.base.g, b = lighting.base.b;
  for (const D3DLIGHT2& light : lighting.lights) {
    float lx, ly, lz, attenuation = 1.0f;
    if (light.dltType == D3DLIGHT_DIRECTIONAL) {
      lx = -light.dvDirection.x;
      ly = -light.dvDirection.y;
      lz = -light.dvDirection.z;
    } else {
      lx = light.dvPosition.x - position[0];
      ly = light.dvPosition.y - position[1];
      lz = light.dvPosition.z - position[2];
      float d = std::sqrt(lx * lx + ly * ly + lz * lz);
      if (light.dvRange > 0 && d > light.dvRange) continue;
      // With terms 0, 0.5, 0 a vertex 4 units away gets falloff 2, so half the light.
      float falloff = light.dvAttenuation0 + light.dvAttenuation1 * d + light.dvAttenuation2 * d * d;
      if (falloff > 0) attenuation = 1.0f / falloff;
    }
    float length = std::sqrt(lx * lx + ly * ly + lz * lz);
    // A vertex exactly at the light has no direction to it; skipping it avoids dividing by zero.
    if (length <= 0) continue;
    float lambert = (normal[0] * lx + normal[1] * ly + normal[2] * lz) / length;
    if (lambert <= 0) continue;
    float k = lambert * attenuation;
    r += k * light.dcvColor.r * lighting.diffuse.r;
    g += k * light.dcvColor.g * lighting.diffuse.g;
    b += k * light.dcvColor.b * lighting.diffuse.b;
  }
  // Scales without rounding: 0.5 gives 127.5.
  auto unit = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 255.0f : v * 255.0f); };
  rgba[0] = unit(r);
  rgba[1] = unit(g);
  rgba[2] = unit(b);
  rgba[3] = unit(lighting.diffuse.a);
}

}  // namespace raster
