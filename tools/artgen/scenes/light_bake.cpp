// The bake: every light that is neither a lens flare nor a "fly" light adds its colour to the
// vertices facing away from it along their (inward) normals, weighted by distance; the nearest,
// most head-on light sets how much of that colour survives. Single precision, as in the show.
#include "tools/artgen/scenes/light_bake.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace artgen {
namespace {

bool TakesPart(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("lensflare") == std::string::npos && lower.find("fly") == std::string::npos;
}

}  // namespace

std::vector<Vec3> VertexNormals(const mdl::MeshRecord& mesh) {
  size_t n = mesh.positions.size();
  std::vector<Vec3> normals(n);
  for (const auto& f : mesh.faces) {
    size_t i[3];
    for (int k = 0; k < 3; ++k) i[k] = std::min<size_t>(f[size_t(k)] & 0xFFFF, n - 1);
    Vec3 p0 = FromFile(mesh.positions[i[0]]), p1 = FromFile(mesh.positions[i[1]]), p2 = FromFile(mesh.positions[i[2]]);
    Vec3 face = Normalised(Cross(p1 - p0, p2 - p1));
    for (size_t k : i) normals[k] = normals[k] + face;
  }
  for (Vec3& v : normals) v = Normalised(v);
  return normals;
}

std::vector<std::vector<std::array<uint8_t, 3>>> BakeVertexColors(const mdl::SceneFile& scene, bool floor) {
  std::vector<std::vector<std::array<uint8_t, 3>>> out;
  for (const auto& mesh : scene.meshes) {
    std::vector<Vec3> normals = VertexNormals(mesh);
    std::vector<std::array<uint8_t, 3>> colors(mesh.positions.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
      float factor = 65535.0f, acc[3] = {0, 0, 0};
      uint32_t weight = 0;
      Vec3 p = FromFile(mesh.positions[v]);
      for (const auto& light : scene.lights) {
        if (!TakesPart(light.name)) continue;
        Vec3 d = p - FromFile(light.position);
        float r = Length(d);
        float z = Dot(normals[v], d) / r;
        float D = 5 * r;
        if (!(z >= 0)) continue;
        factor = std::min(factor, z / (D * light.range));
        if (D <= 2000 * light.range) {
          float w = 2000 * light.range - D;
          acc[0] += w * light.color.x, acc[1] += w * light.color.y, acc[2] += w * light.color.z;
          weight = uint32_t(float(weight) + 2000 * light.range);
        }
      }
      factor = std::min(factor, 1.0f);
      for (int c = 0; c < 3; ++c) {
        uint32_t level = 0;
        if (weight > 0) level = uint32_t((1 - factor) * float(uint32_t(acc[c] / float(weight) * 255)));
        if (floor) level = std::max<uint32_t>(level, 255);
        colors[v][size_t(c)] = uint8_t(std::min<uint32_t>(level, 255));
      }
    }
    out.push_back(std::move(colors));
  }
  return out;
}

}  // namespace artgen
