// The static lighting bake: hand-computed colours, the floors, the specular spill past 255.
#include <gtest/gtest.h>

#include "tests/support/memory_mdl_source.h"

namespace {

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

TEST(LightingBake, WithoutLightsTheFloorDecides) {
  mdl::SceneFile f;
  f.meshes = {Triangle("Particle")};
  auto black = LoadScene(f);
  auto white = LoadScene(f, {255, 255, 255});
  for (uint32_t v = 0; v < 3; ++v) {
    EXPECT_EQ(black->meshes.first->vertices[v].diffuse, 0u);
    EXPECT_EQ(white->meshes.first->vertices[v].diffuse, 0xFFFFFFu);
    EXPECT_EQ(white->meshes.first->vertices[v].specular, 0u);
  }
  auto brightScene = LoadScene(f, {300, 300, 300});
  const MeshVertex& bright = brightScene->meshes.first->vertices[0];
  EXPECT_EQ(bright.diffuse, 0xFFFFFFu);
  EXPECT_EQ(bright.specular, Rgb(45, 45, 45));
}

TEST(LightingBake, ALightBehindTheSurfaceColorsItsVertices) {
  // The triangle's normal is +z; the light sits at z = -1, so it shines along the normal.
  // Vertex 0: r = 1, z = 1, factor 0.2, mean colour 1995/2000: trunc(0.8 * trunc(0.9975 * 255 * c)).
  // Vertex 1: r = sqrt 2, z = 0.7071, factor 0.1: trunc(0.9 * trunc(0.99646 * 255 * c)).
  mdl::SceneFile f;
  f.meshes = {Triangle("Wall")};
  f.lights = {{"Omni01", {0, 0, -1}, {1, 0.5f, 0}, 1}};
  auto scene = LoadScene(f);
  const Mesh& mesh = *scene->meshes.first;
  EXPECT_EQ(mesh.vertices[0].diffuse, Rgb(203, 101, 0));
  EXPECT_EQ(mesh.vertices[1].diffuse, Rgb(228, 114, 0));
  EXPECT_EQ(mesh.vertices[0].specular, 0u);

  // Raised to the floor channel by channel.
  auto floored = LoadScene(f, {0, 110, 20});
  EXPECT_EQ(floored->meshes.first->vertices[0].diffuse, Rgb(203, 110, 20));
}

TEST(LightingBake, LightsThatDoNotCount) {
  struct Case {
    const char* what;
    mdl::LightRecord light;
  };
  for (const Case& c : {Case{"in front of the surface", {"Omni01", {0, 0, 1}, {1, 1, 1}, 1}},
                        Case{"a lens flare", {"LensFlare01", {0, 0, -1}, {1, 1, 1}, 1}},
                        Case{"a fly light", {"Fly01", {0, 0, -1}, {1, 1, 1}, 1}},
                        Case{"out of reach", {"Omni01", {0, 0, -500}, {1, 1, 1}, 0.1f}}}) {
    mdl::SceneFile f;
    f.meshes = {Triangle("Wall")};
    f.lights = {c.light};
    EXPECT_EQ(LoadScene(f, {7, 7, 7})->meshes.first->vertices[0].diffuse, Rgb(7, 7, 7)) << c.what;
  }
}

}  // namespace
