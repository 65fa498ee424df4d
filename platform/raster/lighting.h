// Vertex lighting of unlit formats: the material's emissive and ambient (times the AMBIENT light
// state) plus the diffuse contribution of each set light, in world space. Lights never set
// contribute nothing; a point light with all attenuation terms 0 has no falloff, range 0 no limit.
#pragma once
#include <vector>

#include "platform/types/d3d_types.h"

namespace raster {

struct Lighting {
  D3DCOLORVALUE base;             // emissive + ambient light * material ambient, before clamping
  D3DCOLORVALUE diffuse;          // material diffuse (alpha = the lit vertex's alpha)
  std::vector<D3DLIGHT2> lights;  // set lights only, world space
  friend bool operator==(const Lighting& a, const Lighting& b);  // bit for bit
};

// Per draw: material (null = white diffuse and ambient), AMBIENT light state (0x00RRGGBB), lights.
Lighting PrepareLighting(const D3DMATERIAL* material, DWORD ambient, std::vector<D3DLIGHT2> lights);

// The lit colour (r, g, b, a in 0..255) at a world position with a unit world normal.
void LightVertex(const Lighting& lighting, const float position[3], const float normal[3], float rgba[4]);

}  // namespace raster
