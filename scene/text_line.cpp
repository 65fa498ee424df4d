// Glyph numbering, set-up and per-frame drawing of a text line. All arithmetic is single
// precision; times are unsigned ms.
#include "scene/text_line.h"

#include <cstring>

#include "assets/texture.h"

int32_t GlyphNumber(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return 26 + (c - 'a');
  static constexpr char kPunctuation[] = "'.,!?-():\"#/";
  if (c != '\0') {
    if (const char* p = std::strchr(kPunctuation, c)) return 52 + static_cast<int32_t>(p - kPunctuation);
  }
  return 254;
}

int32_t TextLine::Setup(uint32_t startMs, uint32_t fadeInMs, uint32_t holdMs, uint32_t fadeOutMs, const char* text,
                        float xOffsetValue, float yOffsetValue, float glyphWidthValue, float glyphHeightValue,
                        float advanceValue, float brightnessValue, float depthValue, float riseValue,
                        int32_t modeValue) {
  start = startMs;
  fadeIn = static_cast<float>(fadeInMs);
  fadeOut = static_cast<float>(fadeOutMs);
  fadeInEnd = start + fadeInMs;
  holdEnd = fadeInEnd + holdMs;
  end = holdEnd + fadeOutMs;
  xOffset = xOffsetValue;
  yOffset = yOffsetValue;
  glyphWidth = glyphWidthValue;
  glyphHeight = glyphHeightValue;
  advance = advanceValue;
  brightness = brightnessValue;
  depth = depthValue;
  rise = riseValue;
  mode = modeValue;
  // glyphIndex holds kMaxLength numbers: a longer text is cut rather than written past it.
  length = 0;
  while (length < kMaxLength && text[length] != '\0') {
    glyphIndex[static_cast<size_t>(length)] = GlyphNumber(text[length]);
    ++length;
  }
  totalWidth = (advance + glyphWidth) * static_cast<float>(length);
  return length;
}

void TextLine::Draw(uint32_t a, const GlyphTable& glyphs) {
  if (!(start < a && a <= end) || (mode != 0 && mode != 1)) return;
  quad[0].tv = quad[2].tv = 0.002f;
  quad[1].tv = quad[3].tv = 0.998f;

  // f: fade value 0..1; s: slide −1..1, 0 in place. Mode 0 rises through its place, mode 1 sinks.
  float f, s;
  if (a < fadeInEnd) {
    f = static_cast<float>(a - start) / fadeIn;
    s = mode == 0 ? f - 1.0f : 1.0f - f;
  } else if (a < holdEnd) {
    f = 1.0f;
    s = 0.0f;
  } else {
    f = (fadeOut - static_cast<float>(a - holdEnd)) / fadeOut;
    s = mode == 0 ? 1.0f - f : f - 1.0f;
  }
  const uint32_t g = static_cast<uint32_t>(static_cast<int32_t>(f * brightness * 255.0f));
  for (D3DLVERTEX& v : quad) {
    v.color = GreyWord(g);
    v.z = 0.0f;
  }

  static constexpr float kCorner[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // The line is shifted by 0.3 of its width, roughly centring it on xOffset.
  const float shift = 0.3f * totalWidth;
  for (int32_t i = 0; i < length; ++i) {
    const Texture* glyph = glyphs[static_cast<size_t>(glyphIndex[static_cast<size_t>(i)])].get();
    if (glyph == nullptr) continue;
    for (int k = 0; k < 4; ++k) {
      quad[k].x = glyphWidth * kCorner[k][0] - (static_cast<float>(i) * advance + xOffset - shift);
      quad[k].y = glyphHeight * kCorner[k][1] + s * depth * rise + yOffset;
      quad[k].z = s * depth;
    }
    device->SetTexture(0, glyph->d3dTexture);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, quad.data(), 4, 0);
  }
}
