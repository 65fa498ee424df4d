// Text output of our GDI: fonts are the bitmap font at a whole-pixel scale, and ExtTextOut inks
// the glyph pixels of each character cell into the surface in the text colour.
#include <algorithm>
#include <cstdlib>

#include "platform/win/bitmap_font.h"
#include "platform/win/gdi.h"

// Draws text through SetPixel, which clips and converts the colour of each pixel. CreateFont takes
// the height's magnitude, 0 meaning one cell, and rounds it to the nearest whole multiple of
// kCellHeight, at least 1. SelectObject keeps the font as a bare pointer whose scale ExtTextOut
// reads; the caller owns it until DeleteObject.
HFONT CreateFont(int height, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, const char*) {
  auto* font = new Font;
  font->height = height == 0 ? kCellHeight : std::abs(height);
  font->scale = std::max(1, (font->height + kCellHeight / 2) / kCellHeight);
  return font;
}

HFONT SelectObject(HDC dc, HFONT font) {
  if (dc == nullptr) return nullptr;
  HFONT previous = dc->font;
  dc->font = font;
  return previous;
}

// Contexts are not told, so select another font before deleting one in use.
BOOL DeleteObject(HFONT font) {
  delete font;
  return font != nullptr;
}

namespace {

void FillBlock(HDC dc, int x, int y, int size, COLORREF color) {
  for (int dy = 0; dy < size; ++dy)
    for (int dx = 0; dx < size; ++dx) SetPixel(dc, x + dx, y + dy, color);
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT, const RECT*, const char* text, UINT count, const int*) {
  if (dc == nullptr || text == nullptr) return FALSE;
  int scale = dc->font ? dc->font->scale : 1;
  int cellWidth = kCellWidth * scale, cellHeight = kCellHeight * scale;
  for (UINT i = 0; i < count; ++i, x += cellWidth) {
    // A cell wholly outside is skipped but still advances x; SetPixel trims partly visible ones.
    if (x >= dc->width || x + cellWidth <= 0 || y >= dc->height || y + cellHeight <= 0) continue;
    // Filled before the glyph, or it would cover the ink.
    if (dc->backgroundMode == OPAQUE)
      for (int row = 0; row < cellHeight; ++row)
        for (int col = 0; col < cellWidth; ++col) SetPixel(dc, x + col, y + row, dc->backgroundColor);
    const char* const* glyph = GlyphRows(static_cast<unsigned char>(text[i]));
    if (glyph == nullptr) continue;
    for (int row = 0; row < kGlyphRows; ++row)
      for (int col = 0; col < kGlyphColumns; ++col)
        if (glyph[row][col] == '#') FillBlock(dc, x + col * scale, y + (kGlyphTop + row) * scale, scale, dc->textColor);
  }
  return TRUE;
}
