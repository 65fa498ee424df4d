// Scene objects: look-ups, camera choice, material links, light kinds, vertex setters.
#include <gtest/gtest.h>

#include "tests/support/memory_mdl_source.h"

namespace {

// Builds small scenes in memory and checks the links and derived values that loading and the
// setters leave in them. Most tests fill an mdl::SceneFile with records, pass it to LoadScene and
// follow the pointers of the scene that comes back; the light and vertex tests use Light and Scene
// directly. Of two meshes with one name the earlier record is found, while of several such
// materials the last is linked.
TEST(Scene, FindMeshIsExactAndCaseSensitive) {
  mdl::SceneFile f;
  f.meshes = {Triangle("Tombe"), Triangle("Fantome"), Triangle("Fantome")};
  auto scene = LoadScene(f);
  EXPECT_EQ(scene->FindMesh("Fantome"), scene->meshes.first->next);
  EXPECT_EQ(scene->FindMesh("fantome"), nullptr);
  EXPECT_EQ(scene->FindMesh("Fant"), nullptr);
}

TEST(Scene, CurrentCameraIsTheLastUntilOneIsSelected) {
  mdl::SceneFile f;
  for (const char* name : {"Cam01", "Cam02", "Cam03", "Cam04"}) f.cameras.push_back({name, {}, {0, 0, 1}});
  auto scene = LoadScene(f);
  EXPECT_EQ(scene->currentCamera->name, "Cam04");
  scene->SelectCamera(0);
  EXPECT_EQ(scene->currentCamera->name, "Cam01");
  scene->SelectCamera(3);
  EXPECT_EQ(scene->currentCamera->name, "Cam04");
  // Indices count from 0, so 4 is one past the last camera: it clears the current camera rather
  // than keeping Cam04.
  scene->SelectCamera(4);
  EXPECT_EQ(scene->currentCamera, nullptr);
}

TEST(Scene, MeshesLinkTheLastMaterialOfTheirNameOrNone) {
  mdl::SceneFile f;
  f.meshes = {Triangle("Particle", ""), Triangle("Rail", "metal"), Triangle("Door", "Metal")};
  // Records 0, 2 and 3 share a name, so Rail must get c.jpg from record 3; Door shows that case
  // counts.
  f.materials = {{"metal", "a.jpg"}, {"", "empty.jpg"}, {"metal", "b.jpg"}, {"metal", "c.jpg"}};
  auto scene = LoadScene(f);
  EXPECT_EQ(scene->FindMesh("Particle")->material->textureFile, "empty.jpg");  // an empty name matches too
  EXPECT_EQ(scene->FindMesh("Rail")->material->textureFile, "c.jpg");
  EXPECT_EQ(scene->FindMesh("Door")->material, nullptr);

  mdl::SceneFile particle;
  particle.meshes = {Triangle("Particle", "")};
  EXPECT_EQ(LoadScene(particle)->meshes.first->material, nullptr);
}

TEST(Scene, LightKindsComeFromTheNameWhichIsKeptLowerCased) {
  struct Case {
    const char* name;
    bool lensFlare, fly;
    const char* kept;
  };
  // FLY_lensflare holds both words and the lens flare wins: isFly stays false.
  for (const Case& c : {Case{"Omni01", false, false, "omni01"}, Case{"LensFlare02", true, false, "lensflare02"},
                        Case{"FLY_lensflare", true, false, "fly_lensflare"}, Case{"Firefly", false, true, "firefly"},
                        Case{"", false, false, ""}}) {
    Light light(c.name);
    EXPECT_EQ(light.isLensFlare, c.lensFlare) << c.name;
    EXPECT_EQ(light.isFly, c.fly) << c.name;
    EXPECT_EQ(light.name, c.kept);
  }
}

TEST(Scene, VertexSettersKeepTheFirstPositionAndWidenTheRange) {
  Scene scene;
  Mesh* mesh = scene.AddMesh("M");
  mesh->SetVertexCount(2);
  mesh->SetVertexPosition(0, 1, -2, 3);
  mesh->SetVertexPosition(0, 100, 100, 100);
  mesh->SetVertexPosition(5, 500, 500, 500);  // past the count: ignored
  EXPECT_EQ(mesh->vertices[0].x, 1);
  EXPECT_EQ(mesh->vertices[0].z, 3);
  // One range serves all three axes: from (1, −2, 3) the maximum is z and the minimum y. The two
  // ignored calls must not widen it.
  EXPECT_EQ(scene.coordinateMax, 3);
  EXPECT_EQ(scene.coordinateMin, -2);
  // Setting texture coordinates also resets the diffuse colour to 0, hence the nonzero value put
  // there first.
  mesh->vertices[1].diffuse = 0x123456;
  mesh->SetTextureCoordinates(1, 0.5f, 0.25f);
  EXPECT_EQ(mesh->vertices[1].diffuse, 0u);
  EXPECT_EQ(mesh->vertices[1].tv1, 0.25f);
}

TEST(Scene, FinishingAMeshGivesUnitNormalsAndTheCentre) {
  mdl::SceneFile f;
  mdl::MeshRecord quad;
  quad.name = "Quad";
  // The fifth position repeats the first and still counts in the centre: (0 + 2 + 2 + 0 + 0) / 5 =
  // 0.8, where the middle of the square is 1.
  quad.positions = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
  quad.faces = {{0, 1, 2}, {0, 2, 3}, {4, 4, 4}};  // the last one is degenerate
  f.meshes = {quad};
  auto scene = LoadScene(f);
  const Mesh& mesh = *scene->meshes.first;
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(mesh.normals[v].z, 1) << v;
    EXPECT_EQ(mesh.normals[v].x, 0);
  }
  EXPECT_EQ(mesh.normals[4].z, 0);  // only in a degenerate face: no direction
  EXPECT_FLOAT_EQ(mesh.centre.x, 0.8f);
  EXPECT_FLOAT_EQ(mesh.centre.y, 0.8f);
  EXPECT_EQ(mesh.flags, uint32_t(DepthTest));
}

}  // namespace
