// Screenshots of the four flown scenes through the show's own device and scene drawing, from each
// scene's camera at the start, middle and end of what its part shows, set up as the part sets it
// (clip planes, culling, fog, light floor, textures, the city's half turn, the environment maps
// on the columns and cars, the ghost turning additive). Each shot must show the scene: enough lit
// pixels and real contrast, not black and not one flat wall. The city's cars, posed by the
// drawing, must drive front first all the way. The shots are written beside the build ("scene_shots/") to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "assets/texture.h"
#include "platform/d3d/d3d.h"
#include "render/render_device.h"
#include "platform/png/png_file.h"
#include "scene/scene.h"
#include "tests/support/test_window.h"
#include "tests/support/one_display.h"

namespace {

struct Shot {
  const char* file;
  float nearPlane, farPlane, fogEnd;  // fogEnd 0: no fog
  bool cullClockwise, lightFloor;
  std::vector<const char*> mirrored;  // meshes the part environment-maps
  std::vector<int32_t> frames;        // start, middle, end of the flight
};

// The city's camera for a frame: the part cuts at frames 700, 1640 and 2630.
uint32_t CityCamera(int32_t f) { return f > 2630 ? 3 : f > 1640 ? 2 : f > 700 ? 1 : 0; }

struct Stats {
  float lit;       // share of pixels with a channel above 24
  float contrast;  // standard deviation of the grey level, 0..255
};

Stats Measure(const std::vector<uint8_t>& rgb) {
  size_t n = rgb.size() / 3, lit = 0;
  double sum = 0, sum2 = 0;
  for (size_t i = 0; i < n; ++i) {
    uint8_t r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    if (std::max({r, g, b}) > 24) ++lit;
    double grey = 0.3 * r + 0.59 * g + 0.11 * b;
    sum += grey, sum2 += grey * grey;
  }
  double mean = sum / double(n);
  return {float(lit) / float(n), float(std::sqrt(std::max(0.0, sum2 / double(n) - mean * mean)))};
}

// After drawing a frame of the city, every driving vehicle's front (the end of its picture at
// u = 1) leads the way it moves, within about 35 degrees: the half turn of the scene transform
// is allowed for, and the turning keys keep up with the moving ones at the corners.
void ExpectVehiclesDriveForwards(const Scene& scene, int32_t frame) {
  for (const char* name : {"Voit01", "Taxi01", "Bus01", "Decap01", "Voit02", "Police01", "Police02"}) {
    const Mesh* m = scene.FindMesh(name);
    ASSERT_TRUE(m && m->positionSamples.size() > size_t(frame) + 4) << name;
    float front[3] = {0, 0, 0}, back[3] = {0, 0, 0};  // x, z sums and count
    for (const MeshVertex& v : m->workVertices) {
      float* end = v.tu1 > 0.95f ? front : v.tu1 < 0.05f ? back : nullptr;
      if (!end) continue;
      end[0] += v.x, end[1] += v.z, end[2] += 1;
    }
    ASSERT_GT(front[2] * back[2], 0.f) << name;
    const Key &now = m->positionSamples[size_t(frame)], &soon = m->positionSamples[size_t(frame) + 4];
    float dx = front[0] / front[2] - back[0] / back[2], dz = front[1] / front[2] - back[1] / back[2];
    float mx = soon.x - now.x, mz = soon.z - now.z;
    float alignment = (dx * mx + dz * mz) / std::sqrt((dx * dx + dz * dz) * (mx * mx + mz * mz) + 1e-12f);
    EXPECT_GT(alignment, 0.8f) << name << " at frame " << frame << " drives askew or backwards";
  }
}

// The show's device on a headless window of one 16-bit mode.
struct ShowDevice {
  ShowDevice(int w, int h) : screen(w, h) {
    catalogue = OneDisplay({{w, h, 16}});
    device = std::make_unique<RenderDevice>(screen.window, catalogue);
    device->CreateDevice(0, 0, 0);
  }
  TestWindow screen;
  DisplayCatalogue catalogue;
  std::unique_ptr<RenderDevice> device;
};

// The city as the preload leaves it: full brightness, the half turn about y, textures.
void LoadCity(Scene& scene, RenderDevice& device) {
  scene.device = &device;
  scene.lightFloor = {255, 255, 255};
  scene.Load("ville.mdl");
  scene.transform._11 = -1, scene.transform._13 = std::sin(3.14159265f);
  scene.transform._31 = -std::sin(3.14159265f), scene.transform._33 = -1;
  scene.LoadTextures();
}

TEST(SceneShots, CityVehiclesDriveFrontFirstAllTheWay) {
  ShowDevice rig(64, 48);
  Scene scene;
  LoadCity(scene, *rig.device);
  for (int32_t frame = 0; frame + 8 < int32_t(scene.frameCount); frame += 61) {
    rig.device->device->BeginScene();
    scene.Draw(rig.device->device, frame);
    rig.device->device->EndScene();
    ExpectVehiclesDriveForwards(scene, frame);
  }
  scene.FreeTextures();
}

TEST(SceneShots, EachFlightShowsItsSceneAtStartMiddleAndEnd) {
  const Shot shots[] = {
      {"Grotte.mdl", 0.3f, 28, 0, true, false, {}, {0, 774, 1548}},
      {"Cimetierre.mdl",
       0.01f,
       8,
       7,
       true,
       true,
       {"Cav_Col_Int03", "Cav_Pt_Col_Int02", "Cav_Pt_Col_Int01", "Cav_Col_Int02", "Cav_Col_Int01", "Cav_Col_Int04"},
       {0, 1635, 3269}},
      {"tour.mdl", 0.01f, 10, 6, true, true, {}, {0, 1782, 3564}},
      {"ville.mdl",
       0.03f,
       5,
       5,
       false,
       true,
       {"Voit01", "Taxi01", "Gargouille", "Bus01", "Decap01", "Voit02", "Police01", "Police02", "Police03", "Police04"},
       {140, 3235, 6469}},
  };
  const int width = 320, height = 240;
  const std::string folder = std::string(QUILLON_BINARY_DIR) + "/scene_shots";
  std::filesystem::create_directories(folder);
  ShowDevice rig(width, height);
  RenderDevice& device = *rig.device;
  TestWindow& screen = rig.screen;
  IDirect3DDevice3* d3d = device.device;
  Texture envmap(device, "envmap.jpg", 0);

  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file);
    Scene scene;
    if (std::string(shot.file) == "ville.mdl") {
      LoadCity(scene, device);
    } else {
      scene.device = &device;
      if (shot.lightFloor) scene.lightFloor = {255, 255, 255};
      scene.Load(shot.file);
      scene.LoadTextures();
    }
    for (const char* name : shot.mirrored) {
      Mesh* m = scene.FindMesh(name);
      ASSERT_TRUE(m) << name;
      m->flags |= EnvironmentMap;
      m->envTexture = &envmap;
    }
    device.SetCameraEye(0, 0, 10);
    device.SetCameraTarget(0, 0, 0);
    device.SetCameraRoll(0);
    device.SetFieldOfView(1.5707964f);
    device.SetClipPlanes(shot.nearPlane, shot.farPlane);
    device.ApplyCamera();
    d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, shot.cullClockwise ? D3DCULL_CW : D3DCULL_NONE);
    d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    d3d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    if (shot.fogEnd > 0)
      device.FogOn(0, shot.fogEnd, 0.4f);
    else
      device.FogOff();
    device.clearColor = 0;

    for (int32_t frame : shot.frames) {
      SCOPED_TRACE(frame);
      scene.SelectCamera(std::string(shot.file) == "ville.mdl" ? CityCamera(frame) : 0);
      if (Mesh* ghost = scene.FindMesh("Fantome")) ghost->flags = frame > 2780 ? Additive : DepthTest;
      device.ClearFrame(false);
      d3d->BeginScene();
      scene.Draw(d3d, frame);
      d3d->EndScene();
      device.Present();
      const std::vector<uint8_t>& rgb = screen.Screen().Rgb();
      ASSERT_EQ(rgb.size(), size_t(width * height * 3));
      std::string path = folder + "/" + std::string(shot.file).substr(0, std::string(shot.file).size() - 4) + "_" +
                         std::to_string(frame) + ".png";
      EXPECT_EQ(WritePng(path, rgb, width, height), "");
      Stats s = Measure(rgb);
      std::printf("%s frame %d: %.0f %% lit, contrast %.1f\n", shot.file, frame, 100 * s.lit, s.contrast);
      EXPECT_GT(s.lit, 0.08f);
      EXPECT_GT(s.contrast, 6.f);
    }
    scene.FreeTextures();
  }
  device.FogOff();
}

}  // namespace
