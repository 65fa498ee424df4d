// Part 7, water and greetings: the embossed water fills the view under a wandering light, a cloud
// of 400 glow sprites breathes around a circling camera, the names of friendly groups come and go,
// white flashes light the beats, and the part ends in a fade to black.
#include <algorithm>
#include <cmath>

#include "show/show_director.h"
#include "assets/texture.h"
#include "effects/embossed_water.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "platform/crt/message_text.h"
#include "render/render_device.h"
#include "render/texture_stages.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "scene/text_line.h"
#include "scene/timed_quads.h"

// Fictional groups of the lengths the layout was made for; two with a space after the first letter.
const char* const kGreetings[21] = {
    "Nocturn",              // 7
    "Crimson Lantern",      // 15
    "Ashen Gate",           // 10
    "Moonveil",             // 8
    "Grail",                // 5
    "Lanternfx",            // 9
    "Dark Mirror",          // 11
    "Onyx",                 // 4
    "Vigil",                // 5
    "Vesper",               // 6
    "Spectral Arc",         // 12
    "K ite",                // 5, a space after the first letter
    "T hrenos",             // 8, a space after the first letter
    "Children of the Owl",  // 19
    "Crypt",                // 5
    "Midnight Owls",        // 13
    "Bellwethers",          // 11
    "Stone Chimeras",       // 14
    "Wraith",               // 6
    "Nightjar",             // 8
    "Emberfall",            // 9
};

namespace {

// Entry i places line i of kGreetings, so both tables must keep the same length and order.
struct GreetingPlace {
  uint32_t start;
  float x, y;
};
constexpr GreetingPlace kPlaces[21] = {
    {247500, 0.1f, 0.3f},  {249000, -0.1f, 0.4f},  {250700, 0, -0.2f},    {251500, 0, 0.3f},     {253500, 0, 0.3f},
    {256000, 0, 0},        {257000, 0, 0.2f},      {258000, 0, -0.2f},    {259500, 0, 0.2f},     {261500, 0, -0.1f},
    {263000, 0, -0.1f},    {264500, -0.1f, 0.1f},  {266500, 0.1f, 0.2f},  {268500, 0.2f, 0.2f},  {270500, 0.1f, 0.2f},
    {273500, 0, 0.3f},     {274500, -0.2f, -0.2f}, {276000, 0.2f, -0.2f}, {277000, -0.1f, 0.3f}, {278500, 0.1f, -0.2f},
    {279000, -0.1f, 0.2f},
};
constexpr uint32_t kFlashStarts[8] = {247000, 250000, 254500, 261000, 268200, 270000, 272000, 275000};
constexpr double kPi = 3.14159265359;

// The glow cloud around a circling camera: q scales the sprites' brightness.
void DrawCloud(ShowDirector& d, double t, float q) {
  WaterGreetingsState& s = d.waterGreetings;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  // Blending and these stages are not put back at the end of the function; only the transforms
  // are.
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  SetPlainAdditiveStages(d3d);
  d3d->SetTexture(0, s.glow->d3dTexture);
  // This equals 0.05 * sin(2t), so the cloud swells and shrinks within 0.05 times its stored size
  // and passes through 0 about every 1.57 s.
  float w = static_cast<float>(0.1f * std::sin(t) * std::cos(t));

  PushTransforms(d);
  WaterLight l = EmbossedWater::LightPath(t);
  // The eye circles at radius 1.4 and height -1, once in about 3.14 s, while the target follows
  // the water's light path with x reversed.
  device.SetCameraEye(static_cast<float>(1.4 * std::cos(2 * t)), -1, static_cast<float>(1.4 * std::sin(2 * t)));
  device.SetCameraTarget(-0.7f * l.x, 0.7f * l.y, 0);
  device.ApplyCamera();
  D3DMATRIX v;
  // Has to come after ApplyCamera, since the sprites are turned by the matrix it sets. Direct3D
  // multiplies row vectors, so the camera's right and up axes are the first two columns, not rows.
  d3d->GetTransform(D3DTRANSFORMSTATE_VIEW, &v);
  // The sprite corners follow the camera's right and up axes in world space.
  const float sr[4] = {0.06f, 0.06f, -0.06f, -0.06f}, su[4] = {0.06f, -0.06f, 0.06f, -0.06f};
  const float tu[4] = {0.002f, 0.002f, 0.998f, 0.998f}, tv[4] = {0.002f, 0.998f, 0.002f, 0.998f};
  D3DVECTOR offset[4];
  for (int i = 0; i < 4; ++i)
    offset[i] = D3DVECTOR{sr[i] * v._11 + su[i] * v._12 + v._14, sr[i] * v._21 + su[i] * v._22 + v._24,
                          sr[i] * v._31 + su[i] * v._32 + v._34};
  for (int i = 0; i < 400; ++i) {
    // The two clouds swap when w changes sign. At that moment every sprite centre is at the
    // origin, so the change of positions does not show as a jump.
    const WaterGreetingsState::Particle& p = w >= 0 ? s.cloudA[i] : s.cloudB[i];
    D3DVECTOR c{w * p.x, w * p.y, w * p.z};
    // Value times q must stay within 0 to 1, or the result would spill into the neighbouring
    // colour channel. A value of 1 at q = 0.5 gives 127.5, cut to 127.
    auto channel = [q](float value) { return static_cast<uint32_t>(static_cast<int64_t>(value * q * 255.0)); };
    D3DCOLOR color = 0xFF000000u + (channel(p.r) << 16) + (channel(p.g) << 8) + channel(p.b);
    for (int k = 0; k < 4; ++k)
      d.partQuad[k] = D3DLVERTEX{c.x + offset[k].x, c.y + offset[k].y, c.z + offset[k].z, 0, color, 0, tu[k], tv[k]};
    // The shared quad is only scratch space here: Direct3D has taken the vertices by the time the
    // call returns, so the next sprite can overwrite them.
    d3d->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, d.partQuad.data(), 4, 0);
  }
  PopTransforms(d);
}

// Run raises k, m and a together from 0 to 0.6, 1 and 0.4 during the fade-in, then holds them
// there.
void DrawWater(ShowDirector& d, double t, float k, float m, float a) {
  WaterGreetingsState& s = d.waterGreetings;
  s.grid->Draw(t, k, m, a, s.heightMap->d3dTexture, s.inverseMap->d3dTexture, s.water->d3dTexture);
}

}  // namespace

void WaterGreetingsInit(ShowDirector& d) {
  WaterGreetingsState& s = d.waterGreetings;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;

  s.heightMap = std::make_unique<Texture>(device, "bump-shifted.jpg", 0);
  s.water = std::make_unique<Texture>(device, "eau.jpg", 0);
  s.inverseMap = std::make_unique<Texture>(device, "bump-inverted-shifted.jpg", 0);
  s.glow = std::make_unique<Texture>(device, "lens2.jpg", 0);
  s.white = std::make_unique<Texture>(device, "blanc.jpg", 0);
  s.grid = std::make_unique<EmbossedWater>(device);

  // The lines, flashes and darkening below are all constructed from this quad, so it must be
  // written first.
  WritePartQuad(d.partQuad, 0.2f, 0.3f, PictureRows::FirstAtTop);

  for (int i = 0; i < 21; ++i) {
    s.greetings[i] = std::make_unique<TextLine>(d.partQuad);
    s.greetings[i]->Setup(kPlaces[i].start, 2000, 1, 2000, kGreetings[i], kPlaces[i].x, kPlaces[i].y, 0.04f, 0.04f,
                          0.06f, 1.0f, 1.0f, 0, 1);
    s.greetings[i]->Bind(d3d);
  }
  for (int i = 0; i < 8; ++i) {
    s.flashes[i] = std::make_unique<FadeQuad>(d.partQuad);
    s.flashes[i]->Setup(kFlashStarts[i], 10, 100, 1000, 0, 0, 30, 25);
    s.flashes[i]->Bind(d3d);
  }
  s.darken = std::make_unique<DarkenQuad>(d.partQuad);
  s.darken->Setup(280000, 5400, 3.5f, 3.0f, 1);
  s.darken->Bind(d3d);

  // Without a depth test the drawing order alone decides what lies on top: water, cloud,
  // greetings, flashes, then the darkening.
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  // Nothing is dropped for facing away, whichever way a sprite or quad is turned.
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device.SetClipPlanes(0.05f, 5);
  LookAtOrigin(d, 0, 0, 1, 0, 1.2f);

  Mesh* knot = RequireObject(*d.particleScene, "Torus Knot01", "Particle.mdl");
  int n = knot->vertexCount;
  // Both limits protect the divisions below: n = 0 would divide by zero in 400 / n, and n above
  // 400 would make 400 / n zero and then divide i by it.
  if (n < 1 || n > 400) ThrowMessageText("The object [%s] needs 1 to 400 vertices (has %d)", "Torus Knot01", n);
  // Each call advances the director's shared generator, so adding, removing or reordering calls
  // changes every later particle.
  auto draw = [&d] { return static_cast<double>(d.random.rand()) / 32767; };
  // With 100 vertices each one serves 4 particles. With 150 it is 400 / 150 = 2, so from particle
  // 300 on the index would pass 149 and is held there.
  for (int i = 0; i < 400; ++i) {
    // Each vertex serves 400 / n particles in turn; when n does not divide 400 the last particles
    // would run past the object's vertices, so they take its last one.
    const MeshVertex& base = knot->vertices[std::min(i / (400 / n), n - 1)];
    auto& a = s.cloudA[i];
    auto& b = s.cloudB[i];
    // The sine of a random angle spreads the particle by up to 2 units around its vertex, with
    // more of them near the two ends than in the middle. DrawCloud later shrinks this by w, to at
    // most 0.1.
    a.x = static_cast<float>(base.x + 2 * std::sin(2 * kPi * draw()));
    a.y = static_cast<float>(base.y + 2 * std::sin(2 * kPi * draw()));
    a.z = static_cast<float>(base.z + 2 * std::sin(2 * kPi * draw()));
    a.r = static_cast<float>(draw());
    a.g = static_cast<float>(draw());
    a.b = static_cast<float>(draw());
    // The second cloud uses the same vertices with fresh random numbers, so its shape and colours
    // differ from the first.
    b.x = static_cast<float>(base.x + 2 * std::cos(2 * kPi * draw()));
    b.y = static_cast<float>(base.y + 2 * std::cos(2 * kPi * draw()));
    b.z = static_cast<float>(base.z + 2 * std::sin(2 * kPi * draw()));
    b.r = static_cast<float>(draw());
    b.g = static_cast<float>(draw());
    b.b = static_cast<float>(draw());
  }
  // Takes partTime as it stands instead of reading the clock again, so the time spent loading
  // above counts towards the fade-in.
  s.start = d.partTime;
}

void WaterGreetingsRun(ShowDirector& d) {
  WaterGreetingsState& s = d.waterGreetings;
  double t = d.ShowTime();
  d.partTime = t;
  uint32_t ms = Milliseconds(t);
  if (t < 285) {
    if (t <= 243) {
      // Skips drawing while no time has passed since the start, when everything would still have
      // zero strength.
      if (t - s.start > 0) {
        // Rises to 1 at 243 s: with a start at 240.4 s, f is 0.5 at 241.7 s, so the water gets
        // 0.3, 0.5 and 0.2.
        double f = (t - s.start) / (243 - s.start);
        DrawWater(d, t, static_cast<float>(0.6 * f), static_cast<float>(f), 0.4f * static_cast<float>(f));
        DrawCloud(d, t, static_cast<float>(f));
      }
    } else {
      DrawWater(d, t, 0.6f, 1, 0.4f);
      DrawCloud(d, t, 1);
    }
    // Every line and flash is drawn on every frame and given the time; the start handed to Setup
    // tells each one when its turn comes.
    for (auto& line : s.greetings) line->Draw(ms, d.glyphs);
    for (auto& flash : s.flashes) flash->Draw(ms, s.white->d3dTexture);
  }
  // Stands outside the block above, so from 285 s until the switch after 287 s it is the only
  // thing drawn.
  s.darken->Draw(ms, s.white->d3dTexture);
  if (t > 287) d.SwitchTo(9);
}

void WaterGreetingsFree(ShowDirector& d) {
  WaterGreetingsState& s = d.waterGreetings;
  IDirect3DDevice3* d3d = d.device->device;
  d.device->d3d->EvictManagedTextures();
  s.heightMap.reset();
  s.water.reset();
  s.inverseMap.reset();
  s.glow.reset();
  s.grid.reset();
  s.white.reset();
  for (auto& line : s.greetings) line.reset();
  for (auto& flash : s.flashes) flash.reset();
  s.darken.reset();
  // The knot's vertices were only read in Init and copied into the clouds, so nothing in this part
  // still points into the scene.
  FreeSharedScene(d, d.particleScene);
  // Leaves the texture stages in the plain additive setup for whatever draws next.
  SetPlainAdditiveStages(d3d);
}
