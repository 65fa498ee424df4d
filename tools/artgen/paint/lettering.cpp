// FreeType lettering. Each call opens its own library and face, so calls on different threads
// share nothing. Sub-pixel pen positions are kept by shifting the outline before rendering.
#include "tools/artgen/paint/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <memory>
#include <stdexcept>

namespace paint {

namespace {

// Renders lines of text through FreeType into a coverage mask. MeasureText and DrawText step
// through the string with the same Font::Load and Font::Advance, so measured and drawn positions
// agree; DrawTextCentred measures first and then shifts the pen. Each byte of the string is looked
// up as one character code.
const char* FontFile(Face f) {
  switch (f) {
    case Face::SerifBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case Face::SansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::Sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::SerifItalic: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf";
    case Face::SansMonoBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
  }
  return "";
}

// Owns the library and the face, hence no copying. The face has a single glyph slot that each Load
// overwrites, so Slot and Advance speak of the latest character loaded.
class Font {
 public:
  Font(const TextStyle& style) : style_(style) {
    if (FT_Init_FreeType(&lib_)) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(lib_, FontFile(style.face), 0, &face_)) {
      // A destructor does not run when its constructor throws, so the library is released by hand.
      FT_Done_FreeType(lib_);
      throw std::runtime_error(std::string("cannot open font ") + FontFile(style.face));
    }
    // Sizes are in 1/64 point; at 72 dpi a point is a pixel, so size 32 is passed as 2048.
    FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(style.size * 64)), 72, 72);
  }
  ~Font() {
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads the character's outline squeezed by widthScale; false when the face has no outline.
  bool Load(unsigned char c) {
    if (FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // 16.16 fixed point: a widthScale of 0.75 becomes 49152, while the height factor 0x10000 is 1.
    FT_Matrix m{FT_Fixed(std::lround(style_.widthScale * 65536)), 0, 0, 0x10000};
    FT_Outline_Transform(&face_->glyph->outline, &m);
    return true;
  }
  // linearHoriAdvance is the unhinted 16.16 advance, which the outline transform leaves alone, so
  // the squeeze is applied here too.
  float Advance() const { return face_->glyph->linearHoriAdvance / 65536.0f * style_.widthScale + style_.tracking; }
  FT_GlyphSlot Slot() const { return face_->glyph; }

 private:
  TextStyle style_;
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace

TextBox MeasureText(const std::string& text, const TextStyle& style) {
  Font font(style);
  TextBox box;
  // Starts inside out, so the first glyph with an outline sets all four sides.
  box.left = 1e9f;
  box.right = -1e9f;
  box.top = 1e9f;
  box.bottom = -1e9f;
  float pen = 0;
  for (unsigned char c : text) {
    // A space has no points: it adds no ink but still moves the pen.
    if (font.Load(c) && font.Slot()->outline.n_points > 0) {
      FT_BBox b;
      FT_Outline_Get_CBox(&font.Slot()->outline, &b);
      box.left = std::min(box.left, pen + b.xMin / 64.0f);
      box.right = std::max(box.right, pen + b.xMax / 64.0f);
      // FreeType's y runs up and the mask's runs down, so the sign flips and yMax gives the top.
      box.top = std::min(box.top, -b.yMax / 64.0f);
      box.bottom = std::max(box.bottom, -b.yMin / 64.0f);
    }
    pen += font.Advance();
  }
  box.advance = pen;
  // Still inside out means no ink at all, as for empty or blank text.
  if (box.left > box.right) box.left = box.right = box.top = box.bottom = 0;
  return box;
}

void DrawText(Mask& into, const std::string& text, const TextStyle& style, float x, float baseline) {
  Font font(style);
  float pen = x;
  for (unsigned char c : text) {
    if (font.Load(c)) {
      FT_GlyphSlot slot = font.Slot();
      // Place the outline at the sub-pixel pen position, then render it in place.
      float px = std::floor(pen), py = std::floor(baseline);
      // Only the fraction goes into the outline, in 1/64 pixel: pen 10.25 shifts it right by 16,
      // and baseline 20.5 shifts it down by 32. The whole pixels return in ox and oy.
      FT_Outline_Translate(&slot->outline, FT_Pos(std::lround((pen - px) * 64)),
                           FT_Pos(std::lround((py - baseline) * 64)));
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        int ox = int(px) + slot->bitmap_left, oy = int(py) - slot->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
          for (unsigned col = 0; col < bm.width; ++col) {
            int X = ox + int(col), Y = oy + int(r);
            // Text running off the mask is clipped pixel by pixel.
            if (X < 0 || Y < 0 || X >= into.width || Y >= into.height) continue;
            float v = bm.buffer[r * bm.pitch + col] / 255.0f;
            // Taking the maximum keeps overlapping glyphs from adding up past full coverage.
            into.at(X, Y) = std::max(into.at(X, Y), v);
          }
      }
    }
    pen += font.Advance();
  }
}

void DrawTextCentred(Mask& into, const std::string& text, const TextStyle& style, float cx, float baseline) {
  TextBox box = MeasureText(text, style);
  // With ink from 1 to 41 and cx 100 the pen starts at 79, putting the ink at 80 to 120.
  DrawText(into, text, style, cx - (box.left + box.right) / 2, baseline);
}

}  // namespace paint
