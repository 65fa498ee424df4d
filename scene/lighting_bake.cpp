// Each light adds its colour to the vertices facing it, weighted by how far inside its reach
// (2000 x range) they are; the nearest-facing light's factor darkens the mean colour. Single
// precision, truncating where the products become integers; channels past 255 spill into specular.
#include "scene/lighting_bake.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/scene.h"

namespace {

// Per-vertex work values of the bake.
struct VertexLight {
  float factor = 65535.0f;  // smallest z / (D x range) over the lights facing the vertex
  uint32_t weight = 0;      // sum of the reaches (2000 x range) of the lights within reach
  float red = 0, green = 0, blue = 0;
};

// The largest float below 2^32: reaches summed past it (absurd ranges in a file) saturate there.
constexpr float kMaxWeight = 4294967040.0f;

void AddLight(const Light& light, const Mesh& mesh, std::vector<VertexLight>& work) {
  const float reach = 2000 * light.range;
  for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[i];
    const D3DVECTOR& n = mesh.normals[i];
    float dx = v.x - light.position.x, dy = v.y - light.position.y, dz = v.z - light.position.z;
    float r = std::sqrt(dx * dx + dy * dy + dz * dz);
    float z = (n.x * dx + n.y * dy + n.z * dz) / r;  // the normal along the light's direction
    float distance = 5 * r;
    if (z < 0) continue;
    VertexLight& w = work[i];
    float q = z / (distance * light.range);
    if (q < w.factor) w.factor = q;
    if (distance <= reach) {
      w.red += (reach - distance) * light.color.x;
      w.green += (reach - distance) * light.color.y;
      w.blue += (reach - distance) * light.color.z;
      w.weight = uint32_t(std::min(float(w.weight) + reach, kMaxWeight));
    }
  }
}

// Truncation towards zero. Only a file's absurd light (a colour or range near the float limits)
// reaches past ±1e9, where the conversion would be undefined: it saturates there; NaN gives 0.
int64_t Truncate(float value) { return std::isnan(value) ? 0 : int64_t(std::clamp(value, -1e9f, 1e9f)); }

// One channel from its accumulated colour: floored, with the excess over 255 as specular.
void Channel(float accumulated, float scale, float factor, uint32_t floor, uint32_t& diffuse, uint32_t& specular) {
  int64_t c = 0;
  if (scale > 0) c = Truncate((1 - factor) * float(Truncate(accumulated * scale * 255)));
  if (c < int64_t(floor)) c = floor;
  uint32_t excess = c > 255 ? uint32_t(std::min<int64_t>(c - 255, 255)) : 0;
  diffuse = diffuse << 8 | uint32_t(std::min<int64_t>(c, 255));
  specular = specular << 8 | excess;
}

}  // namespace

void BakeLighting(Scene& scene) {
  for (Mesh& mesh : scene.meshes) {
    std::vector<VertexLight> work(mesh.vertexCount);
    for (const Light& light : scene.lights)
      if (!light.isLensFlare && !light.isFly) AddLight(light, mesh, work);
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
      const VertexLight& w = work[i];
      // No light within reach: black before the floor.
      float scale = w.weight == 0 ? 0 : 1.0f / float(w.weight);
      float factor = w.factor < 1 ? w.factor : 1;
      uint32_t diffuse = 0, specular = 0;
      Channel(w.red, scale, factor, scene.lightFloor[0], diffuse, specular);
      Channel(w.green, scale, factor, scene.lightFloor[1], diffuse, specular);
      Channel(w.blue, scale, factor, scene.lightFloor[2], diffuse, specular);
      mesh.vertices[i].diffuse = diffuse;
      mesh.vertices[i].specular = specular;
    }
    mesh.positionSet = {};
  }
}
