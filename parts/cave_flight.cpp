// Part 8, the cave flight: the preloaded cave scene along its camera for 1549 animation frames,
// a turning mask that opens over it, the title fading out, and a white flash rising at the end
// that the cemetery flight takes over.
#include "show/show_director.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "scene/scene.h"
#include "scene/text_line.h"
#include "scene/timed_quads.h"

void CaveFlightInit(ShowDirector& d) {
  CaveFlightState& s = d.caveFlight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  s.mask = std::make_unique<Texture>(device, "mask1.jpg", 0);
  s.white = std::make_unique<Texture>(device, "blanc.jpg", 0);

  device.SetClipPlanes(0.3f, 28);
  LookAtOrigin(d, 0, 0, 10);

  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
  device.SetAdditiveBlend(false);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  device.FogOff();

  // The quad has to be written before the title and the flash are built from it.
  WritePartQuad(d.partQuad, 1, 1, PictureRows::FirstAtBottom);
  s.title = std::make_unique<TextLine>(d.partQuad);
  s.title->Setup(34000, 1, 3000, 2000, "QUILLON", 0.11f, -0.85f, 0.12f, 0.12f, 0.205f, 1.0f, 0.1f, 0.8f, 0);
  s.title->Bind(d3d);
  s.flash = std::make_unique<FadeQuad>(d.partQuad);
  s.flash->Setup(57000, 500, 500, 1, 0, 0, 3.5f, 3.5f);
  s.flash->Bind(d3d);

  device.clearColor = 0;
  s.start = static_cast<float>(d.ShowTime());
  d.partTime = s.start;
  d.caveScene->SelectCamera(0);
}

void CaveFlightRun(ShowDirector& d) {
  CaveFlightState& s = d.caveFlight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  double t = d.ShowTime();
  d.partTime = t;
  // At 66 frames a second, the 1549 frames last about 23.5 seconds from s.start.
  int32_t frame = static_cast<int32_t>((t - s.start) * 66);
  d.caveScene->Draw(d3d, frame);

  // c goes from 0 to 1 in two seconds, after which the mask is no longer drawn. Halfway, at c =
  // 0.5, the half-width h is 0.54 and the grey is 127.
  float c = static_cast<float>((t - s.start) * 0.5);
  if (c < 1) {
    PushTransforms(d);
    device.SetAdditiveBlend(true);
    LookAtOrigin(d, 0, 0, 0.3f, static_cast<float>(t));
    float h = 0.2f * (c + 2.2f);
    D3DCOLOR grey = GreyWord(static_cast<uint32_t>(static_cast<int32_t>(c * 255)));
    const float x[4] = {h, h, -h, -h}, y[4] = {h, -h, h, -h}, u[4] = {1, 1, 0, 0}, v[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) d.maskQuad[i] = MeshVertex{x[i], y[i], 0, grey, 0, u[i], v[i], 0, 0};
    DrawMaskQuad(d, s.mask->d3dTexture);
    device.SetAdditiveBlend(false);
    PopTransforms(d);
  }

  // Title and flash go over the finished cave picture, so the depth test is off to keep cave walls
  // from hiding them. Both states are put back afterwards because Init sets them just once, and
  // the next frame's cave is drawn with whatever is left here.
  device.SetAdditiveBlend(true);
  device.SetDepthTest(false);
  PushTransforms(d);
  LookAtOrigin(d, 0, 0, 1);
  // The overlays run on show time, not on time since s.start, so starting this part later moves
  // the flight but not the title or the flash.
  uint32_t ms = Milliseconds(t);
  s.title->Draw(ms, d.glyphs);
  s.flash->Draw(ms, s.white->d3dTexture);
  PopTransforms(d);
  device.SetAdditiveBlend(false);
  device.SetDepthTest(true);

  if (static_cast<int32_t>((t - s.start) * 66) > 1548) d.SwitchTo(6);
}

// Run dereferences the title, the flash and the white texture unchecked, so after this it must not
// be called until Init has built them again.
void CaveFlightFree(ShowDirector& d) {
  CaveFlightState& s = d.caveFlight;
  d.device->d3d->EvictManagedTextures();
  FreeSharedScene(d, d.caveScene);
  s.mask.reset();
  s.white.reset();
  s.title.reset();
  s.flash.reset();
}
