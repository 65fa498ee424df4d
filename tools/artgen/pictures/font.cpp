// The bitmap font: glyph n (0..63: A-Z, a-z, then ' . , ! ? - ( ) : " # /) is "Fonte2<n+1>.jpg",
// white bold lettering on black in a 64 x 64 cell; "Fonte1255.jpg" is the blank glyph. Glyphs sit
// on one baseline with their ink centred across the cell and squeezed to 3/4 width, because the
// text writer's square quads reach the screen 4:3 wide.
#include <string>

#include "tools/artgen/paint/blur.h"
#include "tools/artgen/paint/lettering.h"
#include "tools/artgen/pictures/picture_file.h"

namespace artgen {

namespace {

constexpr int kCell = 64;
constexpr float kBaseline = 48;  // pixels from the top; capitals span about 10..48, descenders end near 60
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'.,!?-():\"#/";

paint::Canvas PaintGlyph(char c) {
  paint::TextStyle style{paint::Face::SansBold, 52, 0.75f, 0};
  paint::Mask ink(kCell, kCell);
  paint::DrawTextCentred(ink, std::string(1, c), style, kCell / 2.0f, kBaseline);
  // A faint halo so the letters keep their shape when minified; the core stays pure white.
  paint::Mask halo = paint::Blur(ink, 2.0f);
  paint::Canvas out(kCell, kCell);
  for (size_t i = 0; i < out.data.size(); ++i)
    out.data[i] = paint::Rgb(std::min(1.0f, ink.data[i] + 0.25f * halo.data[i]));
  return out;
}

}  // namespace

void AddFont(std::vector<ArtFile>& files) {
  for (int n = 0; n < 64; ++n) {
    char c = kGlyphs[n];
    AddPicture(files, "Fonte2" + std::to_string(n + 1) + ".jpg", [c] { return PaintGlyph(c); });
  }
  AddPicture(files, "Fonte1255.jpg", [] { return paint::Canvas(kCell, kCell); });
}

}  // namespace artgen
