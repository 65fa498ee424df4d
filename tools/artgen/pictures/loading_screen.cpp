// The loading screen and its progress blocks. "isloadingscreen256.jpg" is seen square on screen:
// the quill emblem in gold under the silver title, a small "loading" above the strip where the ten
// blocks are drawn (v 0.91 .. 0.96, left dark). "lens2.jpg" is a soft round glow (also the
// particle sprite, so slightly narrow: the sprites reach the screen 4:3 wide); "lens6.jpg" a thin
// glowing ring, black inside. All three are added onto a black frame.
#include <cmath>

#include "tools/artgen/paint/blur.h"
#include "tools/artgen/paint/lettering.h"
#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/emblems.h"
#include "tools/artgen/pictures/metal.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/sky.h"

namespace artgen {

using paint::Canvas;
using paint::Mask;
using paint::Rgb;

namespace {

Canvas PaintLoadingScreen() {
  const int n = 256;
  Canvas c(n, n);
  c.Fill([](float u, float v) {
    float r = std::hypot(u - 0.5f, (v - 0.36f) * 1.1f);
    float glow = std::exp(-r * r * 9.0f);
    Rgb sky = Nebula(u * 3, v * 3, 71) * (0.35f * glow);
    sky += palette::kDusk * (0.9f * glow) + Rgb(Stars(u, v, 40, 5) * 0.5f * (1 - glow));
    // Fading out before the picture's edges, so it melts into the black frame.
    float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    return sky * (1 - paint::Smooth(0.82f, 0.9f, v)) * paint::Smooth(0.0f, 0.14f, edge);
  });
  // The quill, gold, behind the title.
  Mask quill = paint::ShapeMask(n, n, n * 0.5f, n * 0.34f, n * 0.3f, 1.0f, QuillMark);
  Mask barbs =
      paint::ShapeMask(n, n, n * 0.5f, n * 0.34f, n * 0.3f, 1.0f, [](paint::Vec2 p) { return QuillBarbs(p) - 0.5f; });
  for (size_t i = 0; i < quill.data.size(); ++i) quill.data[i] *= 0.82f + 0.18f * barbs.data[i];
  AddMetal(c, quill, Gold(2.0f, palette::kEmber * 0.5f, 10));

  Mask title(n, n);
  paint::DrawTextCentred(title, "QUILLON", {paint::Face::SerifBold, 46, 0.92f, 1}, n * 0.5f, n * 0.7f);
  AddMetal(c, title, Silver(1.6f, palette::kViolet * 0.9f, 7));

  Mask small(n, n);
  paint::DrawTextCentred(small, "loading", {paint::Face::Sans, 11, 1, 2}, n * 0.5f, n * 0.85f);
  for (size_t i = 0; i < small.data.size(); ++i) c.data[i] += palette::kMoon * (0.7f * small.data[i]);
  return c;
}

Canvas PaintGlow() {
  const int n = 64;
  Canvas c(n, n);
  c.Fill([](float u, float v) {
    float dx = (u - 0.5f) / 0.82f, dy = v - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy) * 2;  // 1 at the rim
    float core = std::exp(-r * r * 14), halo = std::pow(std::max(0.0f, 1 - r), 2.2f);
    return Rgb(1.0f, 0.97f, 0.92f) * (0.75f * core) + Rgb(0.8f, 0.85f, 1.0f) * (0.7f * halo);
  });
  return c;
}

Canvas PaintRing() {
  const int n = 64;
  Canvas c(n, n);
  c.Fill([](float u, float v) {
    float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
    float ring = std::exp(-std::pow((r - 0.8f) / 0.06f, 2.0f));
    float haze = std::exp(-std::pow((r - 0.8f) / 0.18f, 2.0f)) * 0.35f;
    return palette::kMoon * ring + palette::kViolet * haze;
  });
  paint::FadeEdges(c, 4);
  return c;
}

}  // namespace

void AddLoadingScreen(std::vector<ArtFile>& files) {
  AddPicture(files, "isloadingscreen256.jpg", PaintLoadingScreen);
  AddPicture(files, "lens2.jpg", PaintGlow);
  AddPicture(files, "lens6.jpg", PaintRing);
}

}  // namespace artgen
