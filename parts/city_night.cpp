// Part 2, the city at night: the preloaded city through its four cameras in turn, in black fog
// that opens at the start and closes at the end; ten vehicles and the statue mirror the sky;
// three cut-outs appear over it, a white flash, and twenty lines of party messages.
#include <string>

#include "show/show_director.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "scene/text_line.h"
#include "scene/timed_quads.h"

// Paired by index with kTimings: text i is shown at the times and height of entry i, so both
// tables must change together.
const char* const kCityMessages[20] = {
    "here ya go",
    "this is our second production",
    "this is final version",
    "we all here need to sleep",
    "whoa, what a cool party isn't it ?",
    "this is the best room we have ever",
    "seen for a coding-party",
    "no gamers here (Quill)!",
    "cool organizers (Yes you have the",
    "mike touch!)",
    "Rook plays football like a cat!",
    "special hugs to Vesper and Nightowl",
    "your opening movie KICK ASSSSS!",
    "Best regards to all foreigners here",
    "Cool you've made the travel",
    "We hope you liked this one",
    "join us on IRC #kestrel!",
    "#kestrel #quillon #demos #gothic",
    "http://kestrel.invalid/demo",
    "(the url, nothing else)",
};

namespace {

struct MessageTiming {
  uint32_t start, fadeIn, hold, fadeOut;  // ms of show time
  float y;
};
// Lines come in groups of two to four, 200 ms apart and 0.5 or 1 lower each time. The first starts
// at 340.0 s and its times add up to 7.2 s, so it is over at 347.2 s, before the next group at 348
// s. The last two are over at 394.5 s and 393.7 s, just before the part ends at 395 s.
constexpr MessageTiming kTimings[20] = {
    {340000, 600, 6000, 600, 1},     {340200, 600, 6000, 600, 0.5f},  {340400, 600, 6000, 600, 0},
    {340600, 600, 6000, 600, -0.5f}, {348000, 600, 6000, 600, 1},     {348200, 600, 6000, 600, 0.5f},
    {348400, 600, 6000, 600, 0},     {356000, 600, 6000, 600, 1},     {356200, 600, 6000, 600, 0.5f},
    {356400, 600, 6000, 600, 0},     {356600, 600, 6000, 600, -0.5f}, {364000, 600, 6000, 600, 0.5f},
    {364200, 600, 6000, 600, -0.5f}, {372000, 600, 6000, 600, 0.5f},  {372200, 600, 6000, 600, -0.5f},
    {380200, 600, 6000, 600, 0.5f},  {380400, 600, 6000, 600, 0},     {380600, 600, 6000, 600, -0.5f},
    {387500, 500, 6000, 500, 0.5f},  {387700, 500, 5000, 500, -0.5f},
};
// Each name must exist in the city scene, or Init throws; with fixVoodoo set the list is not
// looked at.
constexpr const char* kMirrored[10] = {"Voit01", "Taxi01",   "Gargouille", "Bus01",    "Decap01",
                                       "Voit02", "Police01", "Police02",   "Police03", "Police04"};

// Slot i takes file number i + 1, so slot 0 loads Fonte21.jpg and slot 63 Fonte264.jpg; slot 254
// has a file of its own. All 65 old textures are released before the first new one is loaded, so
// the two sets are not held at once. CityNightFree leaves the glyphs with the director.
void ReloadAllGlyphs(ShowDirector& d) {
  for (int i = 0; i < 64; ++i) d.glyphs[i].reset();
  d.glyphs[254].reset();
  for (int i = 0; i < 64; ++i)
    d.glyphs[i] = std::make_unique<Texture>(*d.device, "Fonte2" + std::to_string(i + 1) + ".jpg", 0);
  d.glyphs[254] = std::make_unique<Texture>(*d.device, "Fonte1255.jpg", 0);
}

}  // namespace

void CityNightInit(ShowDirector& d) {
  CityNightState& s = d.cityNight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;

  for (int i = 0; i < 4; ++i)
    s.layers[i] = std::make_unique<Texture>(device, "Layer" + std::to_string(i + 1) + ".jpg", 0);
  ReloadAllGlyphs(d);
  for (int i = 0; i < 20; ++i) {
    const MessageTiming& m = kTimings[i];
    s.messages[i] = std::make_unique<TextLine>(d.partQuad);
    s.messages[i]->Setup(m.start, m.fadeIn, m.hold, m.fadeOut, kCityMessages[i], 0, m.y, 0.15f, 0.15f, 0.25f, 0.9f,
                         0.1f, 0.8f, 0);
    s.messages[i]->Bind(d3d);
  }
  s.envmap = std::make_unique<Texture>(device, "envmap.jpg", 0);
  s.white = std::make_unique<Texture>(device, "blanc.jpg", 0);
  if (!d.fixVoodoo) {
    for (const char* name : kMirrored) {
      Mesh* mesh = RequireObject(*d.cityScene, name, "ville.mdl");
      // The flag and the pointer go together, and the mesh does not own the texture: s.envmap has
      // to stay alive while the city is drawn.
      mesh->flags |= EnvironmentMap;
      mesh->envTexture = s.envmap.get();
    }
  }

  // The far plane lies at 5, the same distance the fog is given when fully open.
  device.SetClipPlanes(0.03f, 5);
  LookAtOrigin(d, 0, 0, 10);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device.FogOn(0, 5, 0.4f);
  device.clearColor = 0;

  WritePartQuad(d.partQuad, 0.2f, 0.3f, PictureRows::FirstAtTop);

  s.pictureA = std::make_unique<FadeQuad>(d.partQuad);
  s.pictureA->Setup(304000, 1000, 5000, 1000, -0.3f, -0.23f, 1.3f, 1.15f);
  s.pictureA->Bind(d3d);
  s.pictureB = std::make_unique<ZoomQuad>(d.partQuad);
  s.pictureB->Setup(315000, 1000, 5000, 1000, 0.3f, -0.23f, 1.3f, 1.15f);
  s.pictureB->Bind(d3d);
  s.pictureC = std::make_unique<ApproachQuad>(d.partQuad);
  s.pictureC->Setup(337000, 1000, 5000, 1000, -0.22f, -0.115f, 1.6f, 1.6f);
  s.pictureC->Bind(d3d);
  s.flash = std::make_unique<FadeQuad>(d.partQuad);
  s.flash->Setup(322300, 10, 100, 1000, 0, 0, 3.5f, 3.5f);
  s.flash->Bind(d3d);

  // Stores the WORLD transform the device holds at this moment, so it is an identity only if WORLD
  // was one before.
  d3d->GetTransform(D3DTRANSFORMSTATE_WORLD, &d.identityMatrix);
  s.start = static_cast<float>(d.ShowTime());
  d.partTime = s.start;
  s.camera = 0;
  s.frameBase = 0;
  // camera, frameBase and segmentStart describe the running camera segment and must agree with the
  // selected camera. Run derives the animation frame from them and changes them together at a cut.
  s.segmentStart = s.start;
  d.cityScene->SelectCamera(0);
}

void CityNightRun(ShowDirector& d) {
  CityNightState& s = d.cityNight;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  double t = d.ShowTime();
  d.partTime = t;
  // Seconds since the current segment began, taken before a cut can move segmentStart. The fog's
  // opening also tests for camera 0, otherwise it would repeat after every cut.
  double u = t - s.segmentStart;

  // The fog opens over the first two seconds and closes over the last five.
  if (u < 2 && s.camera == 0)
    device.FogOn(0, static_cast<float>(2.5 * u), static_cast<float>(0.2 * u));
  else if (t > 390)
    device.FogOn(0, static_cast<float>(5 - (t - 390)), 0.4f);
  else
    device.FogOn(0, 5, 0.4f);

  // One cut at most per frame, on the first frame past the segment's last animation frame.
  int32_t n = s.frameBase + static_cast<int32_t>((t - s.segmentStart) * 66);
  // The last animation frame of the first three segments. At 66 frames per second they last about
  // 10.6, 14.3 and 15 s; the fourth has no cut and runs until the part ends.
  static constexpr int kCutAt[3] = {700, 1640, 2630};
  // The test on camera comes first because it also keeps the index inside kCutAt once the fourth
  // camera is running.
  if (s.camera < 3 && n > kCutAt[s.camera]) {
    // The base is the planned cut frame, not n, so a late frame does not shift the animation: if n
    // has reached 703, the new camera still starts at 700.
    s.frameBase = kCutAt[s.camera];
    ++s.camera;
    d.cityScene->SelectCamera(static_cast<uint32_t>(s.camera));
    s.segmentStart = static_cast<float>(t);
  }

  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  // Worked out again instead of reusing n, because a cut has just changed frameBase and
  // segmentStart. Right after a cut the difference is only float rounding, which truncates to 0.
  d.cityScene->Draw(d3d, s.frameBase + static_cast<int32_t>((t - s.segmentStart) * 66));
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);

  PushTransforms(d);
  LookAtOrigin(d, 0, 0, 1, 0, 1.2f);
  device.SetAdditiveBlend(true);
  d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, FALSE);
  uint32_t ms = Milliseconds(t);
  s.pictureA->Draw(ms, s.layers[0]->d3dTexture);
  s.pictureB->Draw(ms, s.layers[1]->d3dTexture);
  s.pictureC->Draw(ms, s.layers[3]->d3dTexture);
  s.flash->Draw(ms, s.white->d3dTexture);
  // The pictures are seen from 1 away with a field of view of 1.2, the messages from 4.5 away with
  // the default one. Moving a draw across this line changes its size on screen.
  LookAtOrigin(d, 0, 0, 4.5f);
  for (auto& line : s.messages) line->Draw(ms, d.glyphs);
  d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE);
  device.SetAdditiveBlend(false);
  PopTransforms(d);

  // The fog distance is 5 - (t - 390), so it is 2.5 at 392.5 s and reaches 0 at 395 s, when the
  // part hands over.
  if (t > 395) d.SwitchTo(11);
}

void CityNightFree(ShowDirector& d) {
  CityNightState& s = d.cityNight;
  d.device->d3d->EvictManagedTextures();
  d.device->FogOff();
  FreeSharedScene(d, d.cityScene);
  s.envmap.reset();
  s.white.reset();
  for (auto& layer : s.layers) layer.reset();
  for (auto& line : s.messages) line.reset();
  s.pictureA.reset();
  s.pictureB.reset();
  s.pictureC.reset();
  s.flash.reset();
}
