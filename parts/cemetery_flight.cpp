// Part 6, the cemetery flight: the preloaded cemetery along its camera in black fog, six columns
// mirroring the night sky, a gargoyle that fades in and away, the cave's flash dying out, and at
// the end a darkening while the fog closes to black.
#include "show/show_director.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "scene/timed_quads.h"

namespace {

// The order decides the slot each mesh takes in s.columns: Cav_Col_Int03 goes to 0, Cav_Col_Int04
// to 5. A name the scene lacks makes RequireObject throw.
constexpr const char* kColumns[6] = {"Cav_Col_Int03", "Cav_Pt_Col_Int02", "Cav_Pt_Col_Int01",
                                     "Cav_Col_Int02", "Cav_Col_Int01",    "Cav_Col_Int04"};

}  // namespace

// d.cemeteryScene must be loaded before this runs: the columns are looked up in it, and Run draws
// it without a null test.
void CemeteryFlightInit(ShowDirector& d) {
  CemeteryFlightState& s = d.cemeteryFlight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;

  WritePartQuad(d.partQuad, 1, 1.5f, PictureRows::FirstAtTop);

  device.SetClipPlanes(0.01f, 8);
  LookAtOrigin(d, 0, 0, 10);

  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
  device.SetAdditiveBlend(false);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);

  s.gargoyle = std::make_unique<Texture>(device, "Gargouille.jpg", 0);
  s.white = std::make_unique<Texture>(device, "blanc.jpg", 0);
  s.envmap = std::make_unique<Texture>(device, "envmap.jpg", 0);

  if (!d.fixVoodoo) {
    for (int i = 0; i < 6; ++i) {
      Mesh* column = RequireObject(*d.cemeteryScene, kColumns[i], "Cimetierre.mdl");
      column->flags |= EnvironmentMap;
      // A raw pointer: s.envmap keeps the ownership, so the texture must outlive the drawing of
      // this mesh.
      column->envTexture = s.envmap.get();
      s.columns[i] = column;
    }
  }

  s.gargoyleQuad = std::make_unique<FadeQuad>(d.partQuad);
  s.gargoyleQuad->Setup(57200, 2000, 6000, 1000, -0.8f, -0.6f, 0.6f, 0.6f);
  s.gargoyleQuad->Bind(d3d);
  s.darken = std::make_unique<DarkenQuad>(d.partQuad);
  s.darken->Setup(105000, 1000, 3.5f, 3.0f, 1);
  s.darken->Bind(d3d);
  s.flash = std::make_unique<FadeQuad>(d.partQuad);
  s.flash->Setup(57200, 1, 100, 1000, 0, 0, 3.5f, 3.5f);
  s.flash->Bind(d3d);

  device.FogOn(0, 7, 0.4f);
  device.clearColor = 0;
  // Read after the textures are loaded, so loading does not use up animation frames; Run counts
  // them from here.
  s.start = static_cast<float>(d.ShowTime());
  d.partTime = s.start;
}

void CemeteryFlightRun(ShowDirector& d) {
  CemeteryFlightState& s = d.cemeteryFlight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  double t = d.ShowTime();
  d.partTime = t;

  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  // 66 animation frames per second: 10 s after the start gives frame 660, and frame 3400 comes
  // after about 51.5 s. From then on the scene is skipped and just the overlays are drawn.
  int32_t frame = static_cast<int32_t>((t - s.start) * 66);
  if (frame < 3400) d.cemeteryScene->Draw(d3d, frame);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);

  PushTransforms(d);
  LookAtOrigin(d, 0, 0, 1);
  // Fog would tint the overlays too, so it is off for them and on again before the next frame's
  // scene.
  d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, FALSE);
  device.SetAdditiveBlend(true);
  uint32_t ms = Milliseconds(t);
  s.gargoyleQuad->Draw(ms, s.gargoyle->d3dTexture);
  s.darken->Draw(ms, s.white->d3dTexture);
  s.flash->Draw(ms, s.white->d3dTexture);
  device.SetAdditiveBlend(false);
  d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE);
  PopTransforms(d);

  // Close the fog: everything fogged goes black.
  if (t >= 105.7) device.SetFogRange(0, 0, 1);

  // Comes 1.3 s after the fog has closed at 105.7, so the part ends on black.
  if (t > 107) d.SwitchTo(3);
}

void CemeteryFlightFree(ShowDirector& d) {
  CemeteryFlightState& s = d.cemeteryFlight;
  d.device->FogOff();
  d.device->d3d->EvictManagedTextures();
  // Does nothing when the show loops, so the next round finds the scene still loaded.
  FreeSharedScene(d, d.cemeteryScene);
  s.gargoyle.reset();
  s.white.reset();
  s.envmap.reset();
  s.gargoyleQuad.reset();
  s.darken.reset();
  s.flash.reset();
}
