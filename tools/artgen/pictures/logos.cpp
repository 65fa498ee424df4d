// The group's and the production's lettering. KESTREL logos: the bird mark over the name in
// silver, drawn at 3/4 width (their square quads reach the screen 4:3 wide). "logokestreldebut.jpg"
// fills its picture (the opening adds it at 10-50 %); "logokestrel.jpg" keeps to the upper left
// (the tower shows only u 0..0.88, v 0..0.67 of it); the fix variant is plainer, with a margin.
// QUILLON logos: the title in the upper third (the sphere part shows only the upper 2/3), at 0.9
// width. "endgfx.jpg": THE END over the group mark. "setupdialog.jpg": the setup dialog's
// 400 x 330 title picture, square pixels.
#include <cmath>
#include <string>

#include "tools/artgen/paint/blur.h"
#include "tools/artgen/paint/lettering.h"
#include "tools/artgen/paint/shapes.h"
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

// Lettering in the display face sized so its ink is `width` pixels wide; returns the size used.
float FitText(Mask& into, const std::string& text, float width, float squeeze, float cx, float baseline) {
  paint::TextStyle style{paint::Face::SerifBold, 100, squeeze, 4};
  paint::TextBox box = paint::MeasureText(text, style);
  float size = 100 * width / (box.right - box.left);
  style.size = size;
  style.tracking = size * 0.04f;
  paint::DrawTextCentred(into, text, style, cx, baseline);
  return size;
}

// The kestrel mark with the name under it; (cx, top) is the top centre, `height` the whole
// composition's height in pixels, `squeeze` the horizontal factor.
void AddKestrel(Canvas& c, float cx, float top, float height, float squeeze, bool plain) {
  float markScale = height * 0.44f;
  Mask mark = paint::ShapeMask(c.width, c.height, cx, top + markScale * 0.56f, markScale, squeeze, KestrelMark);
  Mask name(c.width, c.height);
  FitText(name, "KESTREL", height * 1.45f * squeeze, squeeze, cx, top + height * 0.93f);
  float bevel = plain ? height * 0.006f : height * 0.012f;
  Rgb glow = plain ? Rgb() : palette::kBlue * 0.6f;
  AddMetal(c, mark, Silver(bevel, glow, height * 0.05f));
  AddMetal(c, name, Silver(bevel, plain ? Rgb() : palette::kViolet * 0.7f, height * 0.04f));
  if (!plain) {
    // A thin gold rule between mark and name.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        float dy = (y + 0.5f - (top + height * 0.64f)) / (height * 0.006f);
        float dx = (x + 0.5f - cx) / (height * 0.75f * squeeze);
        float line = std::exp(-dy * dy) * std::max(0.0f, 1 - dx * dx);
        c.at(x, y) += palette::kGold * (0.8f * line);
      }
  }
}

Canvas PaintKestrelDebut() {
  Canvas c(256, 256);
  AddKestrel(c, 128, 40, 180, 0.75f, false);
  return c;
}

Canvas PaintKestrelTower(bool plain) {
  Canvas c(256, 256);
  if (plain)
    AddKestrel(c, 256 * 0.48f, 256 * 0.12f, 256 * 0.5f, 0.75f, true);
  else
    AddKestrel(c, 256 * 0.45f, 256 * 0.08f, 256 * 0.52f, 0.75f, false);
  return c;
}

void AddTitle(Canvas& c, float cx, float baseline, float width, float squeeze, bool plain) {
  Mask title(c.width, c.height);
  float size = FitText(title, "QUILLON", width, squeeze, cx, baseline);
  if (!plain) {
    // A wide soft aura first, then the lettering.
    Mask aura = paint::Blur(title, size * 0.35f);
    for (size_t i = 0; i < c.data.size(); ++i) c.data[i] += palette::kViolet * (1.2f * aura.data[i]);
  }
  AddMetal(c, title, Silver(size * (plain ? 0.025f : 0.04f), plain ? Rgb() : palette::kGold * 0.7f, size * 0.12f));
}

Canvas PaintQuillonLogo(bool plain) {
  const int n = 512;
  Canvas c(n, n);
  AddTitle(c, n * 0.5f, n * 0.29f, n * 0.8f, 0.9f, plain);
  // The quill laid under the lettering as a flourish, nib to the left.
  Mask quill = paint::ShapeMask(n, n, n * 0.5f, n * 0.395f, n * 0.22f, 0.9f, [](paint::Vec2 p) {
    return QuillMark(paint::Rotate(paint::Vec2{p.x * 0.62f, p.y * 1.6f}, 0.78f));
  });
  AddMetal(c, quill, Gold(1.5f, plain ? Rgb() : palette::kEmber * 0.6f, 8));
  if (plain) {
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (x < 8 || y < 8 || x >= n - 8 || y >= n - 8) c.at(x, y) = Rgb();
  }
  return c;
}

Canvas PaintEnd() {
  const int n = 256;
  Canvas c(n, n);
  // Seen 0.89 as wide as tall: letters drawn 1.125 wide look right.
  Mask words(n, n);
  FitText(words, "THE END", n * 0.78f, 1.12f, n * 0.5f, n * 0.4f);
  Mask aura = paint::Blur(words, 14);
  for (size_t i = 0; i < c.data.size(); ++i) c.data[i] += palette::kViolet * (1.1f * aura.data[i]);
  AddMetal(c, words, Silver(1.8f, palette::kGold * 0.6f, 6));
  AddKestrel(c, n * 0.5f, n * 0.52f, n * 0.34f, 1.12f, false);
  return c;
}

Canvas PaintDialogPicture() {
  const int w = 400, h = 330;
  Canvas c(w, h);
  c.Fill([](float u, float v) {
    Rgb sky = Nebula(u * 2.4f, v * 2.0f, 91) * 0.45f + Rgb(Stars(u * 1.2f, v, 60, 3) * 0.8f);
    float moon = paint::Circle({u * 1.2f, v}, {0.98f, 0.2f}, 0.075f);
    sky += palette::kMoon * (paint::Coverage(moon, 0.004f) * 0.9f + 0.25f * paint::SoftGlow(moon, 0.15f));
    return sky * (1.0f - 0.6f * v);
  });
  Mask quill = paint::ShapeMask(w, h, w * 0.5f, h * 0.34f, h * 0.3f, 1.0f, QuillMark);
  AddMetal(c, quill, Gold(2.0f, palette::kEmber * 0.5f, 12));
  AddTitle(c, w * 0.5f, h * 0.72f, w * 0.8f, 1.0f, false);
  Mask by(w, h);
  paint::DrawTextCentred(by, "a KESTREL production", {paint::Face::SerifItalic, 20, 1, 1}, w * 0.5f, h * 0.88f);
  for (size_t i = 0; i < c.data.size(); ++i) c.data[i] += palette::kMoon * (0.85f * by.data[i]);
  return c;
}

}  // namespace

void AddLogos(std::vector<ArtFile>& files) {
  AddPicture(files, "logokestreldebut.jpg", PaintKestrelDebut);
  AddPicture(files, "logokestrel.jpg", [] { return PaintKestrelTower(false); });
  AddPicture(files, "logokestrelfix.jpg", [] { return PaintKestrelTower(true); });
  AddPicture(files, "logoquillon.jpg", [] { return PaintQuillonLogo(false); });
  AddPicture(files, "logoquillonfix.jpg", [] { return PaintQuillonLogo(true); });
  AddPicture(files, "endgfx.jpg", PaintEnd);
  AddPicture(files, "setupdialog.jpg", PaintDialogPicture);
}

}  // namespace artgen
