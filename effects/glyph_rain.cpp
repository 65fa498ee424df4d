/*
 * Animates columns of glyph quads from the show clock. Configure lays out the columns and the fade
 * times; Bind must supply the device before Draw does any drawing. Draw computes each height
 * afresh from the time, and the one thing it carries between frames in a drop is its lift.
 */
#include "effects/glyph_rain.h"

#include <cmath>

#include "assets/texture.h"

namespace {

constexpr float kInverseRandMax = 3.0518509e-05f;  // 1 / 32767
constexpr double kTwoPi = 2 * 3.14159265359;

}  // namespace

void GlyphRain::Configure(RenderDevice*, uint32_t startMs, uint32_t fadeInMs, uint32_t holdMs, uint32_t fadeOutMs,
                          float speedValue, int count, CrtRandom& random) {
  start = startMs;
  fadeInEnd = start + fadeInMs;
  holdEnd = fadeInEnd + holdMs;
  end = holdEnd + fadeOutMs;
  fadeIn = static_cast<float>(fadeInMs);
  fadeOut = static_cast<float>(fadeOutMs);
  speed = speedValue;
  drops.clear();
  for (int i = 0; i < count; ++i) {
    Drop d;
    d.x = static_cast<float>(i) / static_cast<float>(count) * 13 - 6.5f;
    // The sine keeps y0 within -11 to 11 and z within -4 to 0, with values crowding toward the
    // ends of each range.
    d.y0 = static_cast<float>(11 * std::sin(kTwoPi * (random.rand() * kInverseRandMax)));
    d.z = static_cast<float>(2 * std::sin(kTwoPi * (random.rand() * kInverseRandMax)) - 2);
    d.length = static_cast<int32_t>((random.rand() * kInverseRandMax + 1) * 8);
    drops.push_back(d);
  }
}

void GlyphRain::Draw(uint32_t ms, const RainGlyphs& glyphs, CrtRandom& random) {
  if (ms < start || ms > end || ms == start) return;
  float f;
  // A fade-in of 0 ms never divides by zero, because ms is already past start and so not below
  // fadeInEnd.
  if (ms < fadeInEnd)
    f = static_cast<float>(ms - start) / fadeIn;
  else if (ms < holdEnd)
    f = 1;
  else
    f = (fadeOut - static_cast<float>(ms - holdEnd)) / fadeOut;
  float c = static_cast<float>(ms);
  for (Drop& d : drops) {
    for (int n = 0; n <= d.length + 1; ++n) {
      // Truncation toward zero gives k from 0 down to -8, so -k stays inside the nine glyphs.
      int k = static_cast<int>(random.rand() * kInverseRandMax * -8);
      device->SetTexture(0, glyphs[-k]->d3dTexture);
      float y =
          static_cast<float>(d.length) + d.y0 - static_cast<float>(n) * 0.3f - c * speed + static_cast<float>(d.lift);
      // The leading glyph is the lowest. With length 10, once it passes -18 the lift grows by 30,
      // and the whole column reappears higher on the next frame.
      if (y < -8 - d.length) d.lift += d.length + 20;
      // Nearer columns are dimmer: z = -2, n = 5 of 10 and f = 1 give 0.25, a grey of 63.
      float v =
          n <= d.length ? (static_cast<float>(n) / static_cast<float>(d.length)) * -d.z * 0.25f * f : -d.z * 0.25f * f;
      uint32_t g = static_cast<uint32_t>(static_cast<int32_t>(v * 255)) & 0xFF;
      D3DCOLOR color = g * 0x01010101u;
      const float qx[4] = {d.x, d.x, d.x - 0.2f, d.x - 0.2f}, qy[4] = {y, y + 0.2f, y, y + 0.2f};
      for (int i = 0; i < 4; ++i) {
        vertices[i].x = qx[i];
        vertices[i].y = qy[i];
        vertices[i].z = d.z;
        vertices[i].color = color;
      }
      device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, vertices.data(), vertexCount, 0);
      if (n == d.length + 1)
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, vertices.data(), vertexCount, 0);
    }
  }
}
