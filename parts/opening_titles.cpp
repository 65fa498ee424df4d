// Part 10, the opening: a dim, slowly turning background of two added copies of one picture, a
// wobbling flare disc and the group logo, then the eight lines of the poem ending on the title.
// It restarts the show clock, and hands over to the cave flight after 34 s.
#include <cmath>

#include "show/show_director.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "platform/types/d3d_matrix.h"
#include "render/render_device.h"
#include "render/texture_stages.h"
#include "render/vertex_buffer.h"
#include "scene/text_line.h"

namespace {

// 150 steps make a full turn, so the last rim vertex returns to the angle of the first and the fan
// closes.
constexpr int kRimVertices = 151;
constexpr float kRimStep = 0.0418879f;  // 2π / 150

struct PoemLine {
  uint32_t start, fadeIn, hold, fadeOut;  // ms of show time
  const char* text;
  float x, y, width, height, advance, brightness;
};
// The first seven lines follow each other without a gap: 4200 + 500 + 2000 + 500 is 7200, the
// start of the second. The title's times would run to 37.2 s, but the part ends at 34 s, while it
// is still held.
constexpr PoemLine kPoem[8] = {
    {4200, 500, 2000, 500, "Behind the name", 0, -0.9f, 0.03f, 0.03f, 0.05f, 0.9f},
    {7200, 1000, 2000, 1000, "Behind the face", 0, -0.9f, 0.03f, 0.03f, 0.05f, 0.9f},
    {11200, 1000, 2000, 1000, "a soul you can read", 0, -0.9f, 0.03f, 0.03f, 0.05f, 0.9f},
    {15200, 1000, 2000, 1000, "a place to stay", 0, -0.9f, 0.03f, 0.03f, 0.05f, 0.9f},
    {19200, 1000, 2000, 1000, "when light reveals unreal things", 0, -0.9f, 0.03f, 0.03f, 0.05f, 0.9f},
    {23200, 500, 1000, 500, "and mind becomes crazy", 0, -0.9f, 0.03f, 0.03f, 0.05f, 0.9f},
    {25200, 1000, 2000, 1000, "this is", 0, -0.9f, 0.03f, 0.03f, 0.05f, 0.9f},
    {29200, 1000, 5000, 2000, "QUILLON", 0.11f, -0.85f, 0.12f, 0.12f, 0.205f, 1.0f},
};

// Writes x and y only; depth, colour and texture coordinates stay. Corners must come in strip
// order, the +x pair first.
void SetCorners(PartQuad& q, float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  q[0].x = x0, q[0].y = y0;
  q[1].x = x1, q[1].y = y1;
  q[2].x = x2, q[2].y = y2;
  q[3].x = x3, q[3].y = y3;
}

void DrawFlareAndLogo(ShowDirector& d, double t, float r, double pulse, bool fadingIn);

}  // namespace

void OpeningTitlesInit(ShowDirector& d) {
  OpeningTitlesState& s = d.opening;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;

  s.logo = std::make_unique<Texture>(device, "logokestreldebut.jpg", 0);
  s.background = std::make_unique<Texture>(device, "fonddebut.jpg", 0);
  s.flare = std::make_unique<Texture>(device, "lens3.jpg", 0);

  // Run places the lower corner of each pair first, the opposite of WritePartQuad, so
  // FirstAtBottom is what puts the picture's first row at the top.
  WritePartQuad(d.partQuad, 1, 1, PictureRows::FirstAtBottom);

  s.flareDisc = std::make_unique<VertexBuffer>(&device, 152);
  MeshVertex* disc = s.flareDisc->Lock();
  disc[0] = MeshVertex{0, 0, -1, 0xFFFFFF, 0, 0.5f, 0.5f, 0, 0};
  float theta = 0;
  for (int i = 1; i <= kRimVertices; ++i) {
    MeshVertex& m = disc[i];
    m = MeshVertex{0.5f * std::cos(theta),        0.5f * std::sin(theta),        0, 0xFFFFFF, 0,
                   0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta), 0, 0};
    // The second texture coordinates serve as storage for each vertex's wobble, with both values
    // from 0 to 0.49. Run builds the rim's positions from them, while the first texture
    // coordinates set here stay in use.
    m.tu2 = static_cast<float>(d.random.rand() % 50) * 0.01f;  // wobble amplitude
    m.tv2 = static_cast<float>(d.random.rand() % 50) * 0.01f;  // wobble phase
    theta += kRimStep;
  }
  s.flareDisc->Unlock();

  device.SetClipPlanes(0.05f, 10);
  LookAtOrigin(d, 0, 0, 1);

  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  device.SetAdditiveBlend(true);
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);

  for (int i = 0; i < 8; ++i) {
    const PoemLine& p = kPoem[i];
    s.lines[i] = std::make_unique<TextLine>(d.partQuad);
    s.lines[i]->Setup(p.start, p.fadeIn, p.hold, p.fadeOut, p.text, p.x, p.y, p.width, p.height, p.advance,
                      p.brightness, 0.1f, 0.8f, 0);
    s.lines[i]->Bind(d3d);
  }

  // Done after the loading, so the time it takes does not count: the poem's times and the end at
  // 34 s are measured from here.
  d.RestartClock();
  d.showStart = d.Elapsed();

  SetTexturedStages(d3d);
}

void OpeningTitlesRun(ShowDirector& d) {
  OpeningTitlesState& s = d.opening;
  IDirect3DDevice3* d3d = d.device->device;
  double t = d.ShowTime();
  d.partTime = t;
  float r = static_cast<float>(d.random.rand()) * (1.0f / 32767);
  // Swings between 0 and 1 about every 4.5 s, and drives both the size of the disc and the
  // brightness of the logo.
  double pulse = std::fabs(std::sin(0.7 * t));
  // A negative time would give negative grey levels, which wrap to huge values when made unsigned.
  if (t < 0) return;
  // A is the fade-in of the background, B dims it while flare and logo fade in, and C adds the
  // poem.
  enum { A, B, C } phase = t < 2 ? A : t < 5 ? B : C;

  // Background: two added copies of one picture turning at different speeds.
  SetCorners(d.partQuad, 2, -2, 2, 2, -2, -2, -2, 2);
  uint32_t g1, g2;
  if (phase == A) {
    g1 = GreyLevel(0.5 * t);
    g2 = GreyLevel(0.4 * t);
  } else if (phase == B) {
    // Falls by a third per second and stops at a floor: at t = 4 both are 0.34, and the floors of
    // 0.2 and 0.1 are reached before phase C.
    g1 = GreyLevel(std::max(1 - 0.33 * (t - 2), 0.2));
    g2 = GreyLevel(std::max(1 - 0.33 * (t - 2), 0.1));
  } else {
    // The floors of phase B as grey levels: 0.2 × 255 is 51 (0x33), and 0.1 × 255 truncates to 25
    // (0x19).
    g1 = 0x33;
    g2 = 0x19;
  }
  D3DMATRIX world = RotationZ(static_cast<float>(0.2 * t));
  d3d->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  SetGrey(d.partQuad, g1);
  DrawPartQuad(d, s.background->d3dTexture);
  world = RotationZ(static_cast<float>(0.4 * t));
  d3d->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  SetGrey(d.partQuad, g2);
  DrawPartQuad(d, s.background->d3dTexture);

  if (phase != A) {
    DrawFlareAndLogo(d, t, r, pulse, phase == B);
    if (phase == C) {
      for (auto& line : s.lines) line->Draw(Milliseconds(t), d.glyphs);
    }
  }
  if (t > 34) d.SwitchTo(8);
}

namespace {

void DrawFlareAndLogo(ShowDirector& d, double t, float r, double pulse, bool fadingIn) {
  OpeningTitlesState& s = d.opening;
  IDirect3DDevice3* d3d = d.device->device;
  // The flare disc: tilted, breathing with the pulse, its rim wobbling.
  float k = static_cast<float>(1 - 0.2 * pulse);
  D3DMATRIX world = Multiply(
      Multiply(Multiply(RotationZ(static_cast<float>(-0.2 * t)), Scaling(k, k, 1)), RotationX(-0.6f)), RotationY(0.3f));
  // The fourth row holds the translation in Direct3D's matrices: the disc is moved up by 0.2 after
  // it has been turned and scaled.
  world._41 = 0;
  world._42 = 0.2f;
  world._43 = 0;
  d3d->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  MeshVertex* disc = s.flareDisc->Lock();
  // Only the centre vertex changes colour, flickering by up to a fifth through r. While fading in,
  // it rises from 0 at 2 s to almost full at 5 s.
  uint32_t centre = fadingIn ? GreyLevel((1 - 0.2 * r) * (t - 2) * 0.33) : GreyLevel(1 - 0.2 * r);
  disc[0] = MeshVertex{0, 0, 0, GreyWord(centre), 0, 0.5f, 0.5f, 0, 0};
  float theta = 0;
  for (int i = 1; i <= kRimVertices; ++i) {
    MeshVertex& m = disc[i];
    // tv2 is a phase kept in the buffer from frame to frame, and tu2 sets both the size and the
    // speed of the wobble: at 0.49 the radius swings between 0.51 and 1.49, at 0 the vertex stays
    // still. The phase moves twice per frame, so y runs slightly ahead of x, and the speed follows
    // the frame rate.
    m.tv2 += 0.05f * m.tu2;
    m.x = std::cos(theta) * (1 + m.tu2 * std::sin(m.tv2));
    m.tv2 += 0.05f * m.tu2;
    m.y = std::sin(theta) * (1 + m.tu2 * std::sin(m.tv2));
    m.z = 0;
    theta += kRimStep;
  }
  s.flareDisc->Unlock();
  d3d->SetTexture(0, s.flare->d3dTexture);
  s.flareDisc->DrawFan();

  // The group logo, pulsing between 10 % and 50 %.
  SetCorners(d.partQuad, 0.68f, -0.84f, 0.68f, 0.76f, -0.92f, -0.84f, -0.92f, 0.76f);
  // SetCorners does not touch z, so the quad is put back into its plane here.
  for (D3DLVERTEX& q : d.partQuad) q.z = 0;
  // The fade-in takes the 3 s of phase B: at 3.5 s the logo has half its pulsing brightness.
  double logo = fadingIn ? (0.4 * pulse + 0.1) * (t - 2) * 0.33333334f : 0.4 * pulse + 0.1;
  SetGrey(d.partQuad, GreyLevel(logo));
  // Angle 0 removes the disc's tilt and shift from WORLD. The poem is drawn after this without
  // setting WORLD in Run, so it depends on it too.
  world = RotationZ(0);
  d3d->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  DrawPartQuad(d, s.logo->d3dTexture);
}

}  // namespace

// Releases the part's own objects; the glyph textures the poem used belong to the director and
// stay.
void OpeningTitlesFree(ShowDirector& d) {
  OpeningTitlesState& s = d.opening;
  d.device->d3d->EvictManagedTextures();
  for (auto& line : s.lines) line.reset();
  s.logo.reset();
  s.background.reset();
  s.flare.reset();
  s.flareDisc.reset();
}
