// Start-up loading: the loading screen with its ten-block progress bar, and the preload of the
// assets several parts share (six scenes, eighteen pictures, the bitmap font). Runs once, on the
// main thread, before the first part switch; no window messages are taken meanwhile.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/preload.h"

#include "show/show_director.h"
#include "assets/texture.h"
#include "render/render_device.h"
#include "scene/scene.h"

namespace {

// Lit quads facing the loading camera, normal (0, 0, 1), vertex 0 at texture (0, 0).
D3DVERTEX QuadVertex(float x, float y, float u, float v) { return D3DVERTEX{x, y, 0, 0, 0, 1, u, v}; }

// The loading picture, 7.2 x 9.6 units; u runs from +x to −x, which the loading camera (on +z)
// shows from left to right.
std::array<D3DVERTEX, 4> LoadingPictureQuad() {
  return {QuadVertex(3.6f, 4.8f, 0, 0), QuadVertex(3.6f, -4.8f, 0, 1), QuadVertex(-3.6f, 4.8f, 1, 0),
          QuadVertex(-3.6f, -4.8f, 1, 1)};
}

// Progress block i (0..9): 0.36 wide, stepping by 0.24 towards −x, so neighbours overlap.
std::array<D3DVERTEX, 4> ProgressBlockQuad(int i) {
  const double scale = 0.3f;  // the single-precision 0.3, widened
  const float xa = static_cast<float>((4.3 - 0.8 * i) * scale);
  const float xb = static_cast<float>((3.1 - 0.8 * i) * scale);
  return {QuadVertex(xa, -3.96f, 0, 0), QuadVertex(xa, -4.44f, 0, 1), QuadVertex(xb, -3.96f, 1, 0),
          QuadVertex(xb, -4.44f, 1, 1)};
}

void SetLoadingCamera(RenderDevice& device) {
  device.SetCameraEye(0, 0, 8);
  device.SetCameraTarget(0, 0, 0);
  device.SetCameraRoll(0);
  device.SetFieldOfView(1.2f);
  device.SetClipPlanes(0.01f, 20.0f);
  device.ApplyCamera();
  device.device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
}

void DrawQuad(RenderDevice& device, IDirect3DTexture2* texture, std::array<D3DVERTEX, 4> quad) {
  device.device->SetTexture(0, texture);
  device.DrawStrip(quad.data(), 4);
}

std::unique_ptr<Texture> LoadPicture(RenderDevice* device, const char* fileName) {
  return std::make_unique<Texture>(*device, fileName, 0);
}

// A new scene of the director's device; a lit floor lifts its darkest baked colours to white.
std::unique_ptr<Scene> NewScene(RenderDevice* device, bool floor) {
  auto scene = std::make_unique<Scene>();
  scene->device = device;
  if (floor) scene->lightFloor = {255, 255, 255};
  return scene;
}

}  // namespace

void DrawLoadingScreen(ShowDirector& d) {
  SetLoadingCamera(*d.device);
  d.loadingScreen = LoadPicture(d.device, "isloadingscreen256.jpg");
  DrawQuad(*d.device, d.loadingScreen->d3dTexture, LoadingPictureQuad());
}

void DrawLoadingProgress(ShowDirector& d, int step) {
  IDirect3DDevice3* d3d = d.device->device;
  SetLoadingCamera(*d.device);
  d.device->ClearFrame(false);
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  d.device->lastResult = d3d->BeginScene();
  DrawQuad(*d.device, d.loadingPicture->d3dTexture, LoadingPictureQuad());
  for (int i = 0; i < step; ++i) DrawQuad(*d.device, d.filledBlock->d3dTexture, ProgressBlockQuad(i));
  // The frames over every block; where neighbours overlap the additive blend shows brighter.
  d3d->SetTexture(0, d.blockFrame->d3dTexture);
  d.device->SetAdditiveBlend(true);
  for (int i = 0; i < 10; ++i) {
    std::array<D3DVERTEX, 4> quad = ProgressBlockQuad(i);
    d.device->DrawStrip(quad.data(), 4);
  }
  d.device->SetAdditiveBlend(false);
  d.device->lastResult = d3d->EndScene();
  d.device->Present();
}

void PreloadSharedAssets(ShowDirector& d) {
  d.loadingPicture = LoadPicture(d.device, "isloadingscreen256.jpg");
  d.filledBlock = LoadPicture(d.device, "lens2.jpg");
  d.blockFrame = LoadPicture(d.device, "lens6.jpg");
  DrawLoadingProgress(d, 1);

  d.cityScene = NewScene(d.device, true);
  d.cityScene->Load("ville.mdl");
  DrawLoadingProgress(d, 2);
  // A half turn about y, with sin π as the floating-point sine gives it (not quite 0).
  const float sinPi = static_cast<float>(std::sin(std::numbers::pi));
  D3DMATRIX& turn = d.cityScene->transform;
  turn._11 = -1, turn._12 = 0, turn._13 = sinPi;
  turn._21 = 0, turn._22 = 1, turn._23 = 0;
  turn._31 = -sinPi, turn._32 = 0, turn._33 = -1;
  d.cityScene->LoadTextures();
  d.cityScene->SelectCamera(0);
  DrawLoadingProgress(d, 3);

  d.cemeteryScene = NewScene(d.device, true);
  d.cemeteryScene->Load("Cimetierre.mdl");
  DrawLoadingProgress(d, 4);
  d.cemeteryScene->LoadTextures();
  DrawLoadingProgress(d, 5);

  d.caveScene = NewScene(d.device, false);
  d.caveScene->Load("Grotte.mdl");
  DrawLoadingProgress(d, 6);
  d.caveScene->LoadTextures();

  d.towerScene = NewScene(d.device, true);
  DrawLoadingProgress(d, 7);
  d.towerScene->Load("tour.mdl");
  DrawLoadingProgress(d, 8);
  d.towerScene->LoadTextures();
  DrawLoadingProgress(d, 9);

  d.particleScene = NewScene(d.device, false);  // its textures are never drawn
  d.particleScene->Load("Particle.mdl");
  DrawLoadingProgress(d, 10);

  d.metaballScene = NewScene(d.device, true);
  d.metaballScene->Load("MetaBall.mdl");
  d.metaballScene->LoadTextures();

  char name[32];
  for (int i = 0; i < 18; ++i) {
    std::snprintf(name, sizeof name, "pic%d.jpg", i + 1);
    d.pictures[static_cast<size_t>(i)] = LoadPicture(d.device, name);
  }
  for (int i = 0; i < 62; ++i) {
    std::snprintf(name, sizeof name, "Fonte2%d.jpg", i + 1);
    d.glyphs[static_cast<size_t>(i)] = LoadPicture(d.device, name);
  }
  d.glyphs[254] = LoadPicture(d.device, "Fonte1255.jpg");

  d.loadingPicture.reset();
  d.filledBlock.reset();
  d.blockFrame.reset();
  d.loadingScreen.reset();
}
