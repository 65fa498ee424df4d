// The glyph-rain interlude's state, kept in the director: the two panels, the nine rain glyphs,
// the rain, the panels' brightness (kept from frame to frame) and the part's start time.
#pragma once
#include <memory>

#include "effects/glyph_rain.h"

class Texture;

struct GlyphRainPanelsState {
  std::unique_ptr<Texture> panel1;  // "matrixgfx1.jpg"
  std::unique_ptr<Texture> panel2;  // "matrixgfx2.jpg"
  RainGlyphs glyphs;                // "gfx\matrixchr1.jpg" ... "gfx\matrixchr9.jpg"
  std::unique_ptr<GlyphRain> rain;
  float brightness = 0;  // b, 0..1
  double start = 0;      // t0, seconds of show time at the end of init

  GlyphRainPanelsState();
  ~GlyphRainPanelsState();
};
