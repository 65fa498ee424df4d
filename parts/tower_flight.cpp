// Part 12, the tower and its ghost: the preloaded tower along its camera in black fog, rising out
// of a darkening; late in the flight the ghost turns to light; the group logo comes and goes, two
// bursts of light flash, and from 207 s the fog closes in.
#include "show/show_director.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "render/texture_stages.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "scene/timed_quads.h"

// Sets up the tower's device state, the overlay quads and the start time from which Run counts
// scene frames.
void TowerFlightInit(ShowDirector& d) {
  TowerFlightState& s = d.towerFlight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;

  device.SetClipPlanes(0.01f, 10);
  LookAtOrigin(d, 0, 0, 10);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);

  s.logo = std::make_unique<Texture>(device, d.fixVoodoo ? "logokestrelfix.jpg" : "logokestrel.jpg", 0);
  s.white = std::make_unique<Texture>(device, "blanc.jpg", 0);
  s.burst = std::make_unique<Texture>(device, "mask2.jpg", 0);
  device.FogOn(0, 6, 0.4f);
  // Clearing to black lets the tower dissolve into the fog without an outline.
  device.clearColor = 0;

  s.ghost = RequireObject(*d.towerScene, "Fantome", "tour.mdl");

  WritePartQuad(d.partQuad, 1, 1, PictureRows::FirstAtTop);

  s.darken = std::make_unique<DarkenQuad>(d.partQuad);
  // Starts at 156000 ms, the moment the gallery hands over, so the tower comes up out of the dark.
  s.darken->Setup(156000, 6000, 3.5f, 3.0f, 0);
  s.darken->Bind(d3d);
  float scale = d.fixVoodoo ? 0.7f : 0.8f;
  s.logoQuad = std::make_unique<FadeQuad>(d.partQuad);
  s.logoQuad->Setup(179000, 1000, 5000, 1000, -0.48f, -0.9f, scale, scale);
  s.logoQuad->Bind(d3d);
  const uint32_t flashStart[2] = {184600, 190100};
  for (int i = 0; i < 2; ++i) {
    s.flashes[i] = std::make_unique<FadeQuad>(d.partQuad);
    s.flashes[i]->Setup(flashStart[i], 10, 100, 1000, 0, 0, 3.5f, 3.5f);
    s.flashes[i]->Bind(d3d);
  }

  s.start = static_cast<float>(d.ShowTime());
  d.partTime = s.start;

  SetTexturedStages(d3d);
}

void TowerFlightRun(ShowDirector& d) {
  TowerFlightState& s = d.towerFlight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  double t = d.ShowTime();
  d.partTime = t;

  // Plays 66 scene frames a second from the part's own start. Frame 2780 comes after about 42 s
  // and frame 3680 after about 56 s, which is past the switch at 210 s for a start near 156 s.
  int32_t frame = static_cast<int32_t>((t - s.start) * 66);
  // Replaces the ghost's flags instead of adding to them, so any others are dropped.
  if (frame > 2780) s.ghost->flags = d.fixVoodoo ? (Additive | DepthTest) : Additive;
  if (frame < 3680) d.towerScene->Draw(d3d, frame);

  // The overlays need their own camera, no fog to tint them and no depth test, or the tower could
  // hide them. All of it is put back below because the next frame's scene depends on it.
  PushTransforms(d);
  LookAtOrigin(d, 0, 0, 1);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, FALSE);
  device.SetAdditiveBlend(true);
  uint32_t ms = Milliseconds(t);
  s.darken->Draw(ms, s.white->d3dTexture);
  s.logoQuad->Draw(ms, s.logo->d3dTexture);
  for (auto& flash : s.flashes) flash->Draw(ms, s.burst->d3dTexture);
  device.SetAdditiveBlend(false);
  d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  PopTransforms(d);

  // Draws the far limit of the fog in from 6 by 2.95 a second: 3.05 at 208 s and 0.1 at 209 s.
  if (t > 207) device.SetFogRange(0, static_cast<float>(6 - 2.95 * (t - 207)), 0.4f);
  if (t > 210) d.SwitchTo(5);
}

void TowerFlightFree(ShowDirector& d) {
  TowerFlightState& s = d.towerFlight;
  // Fog is device state and would carry over into the next part.
  d.device->FogOff();
  d.device->d3d->EvictManagedTextures();
  s.darken.reset();
  s.logoQuad.reset();
  for (auto& flash : s.flashes) flash.reset();
  s.logo.reset();
  s.white.reset();
  s.burst.reset();
  FreeSharedScene(d, d.towerScene);
}
