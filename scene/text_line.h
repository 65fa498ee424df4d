// One line of text that comes in at a show time, fades and slides in, holds, then fades and slides
// out. Every character is its own textured quad, drawn with the glyph picture of that character
// from the director's glyph table. Copied from a PartQuad, set up once, bound to the 3D device and
// drawn every frame with the show time; outside its window it draws nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/d3d/d3d.h"
#include "scene/quad_vertices.h"

class Texture;

// Glyph pictures by glyph number: slot n holds "Fonte2%d.jpg" with n + 1, slot 254 the blank
// "Fonte1255.jpg"; empty slots are null.
using GlyphTable = std::array<std::unique_ptr<Texture>, 256>;

// The glyph number of a character: A-Z 0..25, a-z 26..51, then ' . , ! ? - ( ) : " # / as 52..63;
// anything else (the space and the digits too) is 254, the blank glyph.
int32_t GlyphNumber(char c);

class TextLine {
 public:
  static constexpr int kMaxLength = 255;  // characters a line keeps

  explicit TextLine(const PartQuad& quadTemplate) : quad(quadTemplate) {}
  virtual ~TextLine() = default;

  // Times in ms of show time; text: the first kMaxLength characters are kept. mode 0 slides up
  // through its place, 1 slides down through it, anything else never draws. Returns the length.
  int32_t Setup(uint32_t startMs, uint32_t fadeInMs, uint32_t holdMs, uint32_t fadeOutMs, const char* text,
                float xOffsetValue, float yOffsetValue, float glyphWidthValue, float glyphHeightValue,
                float advanceValue, float brightnessValue, float depthValue, float riseValue, int32_t modeValue);
  void Bind(IDirect3DDevice3* device3d) { device = device3d; }
  // Draws the line for show time a (ms) when start < a <= end: one SetTexture on stage 0 and one
  // 4-vertex strip per character (a character whose glyph slot is empty is skipped). Needs Bind.
  void Draw(uint32_t a, const GlyphTable& glyphs);

  uint32_t start = 0, fadeInEnd = 0, holdEnd = 0, end = 0;  // ms of show time
  float fadeIn = 0, fadeOut = 0;                            // ms
  std::array<int32_t, kMaxLength> glyphIndex{};             // glyph number of each character
  int32_t length = 0;                                       // characters
  float xOffset = 0, yOffset = 0;                           // position of the line
  float glyphWidth = 0, glyphHeight = 0;                    // half width and half height of a glyph quad
  float advance = 0;                                        // from one character to the next, towards −x
  float brightness = 0;                                     // grey level of the hold, 0..1
  float depth = 0, rise = 0;                                // size of the slide while fading
  int32_t mode = 0;                                         // 0 up, 1 down, other: never drawn
  float totalWidth = 0;                                     // (advance + glyphWidth) * length
  PartQuad quad;                                            // rebuilt for every character drawn
  IDirect3DDevice3* device = nullptr;                       // not owned
};
