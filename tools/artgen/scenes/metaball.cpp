// "MetaBall.mdl": the mirror sphere "Sphere01" and the line sphere "Sphere02" of the title part.
// The part scales them by 0.1 and wobbles every vertex by up to about 800 / (radius + 5) units, so
// a radius of 30 gives a sphere of 3 units, seen from 7 units away, that swings and bulges. Both
// have the same vertices, as the wobble moves them vertex by vertex. The triangles come in pairs
// per grid cell ordered so that, read as a line list, they trace the latitude and longitude lines.
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {
namespace {

// A sphere of (rings + 1) x (segments + 1) vertices, the seam doubled for the texture.
Mesh Sphere(float radius, int rings, int segments) {
  Mesh m;
  for (int i = 0; i <= rings; ++i)
    for (int k = 0; k <= segments; ++k) {
      float lat = kPi * (0.5f - float(i) / float(rings)), lon = 2 * kPi * float(k) / float(segments);
      Vec3 p{radius * std::cos(lat) * std::sin(lon), radius * std::sin(lat), radius * std::cos(lat) * std::cos(lon)};
      m.Vertex(p, float(k) / float(segments), float(i) / float(rings));
    }
  auto at = [&](int i, int k) { return uint32_t(i * (segments + 1) + k); };
  // Cells away from the poles: (v00, v10, v11) then (v11, v01, v00); as lines these give the
  // edge v00-v10 (a latitude), a point, and v01-v00 (a meridian).
  for (int i = 1; i < rings - 1; ++i)
    for (int k = 0; k < segments; ++k) {
      uint32_t v00 = at(i, k), v10 = at(i, k + 1), v11 = at(i + 1, k + 1), v01 = at(i + 1, k);
      m.Triangle(v00, v10, v11);
      m.Triangle(v11, v01, v00);
    }
  // The two pole caps last, one triangle per cell (the pole row's corners coincide).
  for (int k = 0; k < segments; ++k) {
    m.Triangle(at(1, k), at(0, k), at(1, k + 1));
    m.Triangle(at(rings - 1, k), at(rings - 1, k + 1), at(rings, k));
  }
  return m;
}

}  // namespace

mdl::SceneFile MakeMetaBall() {
  mdl::SceneFile scene;
  scene.frameCount = 100;
  scene.cameras.push_back({"Camera01", {0, 0, 90}, {0, 0, 0}, 0.7853982f, 0});
  scene.lights.push_back({"Omni01", {40, 60, 90}, {1, 1, 1}, 15});
  AddMesh(scene, Sphere(30, 16, 24), "Sphere01", "Chrome", {0, 0, 0});
  AddMesh(scene, Sphere(31.5f, 16, 24), "Sphere02", "", {0, 0, 0});
  AddMaterial(scene, "Chrome", "boule.jpg");
  return scene;
}

}  // namespace artgen
