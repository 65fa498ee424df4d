// Drawing a scene through the real render device and software 3D device, checked by the draw
// log's recorded states and by the posed vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "assets/texture.h"
#include "platform/d3d/device_rasterizer.h"
#include "platform/png/png_file.h"
#include "tests/render/device_rig.h"
#include "tests/support/memory_mdl_source.h"

namespace {

// Loads a scene into a real device for one test. The record is written out as bytes and read back
// through Scene::Load, so the test also passes through the file format.
struct SceneRig {
  explicit SceneRig(const mdl::SceneFile& file, bool multitexture = true) {
    // The catalogue is changed before SetUp, because the device made there takes its abilities
    // from it.
    rig.catalogue.device.multitexture = multitexture;
    device = rig.SetUp();
    scene = std::make_unique<Scene>();
    scene->device = device.get();
    MemoryMdlSource source(mdl::Write(file));
    scene->Load(source);
    // Logging starts after loading, so entry 0 is the first draw a test makes. Draw does not clear
    // the log, so a second call appends to the first one's entries.
    d3d().Rasterizer().EnableDrawLog(true);
  }
  IDirect3DDevice3& d3d() { return *device->device; }
  // Each record holds the state at the moment of its draw, while Render and State give what is
  // left after it. The tests compare the two to tell a state that was set from one that was
  // restored.
  const std::vector<raster::DrawRecord>& Log() { return d3d().Rasterizer().DrawLog(); }
  DWORD Render(D3DRENDERSTATETYPE s) { return d3d().State().render[s]; }
  void Draw(int32_t frame) {
    d3d().BeginScene();
    scene->Draw(&d3d(), frame);
    d3d().EndScene();
  }

  // Members are destroyed in reverse order: the scene goes before the device it points to, and the
  // device before the rig that made it. Keep this order.
  DeviceRig rig;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<Scene> scene;
};

// The camera stands at z = -5 and looks at the origin, so meshes near the origin lie in front of
// it. The 10 file frames become 20 scene frames.
mdl::SceneFile OneCamera() {
  mdl::SceneFile f;
  f.frameCount = 10;
  f.cameras = {{"Cam01", {0, 0, -5}, {0, 0, 0}}};
  return f;
}

TEST(SceneDraw, FrameMinusOneKeepsTheCameraButPosesMeshes) {
  mdl::SceneFile f = OneCamera();
  f.frameCount = 7;  // 14 scene frames: 4294967295 mod 14 = 3
  f.meshes = {Triangle("Car")};
  mdl::TrackRecord camera = NamedTrack("Cam01");
  camera.positionKeys = {{0, {0, 0, -5}}, {7, {0, 5, -5}}};
  mdl::TrackRecord car = NamedTrack("Car");
  car.positionKeys = {{0, {0, 0, 0}}, {7, {14, 0, 0}}};
  f.tracks = {camera, car};
  SceneRig r(f);
  // An eye that the scene's camera track never reaches, so a view left alone by Draw(-1) can be
  // told from one set by the track.
  r.device->SetCameraEye(9, 9, 9);
  r.device->ApplyCamera();
  D3DMATRIX view = r.d3d().State().view;
  r.scene->eye = {1, 2, 3};

  r.Draw(-1);
  EXPECT_EQ(r.d3d().State().view, view);
  EXPECT_EQ(r.scene->eye.x, 1);
  const Mesh& mesh = *r.scene->meshes.first;
  // Vertex 1 of the triangle rests at x = 1 and the mesh has no turn, so its posed x is 1 plus the
  // sample of frame 3.
  EXPECT_FLOAT_EQ(mesh.workVertices[1].x, 1 + mesh.positionSamples[3].x);
  // Guards the check above: were samples 0 and 3 equal, a mesh posed at frame 0 would pass too.
  EXPECT_NE(mesh.positionSamples[3].x, mesh.positionSamples[0].x);

  r.Draw(5);
  EXPECT_FALSE(r.d3d().State().view == view);
  EXPECT_EQ(r.scene->eye.y, r.scene->currentCamera->positionSamples[5].y);
}

// In these cases bit 0x001 turns on additive blending, 0x002 keeps the depth test on, and 0x040
// draws the same three indices as a line list. Without 0x002 the depth test is off during the
// draw, yet every case must end with depth testing on and blending off.
TEST(SceneDraw, FlagsSetTheirStatesAndRestoreThem) {
  struct Case {
    uint32_t flags;
    D3DPRIMITIVETYPE type;
    DWORD blend, z;
  };
  for (const Case& c : {Case{0x001, D3DPT_TRIANGLELIST, TRUE, FALSE}, Case{0x003, D3DPT_TRIANGLELIST, TRUE, TRUE},
                        Case{0x040, D3DPT_LINELIST, FALSE, FALSE}, Case{0x002, D3DPT_TRIANGLELIST, FALSE, TRUE}}) {
    mdl::SceneFile f = OneCamera();
    f.meshes = {Triangle("M")};
    SceneRig r(f);
    r.scene->meshes.first->flags = c.flags;
    r.Draw(0);
    ASSERT_GE(r.Log().size(), 1u);
    const raster::DrawRecord& draw = r.Log()[0];
    EXPECT_EQ(draw.type, c.type) << c.flags;
    EXPECT_EQ(draw.fvf, D3DFVF_MESHVERTEX);
    EXPECT_EQ(draw.indexCount, 3u);
    EXPECT_EQ(draw.state.render[D3DRENDERSTATE_ALPHABLENDENABLE], c.blend) << c.flags;
    EXPECT_EQ(draw.state.render[D3DRENDERSTATE_ZENABLE], c.z) << c.flags;
    if (c.blend) {
      EXPECT_EQ(draw.state.render[D3DRENDERSTATE_SRCBLEND], DWORD(D3DBLEND_ONE));
      EXPECT_EQ(draw.state.render[D3DRENDERSTATE_DESTBLEND], DWORD(D3DBLEND_ONE));
    }
    EXPECT_EQ(r.Render(D3DRENDERSTATE_ZENABLE), DWORD(TRUE)) << c.flags;
    EXPECT_EQ(r.Render(D3DRENDERSTATE_ALPHABLENDENABLE), DWORD(FALSE)) << c.flags;
  }
}

TEST(SceneDraw, OwnTransformAndColorKeyHoldOnlyForTheirMesh) {
  mdl::SceneFile f = OneCamera();
  f.meshes = {Triangle("Sign"), Triangle("Wall")};
  SceneRig r(f);
  D3DMATRIX world = r.d3d().State().world;
  Mesh& sign = *r.scene->meshes.first;
  sign.flags |= OwnTransform | ColorKey;
  // Moves the mesh 3 along x, which makes its matrix differ from the world matrix saved above;
  // otherwise the check that the second mesh gets the old world back would prove nothing.
  sign.matrix._41 = 3;
  r.Draw(0);
  ASSERT_GE(r.Log().size(), 2u);
  EXPECT_EQ(r.Log()[0].state.world, sign.matrix);
  EXPECT_EQ(r.Log()[0].state.render[D3DRENDERSTATE_COLORKEYENABLE], DWORD(TRUE));
  EXPECT_EQ(r.Log()[1].state.world, world);
  EXPECT_EQ(r.Log()[1].state.render[D3DRENDERSTATE_COLORKEYENABLE], DWORD(FALSE));
  // Whatever the draw pushed for the mesh's own matrix must be popped again, or the stack would
  // grow with each frame.
  EXPECT_EQ(r.device->transformStack.Size(), 0u);
}

// With both blend factors at one, a fogged mesh would add the fog colour to a picture that already
// holds it, so fog is off for the draw and on again afterwards.
TEST(SceneDraw, AdditiveMeshesSuspendTheFog) {
  mdl::SceneFile f = OneCamera();
  f.meshes = {Triangle("Ghost")};
  SceneRig r(f);
  r.device->FogOn(10, 100, 0.01f);
  ASSERT_TRUE(r.device->fogActive);
  r.scene->meshes.first->flags = Additive;
  r.Draw(0);
  EXPECT_EQ(r.Log()[0].state.render[D3DRENDERSTATE_FOGENABLE], DWORD(FALSE));
  EXPECT_EQ(r.Render(D3DRENDERSTATE_FOGENABLE), DWORD(TRUE));
}

TEST(SceneDraw, MaterialsChooseTheTexture) {
  // A material without a picture keeps the texture set before; no material draws untextured.
  mdl::SceneFile f = OneCamera();
  // The order matters: the mesh without a material sets stage 0 to null, so drawn first it would
  // take away the texture that "Plain" is meant to inherit.
  f.meshes = {Triangle("Plain", "plain"), Triangle("Bare")};
  f.materials = {{"plain", ""}};
  SceneRig r(f);
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 8;
  desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
  IDirectDrawSurface4* surface = nullptr;
  ASSERT_EQ(r.device->ddraw4->CreateSurface(&desc, &surface, nullptr), DD_OK);
  IDirect3DTexture2* before = nullptr;
  ASSERT_EQ(surface->QueryInterface(&before), DD_OK);
  r.d3d().SetTexture(0, before);
  r.Draw(0);
  ASSERT_GE(r.Log().size(), 2u);
  EXPECT_EQ(r.Log()[0].state.texture[0], before);
  EXPECT_EQ(r.Log()[1].state.texture[0], nullptr);
  before->Release();
  surface->Release();
}

TEST(SceneDraw, LoadTexturesMakesThePicturesTheMaterialsName) {
  mdl::SceneFile f = OneCamera();
  f.meshes = {Triangle("Tower", "wall")};
  f.materials = {{"wall", "C:\\3dsmax2.5\\maps\\ChateauNB.jpg"}, {"plain", ""}};
  SceneRig r(f);
  r.scene->LoadTextures();
  const Material& wall = *r.scene->materials.first;
  ASSERT_NE(wall.texture, nullptr);
  EXPECT_EQ(wall.next->texture, nullptr);
  r.Draw(0);
  EXPECT_EQ(r.Log()[0].state.texture[0], wall.texture->d3dTexture);
  r.scene->FreeTextures();
  // Freeing also clears the material's pointer, so nothing refers to the released texture and a
  // later load can fill it again.
  EXPECT_EQ(wall.texture, nullptr);
  r.scene->LoadTextures();  // again after freeing
  EXPECT_NE(wall.texture, nullptr);
}

// The half turn about y acts on offsets from the pivot (10, 0, 0). Car's vertex 0 at x = 11 has
// offset 1, which becomes -1 and lands at 9; vertex 2 goes from z = 2 to -2. Bus has the same
// shape but no rotation keys, so it keeps 11 and 2.
TEST(SceneDraw, TheSceneTransformTurnsRotatingMeshesAboutTheirPivot) {
  mdl::SceneFile f = OneCamera();
  mdl::MeshRecord car;
  car.name = "Car";
  car.positions = {{11, 0, 0}, {10, 1, 0}, {10, 0, 2}};
  car.faces = {{0, 1, 2}};
  car.pivot = {10, 0, 0};
  mdl::MeshRecord bus = car;
  bus.name = "Bus";
  f.meshes = {car, bus};
  mdl::TrackRecord turning = NamedTrack("Car");  // stands at its pivot, no turn of its own
  turning.positionKeys = {{0, {10, 0, 0}}, {5, {10, 0, 0}}};
  // Two keys are needed even for no turn, since a single rotation key gives a mesh no samples and
  // it would not count as rotating.
  turning.rotationKeys = {{0, {0, 1, 0}, 0}, {5, {0, 1, 0}, 0}};
  mdl::TrackRecord moving = NamedTrack("Bus");  // moves, never turns
  moving.positionKeys = {{0, {10, 0, 0}}, {5, {10, 0, 0}}};
  f.tracks = {turning, moving};
  SceneRig r(f);
  D3DMATRIX halfTurn;
  halfTurn._11 = -1, halfTurn._22 = 1, halfTurn._33 = -1, halfTurn._44 = 1;
  r.scene->transform = halfTurn;
  r.Draw(3);
  const std::vector<MeshVertex>& turned = r.scene->FindMesh("Car")->workVertices;
  EXPECT_NEAR(turned[0].x, 9, 1e-5);
  EXPECT_NEAR(turned[1].y, 1, 1e-5);
  EXPECT_NEAR(turned[2].z, -2, 1e-5);
  const std::vector<MeshVertex>& moved = r.scene->FindMesh("Bus")->workVertices;
  EXPECT_NEAR(moved[0].x, 11, 1e-5);
  EXPECT_NEAR(moved[2].z, 2, 1e-5);
}

// With a second stage the environment map is added in the same draw. Without one the mesh is drawn
// twice, the second time with the map on stage 0 and the second coordinate set.
TEST(SceneDraw, EnvironmentMapsWithAndWithoutASecondStage) {
  for (bool multitexture : {true, false}) {
    mdl::SceneFile f = OneCamera();
    f.meshes = {Triangle("Column", "stone")};
    f.materials = {{"stone", "stone.jpg"}};
    SceneRig r(f, multitexture);
    ASSERT_EQ(r.device->canMultitexture, multitexture);
    Texture picture(*r.device, 8, 8), chrome(*r.device, 8, 8);
    Mesh& mesh = *r.scene->meshes.first;
    mesh.material->texture = &picture;
    mesh.envTexture = &chrome;
    mesh.flags |= EnvironmentMap;
    r.Draw(0);
    // The local picture is destroyed before the scene, so the material must not keep pointing to
    // it.
    mesh.material->texture = nullptr;
    ASSERT_EQ(r.Log().size(), multitexture ? 1u : 2u);
    const DeviceState& first = r.Log()[0].state;
    EXPECT_EQ(first.texture[0], picture.d3dTexture);
    if (multitexture) {
      EXPECT_EQ(first.texture[1], chrome.d3dTexture);
      EXPECT_EQ(first.stage[1][D3DTSS_COLOROP], DWORD(D3DTOP_ADD));
      EXPECT_EQ(first.stage[1][D3DTSS_TEXCOORDINDEX], 1u);
    } else {
      EXPECT_EQ(first.stage[1][D3DTSS_COLOROP], DWORD(D3DTOP_DISABLE));
      const DeviceState& second = r.Log()[1].state;
      EXPECT_EQ(second.texture[0], chrome.d3dTexture);
      EXPECT_EQ(second.render[D3DRENDERSTATE_ALPHABLENDENABLE], DWORD(TRUE));
      EXPECT_EQ(second.render[D3DRENDERSTATE_SRCBLEND], DWORD(D3DBLEND_ONE));
      // The result is map + picture * map: a map value of 0.5 over a picture value of 0.4 gives
      // 0.5 + 0.2 = 0.7.
      EXPECT_EQ(second.render[D3DRENDERSTATE_DESTBLEND], DWORD(D3DBLEND_SRCCOLOR));
      EXPECT_EQ(second.stage[0][D3DTSS_TEXCOORDINDEX], 1u);
    }
    const DeviceState& after = r.d3d().State();
    EXPECT_EQ(after.stage[0][D3DTSS_TEXCOORDINDEX], 0u);
    EXPECT_EQ(after.stage[1][D3DTSS_COLOROP], DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(after.render[D3DRENDERSTATE_ALPHABLENDENABLE], DWORD(FALSE));
    // Sphere-map coordinates of the +z normal through the camera looking along +z: the centre.
    EXPECT_NEAR(mesh.vertices[0].tu2, 0.5f, 1e-5);
    EXPECT_NEAR(mesh.vertices[0].tv2, 0.5f, 1e-5);
  }
}

TEST(SceneDraw, LensFlaresFaceTheCameraAdditivelyWithoutCulling) {
  mdl::SceneFile f = OneCamera();
  mdl::TrackRecord camera = NamedTrack("Cam01");
  camera.positionKeys = {{0, {0, 0, -5}}};
  f.tracks = {camera};
  f.lights = {{"LensFlare01", {0, 0, 5}, {1, 1, 1}, 1}, {"Omni01", {0, 0, 5}, {1, 1, 1}, 1}};
  SceneRig r(f);
  // Set to something other than D3DCULL_NONE, so that both the change for the flare and the return
  // to the old mode are visible.
  r.d3d().SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
  r.Draw(0);
  // The scene has no meshes, and the light named Omni01 at the same place draws nothing.
  ASSERT_EQ(r.Log().size(), 1u);  // one flare
  const raster::DrawRecord& flare = r.Log()[0];
  EXPECT_EQ(flare.type, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(flare.vertexCount, 4u);
  EXPECT_EQ(flare.state.render[D3DRENDERSTATE_CULLMODE], DWORD(D3DCULL_NONE));
  EXPECT_EQ(flare.state.render[D3DRENDERSTATE_ZENABLE], DWORD(FALSE));
  EXPECT_EQ(flare.state.render[D3DRENDERSTATE_ALPHABLENDENABLE], DWORD(TRUE));
  EXPECT_EQ(r.Render(D3DRENDERSTATE_CULLMODE), DWORD(D3DCULL_CCW));
  EXPECT_EQ(r.Render(D3DRENDERSTATE_ZENABLE), DWORD(TRUE));
  EXPECT_EQ(r.Render(D3DRENDERSTATE_ALPHABLENDENABLE), DWORD(FALSE));
  EXPECT_EQ(r.d3d().State().light[D3DLIGHTSTATE_AMBIENT], 0xFFFFFFu);
}

mdl::MeshRecord Square(std::string name, float half, float z) {
  mdl::MeshRecord m;
  m.name = std::move(name);
  m.positions = {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}};
  m.faces = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};  // both windings: seen from either side
  return m;
}

TEST(SceneDraw, ThePictureShowsBakedColorsAndAdditiveMeshes) {
  mdl::SceneFile f = OneCamera();
  f.meshes = {Square("Wall", 1, 0), Square("Glow", 0.25f, -1)};
  DeviceRig rig;
  rig.catalogue.device.threads = 2;
  auto device = rig.SetUp();
  Scene scene;
  scene.device = device.get();
  // Must be set before Load, which bakes the vertex colours. With no lights in the file, both
  // squares get exactly this floor colour.
  scene.lightFloor = {160, 80, 40};
  MemoryMdlSource source(mdl::Write(f));
  scene.Load(source);
  scene.FindMesh("Glow")->flags = Additive;
  device->SetCameraEye(0, 0, -5);
  device->SetFieldOfView(0.7853982f);
  device->SetClipPlanes(1, 100);
  device->ApplyCamera();
  device->ClearFrame(false);
  device->device->BeginScene();
  scene.Draw(device->device, 0);
  device->device->EndScene();
  device->Present();

  const OffscreenPresenter& screen = rig.Screen();
  ASSERT_EQ(screen.Width(), 640);
  auto pixel = [&screen](int x, int y) {
    // Three bytes a pixel in rows of 640: pixel (200, 240) starts at byte (240 * 640 + 200) * 3 =
    // 461400.
    const uint8_t* p = &screen.Rgb()[(size_t(y) * 640 + x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto expectNear = [](std::array<int, 3> got, std::array<int, 3> want, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 12) << where << " channel " << c;
  };
  expectNear(pixel(200, 240), {160, 80, 40}, "wall");
  // Both squares carry the floor colour, so the additive one doubles it: 160 + 160 is held at 255,
  // 80 + 80 = 160 and 40 + 40 = 80.
  expectNear(pixel(320, 240), {255, 160, 80}, "glow over the wall");
  expectNear(pixel(20, 20), {0, 0, 0}, "background");
  // The picture is written for viewing only when the variable names a directory; the checks above
  // do not depend on it.
  if (const char* out = std::getenv("QUILLON_TEST_PICTURES")) {
    EXPECT_EQ(WritePng(std::string(out) + "/scene_draw.png", screen.Rgb(), 640, 480), "");
  }
}

}  // namespace
