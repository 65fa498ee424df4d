// "Particle.mdl": the torus knot whose vertices seed the water part's glow cloud. The part reads
// only the vertex positions (400 at most; 400 here, so each glow sprite has a vertex of its own)
// and scales them by at most 0.05, so the knot spans about +-7 units around the origin.
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {

mdl::SceneFile MakeParticle() {
  const int segments = 100, sides = 4;  // 400 vertices
  const float tube = 0.9f, scale = 2.2f;
  auto knot = [&](float phi) {  // a (2, 3) torus knot
    float r = std::cos(3 * phi) + 2;
    return Vec3{r * std::cos(2 * phi), -std::sin(3 * phi), r * std::sin(2 * phi)} * scale;
  };
  Mesh m;
  for (int i = 0; i < segments; ++i) {
    float phi = 2 * kPi * float(i) / segments;
    Vec3 p = knot(phi), t = Normalised(knot(phi + 0.01f) - knot(phi - 0.01f));
    Vec3 up = Normalised(Cross(t, Vec3{0, 1, 0}));
    Vec3 side = Cross(up, t);
    for (int k = 0; k < sides; ++k) {
      float a = 2 * kPi * float(k) / sides;
      m.Vertex(p + (up * std::cos(a) + side * std::sin(a)) * tube, float(k) / sides, float(i) / segments);
    }
  }
  for (int i = 0; i < segments; ++i)
    for (int k = 0; k < sides; ++k) {
      uint32_t a = uint32_t(i * sides + k), b = uint32_t(i * sides + (k + 1) % sides);
      uint32_t c = uint32_t(((i + 1) % segments) * sides + (k + 1) % sides),
               d = uint32_t(((i + 1) % segments) * sides + k);
      m.Quad(a, b, c, d);
    }
  mdl::SceneFile scene;
  scene.frameCount = 100;
  AddMesh(scene, m, "Torus Knot01", "", {0, 0, 0});
  return scene;
}

}  // namespace artgen
