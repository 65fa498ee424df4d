// Part 9, the glyph-rain interlude: two wide panels side by side slide across the view, fading in
// and out, while for two and a half seconds the glyph rain pours over them.
#include <algorithm>
#include <string>

#include "show/show_director.h"
#include "assets/texture.h"
#include "parts/part_helpers.h"
#include "parts/parts.h"
#include "render/render_device.h"

void GlyphRainPanelsInit(ShowDirector& d) {
  GlyphRainPanelsState& s = d.glyphRainPanels;
  RenderDevice& device = *d.device;
  IDirect3DDevice3* d3d = device.device;
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  // Run lists the lower corner before the upper one, which reverses the winding WritePartQuad
  // gives, so culling must be off.
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device.clearColor = 0;
  device.SetClipPlanes(0.05f, 20);
  LookAtOrigin(d, 0, 0, 4.5f);

  // The rows go in bottom first because Run then swaps the corners' heights: the vertex with v =
  // 0.998 ends up at y = -6, so the picture stands upright.
  WritePartQuad(d.partQuad, 0.2f, 0.2f, PictureRows::FirstAtBottom);

  s.panel1 = std::make_unique<Texture>(device, "matrixgfx1.jpg", 0);
  s.panel2 = std::make_unique<Texture>(device, "matrixgfx2.jpg", 0);
  for (int i = 0; i < 9; ++i)
    s.glyphs[i] = std::make_unique<Texture>(device, "gfx\\matrixchr" + std::to_string(i + 1) + ".jpg", 0);

  s.rain = std::make_unique<GlyphRain>(d.partQuad);
  // The times add up to 2.5 s, from 291.5 s to 294 s, while the panels are at full brightness.
  s.rain->Configure(&device, 291500, 500, 1500, 500, 0.009f, 250, d.random);
  s.rain->Bind(d3d);
  s.start = d.ShowTime();
}

void GlyphRainPanelsRun(ShowDirector& d) {
  GlyphRainPanelsState& s = d.glyphRainPanels;
  double t = d.ShowTime();
  d.partTime = t;
  if (t > 295)
    s.brightness = static_cast<float>(1 - (t - 295) * 0.5);
  else if (t > 288)
    s.brightness = 1;
  else if (t > s.start)
    s.brightness = static_cast<float>((t - s.start) / (288 - s.start));
  // Has to come before the cast: a negative brightness just after 297 s would turn into a huge
  // unsigned value.
  s.brightness = std::clamp(s.brightness, 0.0f, 1.0f);
  SetGrey(d.partQuad, static_cast<uint32_t>(static_cast<int32_t>(s.brightness * 255)));

  // Moves 6/7 of a unit per second: scroll is 1 at 288 s and 7 at 295 s.
  float scroll = static_cast<float>((t - 288) * 0.14285715f * 6 + 1);
  const float x[4] = {scroll + 4.5f, scroll + 4.5f, scroll - 4.5f, scroll - 4.5f}, y[4] = {-6, 6, -6, 6};
  for (int i = 0; i < 4; ++i) {
    d.partQuad[i].x = x[i];
    d.partQuad[i].y = y[i];
    d.partQuad[i].z = -1;
  }
  DrawPartQuad(d, s.panel1->d3dTexture);
  // Shifts by exactly one panel width, so the second panel's +x edge meets the first one's -x edge
  // at scroll - 4.5.
  for (D3DLVERTEX& v : d.partQuad) v.x -= 9;
  DrawPartQuad(d, s.panel2->d3dTexture);

  s.rain->Draw(Milliseconds(t), s.glyphs, d.random);
  // The fade-out takes 0.5 per second from 295 s, so the panels are black by now.
  if (t >= 297) d.SwitchTo(2);
}

void GlyphRainPanelsFree(ShowDirector& d) {
  GlyphRainPanelsState& s = d.glyphRainPanels;
  d.device->d3d->EvictManagedTextures();
  s.panel1.reset();
  s.panel2.reset();
  s.rain.reset();
  for (auto& g : s.glyphs) g.reset();
  d.device->device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
}
