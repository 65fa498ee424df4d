// Part 3, the picture gallery: no scene, only pictures added onto black. Four creatures as screen
// quarters flash with their grey twins and fly at the viewer with echoes; nine pictures approach
// one after another with swinging echoes; a tall castle of three stacked pictures fades in,
// scrolls past and fades out; white flashes mark every change.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "show/show_director.h"
#include "assets/picture_loader.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "scene/timed_quads.h"

namespace {

// The order is fixed by the enum below, whose values are indices into this table: 0-3 creatures,
// 4-12 the nine approaching pictures, 13 white, 14-16 the castle from top to bottom, 17-20 the
// creatures' grey twins, 21 the grey castle. Init loads picture i into slot i, so moving a name
// means moving the enum values too.
constexpr const char* kPictures[22] = {
    "Creature1fix.jpg",   "Creature2fix.jpg", "Creature3fix.jpg",   "Creature4fix.jpg",   "img01fix.jpg",
    "img02fix.jpg",       "img03fix.jpg",     "img04fix.jpg",       "img05fix.jpg",       "img06fix.jpg",
    "img07fix.jpg",       "img08fix.jpg",     "img09fix.jpg",       "blanc.jpg",          "Chateau1fix.jpg",
    "Chateau2fix.jpg",    "Chateau3fix.jpg",  "Creature1NBfix.jpg", "Creature2NBfix.jpg", "Creature3NBfix.jpg",
    "Creature4NBfix.jpg", "ChateauNB.jpg"};
// Each letter-and-1 name is the first index of a run and the code adds an offset to it: P1 + p
// with p from 0 to 8 gives pictures 4 to 12.
enum Picture { C1 = 0, P1 = 4, White = 13, K1 = 14, N1 = 17, CastleGrey = 21 };

struct Flash {
  uint32_t start, fadeIn, hold, fadeOut;  // ms of show time
  float dx, dy, sx, sy;
  int picture;
};
// The four grey twins start at 112000 ms, just as DrawPhase brings the coloured quarters to z 0 at
// full brightness. Later starts sit close to the changes of picture in kPhases.
constexpr Flash kFlashes[15] = {
    {122900, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},      {112000, 100, 100, 800, 6, 8, 0.5f, 0.5f, N1},
    {112000, 100, 100, 800, -6, 8, 0.5f, 0.5f, N1 + 1},     {112000, 100, 100, 800, 6, -8, 0.5f, 0.5f, N1 + 2},
    {112000, 100, 100, 800, -6, -8, 0.5f, 0.5f, N1 + 3},    {125900, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},
    {128400, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},      {131500, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},
    {134099, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},      {137000, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},
    {139900, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},      {142599, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},
    {145400, 100, 200, 1000, 0, 0, 1.2f, 1.2f, White},      {148099, 100, 200, 1000, 0, 0, 1.5f, 1.5f, White},
    {150700, 100, 200, 1000, 0, 0, 1.5f, 1.5f, CastleGrey},
};

// The nine picture phases: (low, high] bounds in seconds and 1 / length. Some bounds are the
// double value of a single-precision constant.
struct PicturePhase {
  // k sets how fast a picture dims: in the phase from 126 to 128.5 s, k is 0.4, so after 1.25 s
  // the brightness is 1 - 1.25 * 0.4 = 0.5.
  double low, high, k;
};
// Widens a float without changing its value, so 131.6f stays about 131.6000061. The end of one
// phase and the start of the next must use the same form, or a frame could fall into a gap between
// them.
constexpr double f(float v) { return static_cast<double>(v); }
constexpr PicturePhase kPhases[9] = {
    {123, 126, 0.3333333333333333},
    {126, 128.5, 0.4},
    {128.5, f(131.6f), 0.32258001004124787},
    {f(131.6f), f(134.2f), 0.38461673895054377},
    {f(134.2f), f(137.1f), 0.3448264975928021},
    {f(137.1f), 140, 0.3448283119534448},
    {140, f(142.7f), 0.3703707889933144},
    {f(142.7f), 145.5, 0.3571424678884584},
    {145.5, f(148.2f), 0.3703707889933144},
};

// The camera stands at z 6 and looks at the origin, so a larger z brings the quad nearer to the
// viewer.
void SetZ(PartQuad& q, float z) {
  for (D3DLVERTEX& v : q) v.z = z;
}

// The four creatures (or any four pictures from first on) on the quarters of the screen.
void DrawQuarters(ShowDirector& d, int first) {
  // Corners come in triangle strip order. Only x and y are replaced, so the depth and grey that
  // the caller set beforehand apply to all four quarters.
  static constexpr float kCorners[4][4][2] = {
      {{6, 8}, {6, 0}, {0, 8}, {0, 0}},
      {{0, 8}, {0, 0}, {-6, 8}, {-6, 0}},
      {{6, 0}, {6, -8}, {0, 0}, {0, -8}},
      {{0, 0}, {0, -8}, {-6, 0}, {-6, -8}},
  };
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 4; ++i) {
      d.partQuad[i].x = kCorners[c][i][0];
      d.partQuad[i].y = kCorners[c][i][1];
    }
    DrawPartQuad(d, d.gallery.pictures[first + c]->d3dTexture);
  }
}

// The castle's three pictures, top to bottom, each 16 units below the one before.
void DrawCastle(ShowDirector& d, float lift) {
  // The moves add up in the shared quad. With lift 30 the three pictures span y 22 to 38, 6 to 22
  // and -10 to 6, edge to edge. Calling this twice in a frame would start the second castle 32
  // units too low, as only Run resets the quad.
  for (D3DLVERTEX& v : d.partQuad) v.y += lift;
  for (int k = 0; k < 3; ++k) {
    if (k > 0)
      for (D3DLVERTEX& v : d.partQuad) v.y -= 16;
    DrawPartQuad(d, d.gallery.pictures[K1 + k]->d3dTexture);
  }
}

// Picks the phase by show time, and the first test that fits draws and returns. The order of the
// tests therefore matters, as each gives only an upper bound and relies on the earlier ones for
// its lower one.
void DrawPhase(ShowDirector& d, double t) {
  PictureGalleryState& s = d.gallery;
  if (t <= 110) return;
  if (t <= 112) {
    // Over two seconds the grey rises from 0 to 1 while z falls from 4 to 0; at 111 s they are 0.5
    // and 2.
    SetGrey(d.partQuad, GreyLevel((t - 110) * 0.5));
    SetZ(d.partQuad, static_cast<float>(4 - 2 * (t - 110)));
    DrawQuarters(d, C1);
    return;
  }
  if (t <= 117.5) {
    SetGrey(d.partQuad, 255);
    SetZ(d.partQuad, 0);
    DrawQuarters(d, C1);
    return;
  }
  if (t <= 123) {
    float dt = static_cast<float>(t - 117.5);
    // The factor is 1 / 5.5, the length of this phase, so the brightness reaches 0 at 123 s. By
    // then z is 5.5, still 0.5 in front of the eye and beyond the near plane at 0.3.
    float b = 1 - dt * 0.18181819f;
    float e = 0.1f * dt;
    for (int j = 0; j < 3; ++j) {
      SetZ(d.partQuad, dt - static_cast<float>(j) * 0.33333334f * e);
      // Echoes are a third darker each, and the clamp stops them going negative: with b at 0.5 the
      // three copies get 0.5, 0.17 and 0.
      SetGrey(d.partQuad, GreyLevel(std::max(b - static_cast<float>(j) * 0.33333334f, 0.0f)));
      DrawQuarters(d, C1);
    }
    return;
  }
  for (int p = 0; p < 9; ++p) {
    const PicturePhase& phase = kPhases[p];
    if (t <= phase.low || t > phase.high) continue;
    double dt = t - phase.low;
    float b = static_cast<float>(1 - dt * phase.k);
    // The sine changes sign, so the echoes swing from behind the picture to in front of it and
    // back.
    float w = std::sin(static_cast<float>(2 * t));
    float z0 = static_cast<float>(0.6 * dt - 1);
    d.device->device->SetTexture(0, s.pictures[P1 + p]->d3dTexture);
    for (int j = 0; j < 3; ++j) {
      SetZ(d.partQuad, z0 - static_cast<float>(j) * 0.33333334f * w);
      SetGrey(d.partQuad, GreyLevel(std::max(b - static_cast<float>(j) * 0.33333334f, 0.0f)));
      d.device->device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, d.partQuad.data(), 4, 0);
    }
    return;
  }
  if (t <= 151) {
    // The factor is 1 / 2.8, the time from 148.2 to 151 s, so u runs from 0 to 1 while z goes from
    // -2 to 0.
    double u = (t - f(148.2f)) * 0.3571424678884584;
    SetGrey(d.partQuad, GreyLevel(u));
    SetZ(d.partQuad, static_cast<float>(2 * u - 2));
    DrawCastle(d, 30);
    return;
  }
  if (t <= 155) {
    // Kept for the fade-out, which holds the castle where the last scrolling frame left it.
    s.scroll = static_cast<float>(-8 * (t - 151));
    SetGrey(d.partQuad, 255);
    SetZ(d.partQuad, 0);
    DrawCastle(d, static_cast<float>(-8 * (t - 151) + 30));
    return;
  }
  SetGrey(d.partQuad, GreyLevel(1 - (t - 155)));
  SetZ(d.partQuad, 0);
  DrawCastle(d, s.scroll + 30);
}

}  // namespace

void PictureGalleryInit(ShowDirector& d) {
  PictureGalleryState& s = d.gallery;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  // Decoded at once on several threads (a frame's worth of time on one), made in order.
  auto decoded = DecodePictures({std::begin(kPictures), std::end(kPictures)}, device.redMask);
  // A picture that could not be decoded ahead is given to the constructor that takes only its
  // name.
  for (int i = 0; i < 22; ++i)
    s.pictures[i] = decoded[i] ? std::make_unique<Texture>(device, kPictures[i], 0, std::move(*decoded[i]))
                               : std::make_unique<Texture>(device, kPictures[i], 0);

  device.SetClipPlanes(0.3f, 15);
  LookAtOrigin(d, 0, 0, 6);
  d3d->GetTransform(D3DTRANSFORMSTATE_WORLD, &d.identityMatrix);

  // The flashes are constructed from this quad, so it has to be filled before the loop below.
  WritePartQuad(d.partQuad, 6, 8, PictureRows::FirstAtTop);
  // Added light makes grey act as brightness: black adds nothing, and overlapping echoes sum up
  // instead of covering each other.
  device.SetAdditiveBlend(true);
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
  SetPictureRasterStates(d3d);

  for (int i = 0; i < 15; ++i) {
    const Flash& fl = kFlashes[i];
    s.flashes[i] = std::make_unique<FadeQuad>(d.partQuad);
    s.flashes[i]->Setup(fl.start, fl.fadeIn, fl.hold, fl.fadeOut, fl.dx, fl.dy, fl.sx, fl.sy);
    s.flashes[i]->Bind(d3d);
  }
}

void PictureGalleryRun(ShowDirector& d) {
  PictureGalleryState& s = d.gallery;
  RenderDevice& device = *d.device;
  double t = d.ShowTime();
  d.partTime = t;
  // DrawQuarters and DrawCastle change the corners in place, so every frame starts from a
  // full-size quad again.
  WritePartQuad(d.partQuad, 6, 8, PictureRows::FirstAtTop);

  device.SetCameraRoll(0);
  device.SetCameraEye(0, 0, 6);
  device.ApplyCamera();
  // While the nine pictures pass, the eye circles with radius 0.2 once in about 6.3 s and the view
  // rolls by up to 0.1. Outside that span the steady camera set above stays in force.
  if (t > 123 && t < f(148.2f)) {
    device.SetCameraEye(static_cast<float>(0.2 * std::cos(t)), static_cast<float>(0.2 * std::sin(t)), 6);
    device.SetCameraRoll(static_cast<float>(0.1 * std::sin(t)));
    device.ApplyCamera();
  }
  // Leaves before drawing, so the fade-out in DrawPhase never gets a time past 156 s, where its
  // grey level would fall below 0.
  if (t > 156) {
    d.SwitchTo(12);
    return;
  }
  DrawPhase(d, t);
  uint32_t ms = Milliseconds(t);
  for (int i = 0; i < 15; ++i) s.flashes[i]->Draw(ms, s.pictures[kFlashes[i].picture]->d3dTexture);
}

void PictureGalleryFree(ShowDirector& d) {
  PictureGalleryState& s = d.gallery;
  d.device->d3d->EvictManagedTextures();
  for (auto& p : s.pictures) p.reset();
  for (auto& q : s.flashes) q.reset();
}
