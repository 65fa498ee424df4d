// Part 11, the end credits: a portrait in four lit quarters fades in over the credits scrolling on
// a gently waving grid, seen through a mask; it fades out, the end picture comes, and the show
// quits or, looping, rewinds the music and starts again with the opening.
#include <algorithm>
#include <cmath>
#include <string>

#include "show/show_director.h"
#include "show/soundtrack_requests.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "render/texture_stages.h"
#include "render/vertex_buffer.h"
#include "scene/timed_quads.h"

namespace {

// Corners run top then bottom at +x, then the same at -x, as a triangle strip needs. u grows from
// +x to -x, the direction WritePartQuad uses too.
void WriteMaskQuad(MaskQuad& q, D3DCOLOR color) {
  const float x[4] = {0.6f, 0.6f, -0.6f, -0.6f}, y[4] = {0.75f, -0.75f, 0.75f, -0.75f};
  const float u[4] = {0, 0, 1, 1}, v[4] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) q[i] = MeshVertex{x[i], y[i], 0, color, 0, u[i], v[i], 0, 0};
}

// Rewrites depth, colour and the first texture coordinates of the 11 × 11 grid; x and y stay as
// Init wrote them. The sine depends on the row g and on t, so each row moves as one and the wave
// travels across the rows.
void DrawWavingCredits(ShowDirector& d, double t, float r, D3DCOLOR color) {
  EndCreditsState& s = d.endCredits;
  MeshVertex* v = s.grid->Lock();
  for (int g = 0; g <= 10; ++g)
    for (int c = 0; c <= 10; ++c) {
      MeshVertex& m = v[g * 11 + c];
      m.z = static_cast<float>(0.06 * std::sin(0.31830987 * g + t));
      m.tu1 = static_cast<float>(1 - 0.1 * c + 0.001 * r);
      m.tv1 = static_cast<float>(1 - 0.1 * g + 0.02 * t);
      m.diffuse = color;
    }
  // Adds to the coordinates just written, so the totals are 0.05 × t of scrolling and a sideways
  // shake of 0.002 × r. One picture height passes in 20 s. t is show time, so near 400 s tv1 is
  // about 20, which relies on the texture repeating.
  for (int i = 0; i < 121; ++i) {
    v[i].tu1 = static_cast<float>(v[i].tu1 + 0.001 * r);
    v[i].tv1 = static_cast<float>(v[i].tv1 + 0.03 * t);
  }
  s.grid->Unlock();
  d.device->device->SetTexture(0, s.credits[0]->d3dTexture);
  s.grid->DrawIndexed();
}

// Three pieces, each one unit high, with the bottom of one on the top of the next. Ten seconds in,
// scroll is 1 and they cover 1.5 to 0.5, 0.5 to -0.5 and -0.5 to -1.5. Only position and colour
// are written; the texture coordinates are those Init gave partQuad.
void DrawStackedCredits(ShowDirector& d, float scroll, D3DCOLOR color) {
  EndCreditsState& s = d.endCredits;
  for (D3DLVERTEX& v : d.partQuad) v.color = color;
  for (int k = 0; k < 3; ++k) {
    float top = scroll + 0.5f - static_cast<float>(k), bottom = scroll - 0.5f - static_cast<float>(k);
    d.partQuad[0].x = d.partQuad[1].x = 0.53f;
    d.partQuad[2].x = d.partQuad[3].x = -0.17f;
    d.partQuad[0].y = d.partQuad[2].y = top;
    d.partQuad[1].y = d.partQuad[3].y = bottom;
    DrawPartQuad(d, s.credits[k]->d3dTexture);
  }
}

void DrawPortrait(ShowDirector& d) {
  // Quarters in texture order: top at +x, top at -x, bottom at +x, bottom at -x. Each lists its
  // corners in the strip order of shadedQuad, so one set of texture coordinates and normals serves
  // all four.
  static constexpr float kCorners[4][4][2] = {
      {{0.6f, 0.75f}, {0.6f, 0}, {0, 0.75f}, {0, 0}},
      {{0, 0.75f}, {0, 0}, {-0.6f, 0.75f}, {-0.6f, 0}},
      {{0.6f, 0}, {0.6f, -0.75f}, {0, 0}, {0, -0.75f}},
      {{0, 0}, {0, -0.75f}, {-0.6f, 0}, {-0.6f, -0.75f}},
  };
  for (int q = 0; q < 4; ++q) {
    for (int i = 0; i < 4; ++i) {
      d.shadedQuad[i].x = kCorners[q][i][0];
      d.shadedQuad[i].y = kCorners[q][i][1];
    }
    d.device->device->SetTexture(0, d.endCredits.portrait[q]->d3dTexture);
    d.device->DrawStrip(d.shadedQuad.data(), 4);
  }
}

}  // namespace

void EndCreditsInit(ShowDirector& d) {
  EndCreditsState& s = d.endCredits;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;

  device.SetClipPlanes(0.01f, 10);
  LookAtOrigin(d, 0, 0, 0.6f);

  WriteMaskQuad(d.maskQuad, 0xFFFFFF);
  const float x[4] = {0.6f, 0.6f, -0.6f, -0.6f}, y[4] = {0.75f, -0.75f, 0.75f, -0.75f};
  const float u[4] = {0.002f, 0.002f, 0.998f, 0.998f}, v[4] = {0.002f, 0.998f, 0.002f, 0.998f};
  // The normals point along +z to the camera, because the portrait is lit and gets its brightness
  // from the material. DrawPortrait replaces x and y.
  for (int i = 0; i < 4; ++i) d.shadedQuad[i] = D3DVERTEX{x[i], y[i], 0, 0, 0, 1, u[i], v[i]};
  WritePartQuad(d.partQuad, 0.2f, 0.3f, PictureRows::FirstAtTop);

  for (int i = 0; i < 4; ++i)
    s.portrait[i] = std::make_unique<Texture>(device, "FilleCreditsAll" + std::to_string(i + 1) + "fix.jpg", 0);
  // Loads just the set that Run's same test will draw: three pieces or one whole picture. The flag
  // must not change in between, or Run would use a null texture.
  if (d.fixVoodoo) {
    for (int i = 0; i < 3; ++i)
      s.credits[i] = std::make_unique<Texture>(device, "FilleCreditsTxt" + std::to_string(i + 1) + "fix.jpg", 0);
  } else {
    s.credits[0] = std::make_unique<Texture>(device, "FilleCreditsTxt.jpg", 0);
  }
  s.mask = std::make_unique<Texture>(device, "MaskScrollfix.jpg", 0);
  s.end = std::make_unique<Texture>(device, "endgfx.jpg", 0);

  s.endQuad = std::make_unique<FadeQuad>(d.partQuad);
  s.endQuad->Setup(431500, 1000, 5000, 1000, 0, 0, 1.3f, 1.3f);
  s.endQuad->Bind(d3d);

  s.grid = std::make_unique<VertexBuffer>(&device, 10);
  // x runs from -1.44 to 1.76 and y from -1.6 to 1.6.
  MeshVertex* grid = s.grid->Lock();
  for (int g = 0; g <= 10; ++g)
    for (int c = 0; c <= 10; ++c)
      grid[g * 11 + c] = MeshVertex{(0.1f * c - 0.5f) * 3.2f + 0.16f,
                                    (0.1f * g - 0.5f) * 3.2f,
                                    0,
                                    0xFFFFFFFF,
                                    0,
                                    0.1f * c,
                                    1 - 0.1f * g,
                                    0.1f * c + 0.3f,
                                    1 - 0.1f * g + 0.3f};
  s.grid->Unlock();

  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  device.FogOn(0, 20, 0.4f);
  SetPlainAdditiveStages(d3d);
  SetTexturedStages(d3d);
  s.start = d.ShowTime();
  d.partTime = s.start;
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
}

void EndCreditsRun(ShowDirector& d) {
  EndCreditsState& s = d.endCredits;
  IDirect3DDevice3* d3d = d.device->device;
  double t = d.ShowTime();
  d.partTime = t;
  float r = static_cast<float>(d.random.rand()) * (1.0f / 32767);
  float scroll = static_cast<float>(0.1 * (t - s.start));

  if (t <= 426) {
    bool fading = true;
    float f;
    if (t <= 396) {
      // Fades in from the part's start to 396 s: with a start at 395 s, f is 0.5 at 395.5 s.
      f = std::clamp(static_cast<float>((t - s.start) / (396 - s.start)), 0.0f, 1.0f);
    } else if (t <= 415) {
      f = 1;
      fading = false;
    } else {
      // 0.0909 is 1/11, so the fade-out takes 11 s: f is 0.5 at 420.5 s and 0 at 426 s, where this
      // whole block stops being drawn.
      f = std::clamp(1 - 0.09090909f * static_cast<float>(t - 415), 0.0f, 1.0f);
    }
    // The random r makes the text flicker by up to a fifth: at f = 1 the grey lies between 204 and
    // 255.
    D3DCOLOR text = GreyWord(static_cast<uint32_t>(static_cast<int32_t>((1 - 0.2f * r) * f * 255)));
    if (d.fixVoodoo)
      DrawStackedCredits(d, scroll, text);
    else
      DrawWavingCredits(d, t, r, text);

    if (fading) WriteMaskQuad(d.maskQuad, GreyWord(static_cast<uint32_t>(static_cast<int32_t>(f * 255))));
    d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // The order matters: the mask multiplies what is already in the frame, so the credits come
    // before it and the portrait, which must not be masked, after it.
    DrawMaskQuad(d, s.mask->d3dTexture);
    if (fading) SetMaterialGrey(d, f);
    // DrawMaskQuad leaves its own blend factors set; the portrait needs plain adding, and so do
    // the credits of the next frame.
    d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    DrawPortrait(d);
  }

  s.endQuad->Draw(Milliseconds(t), s.end->d3dTexture);
  if (t > 437) {
    if (d.loopShow) {
      // The restart requests go out before the switch to the opening.
      SendLoopRestartRequests(d);
      d.SwitchTo(10);
    } else {
      d.SwitchTo(1);
    }
  }
}

void EndCreditsFree(ShowDirector& d) {
  EndCreditsState& s = d.endCredits;
  d.device->d3d->EvictManagedTextures();
  for (auto& p : s.portrait) p.reset();
  for (auto& c : s.credits) c.reset();
  s.mask.reset();
  s.end.reset();
  s.endQuad.reset();
  s.grid.reset();
}
