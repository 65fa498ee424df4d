// Lettering with the DejaVu faces through FreeType: a line of text rendered into a coverage mask
// (0..1), antialiased, unhinted (so the same at every size). widthScale squeezes the letters
// horizontally: pictures stretched 4:3 on screen draw their letters at 3/4 width. Throws a
// std::runtime_error when a font file cannot be opened.
#pragma once
#include <string>

#include "tools/artgen/paint/canvas.h"

namespace paint {

enum class Face { SerifBold, SansBold, Sans, SerifItalic, SansMonoBold };

struct TextStyle {
  Face face = Face::SansBold;
  float size = 32;       // em size, pixels
  float widthScale = 1;  // horizontal squeeze of the glyphs and their advances
  float tracking = 0;    // extra space after each character, pixels (after the squeeze)
};

struct TextBox {
  float left = 0, right = 0;  // ink extent relative to the pen start, pixels
  float top = 0, bottom = 0;  // ink extent relative to the baseline (top < 0: above it), pixels
  float advance = 0;          // pen travel of the whole line, pixels
};

// Measures the line without drawing.
TextBox MeasureText(const std::string& text, const TextStyle& style);
// Adds the line's coverage into the mask (max with what is there), pen starting at (x, baseline).
void DrawText(Mask& into, const std::string& text, const TextStyle& style, float x, float baseline);
// Draws the line with its ink centred horizontally on cx, baseline at `baseline`.
void DrawTextCentred(Mask& into, const std::string& text, const TextStyle& style, float cx, float baseline);

}  // namespace paint
