// The one typeface of our GDI: a fixed-pitch bitmap font of printable ASCII, drawn by ExtTextOut.
// A glyph is 5 x 9 pixels (7 rows above the base line, 2 below) in a cell 6 pixels wide and
// 14 high; larger fonts scale the cell by whole pixels.
#pragma once

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 9;
constexpr int kCellWidth = 6;    // advance per character, pixels
constexpr int kCellHeight = 14;  // the font height the cell is designed for, pixels
constexpr int kGlyphTop = 3;     // first glyph row inside the cell

// The rows of a character's glyph, top first, '#' for an inked pixel; null outside ' '..'~'.
const char* const* GlyphRows(unsigned char character);
