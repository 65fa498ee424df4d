// Cut-outs added over the city at night (black is transparent). "Layer1.jpg": a neon sign of the
// group, pink frame and cyan letters; "Layer2.jpg": a crescent moon in haze; "Layer3.jpg": a
// cloaked figure standing against a lit disc, rim-lit; "Layer4.jpg": a bird in flight, moonlit
// (seen 0.89 as wide as tall, so drawn wider).
#include <cmath>

#include "tools/artgen/paint/blur.h"
#include "tools/artgen/paint/lettering.h"
#include "tools/artgen/paint/noise.h"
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
using paint::Vec2;

namespace {

constexpr int kSize = 256;

// Neon tube: a bright near-white core on the mask, a coloured glow around it.
void AddNeon(Canvas& c, const Mask& tube, Rgb color) {
  Mask near = paint::Blur(tube, 2.5f), far = paint::Blur(tube, 9.0f);
  for (size_t i = 0; i < c.data.size(); ++i) {
    Rgb core = Mix(color, Rgb(1.0f), 0.6f) * tube.data[i];
    c.data[i] += core + color * (1.2f * near.data[i] + 0.9f * far.data[i]);
  }
}

Canvas PaintNeonSign() {
  Canvas c(kSize, kSize);
  Mask frame = paint::ShapeMask(kSize, kSize, 128, 128, 100, 1, [](Vec2 p) {
    return std::fabs(paint::Box(p, {0, 0}, 1.0f, 0.52f, 0.22f)) - 0.022f;
  });
  AddNeon(c, frame, Rgb(1.0f, 0.25f, 0.65f));
  Mask letters(kSize, kSize);
  paint::DrawTextCentred(letters, "KESTREL", {paint::Face::Sans, 40, 0.95f, 3}, 128, 150);
  AddNeon(c, letters, Rgb(0.2f, 0.85f, 1.0f));
  Mask bird = paint::ShapeMask(kSize, kSize, 128, 86, 26, 1, [](Vec2 p) { return std::fabs(KestrelMark(p)) - 0.05f; });
  AddNeon(c, bird, palette::kGold);
  return c;
}

Canvas PaintCrescent() {
  Canvas c(kSize, kSize);
  c.Fill([](float u, float v) {
    Vec2 p{(u - 0.5f) * 2, (0.5f - v) * 2};
    float moon = paint::Subtract(paint::Circle(p, {0, 0}, 0.62f), paint::Circle(p, {0.3f, 0.16f}, 0.56f));
    float crater = paint::Fbm(p.x * 5, p.y * 5, 4, 19);
    float shade = 0.75f + 0.25f * crater - 0.3f * paint::Clamp01(-p.x);
    Rgb col = Rgb(0.95f, 0.92f, 0.8f) * (paint::Coverage(moon, 0.01f) * shade);
    col += palette::kMoon * (0.45f * paint::SoftGlow(moon, 0.5f) * (1 - paint::Coverage(moon, 0.01f)));
    float haze =
        paint::Smooth(0.1f, 0.7f, paint::Fbm(p.x * 1.5f + 4, p.y * 4, 5, 29)) * std::exp(-std::fabs(p.y + 0.2f) * 3);
    float disc = paint::Coverage(paint::Circle(p, {0, 0}, 0.64f), 0.01f);
    col += palette::kDusk * (0.5f * haze) + Rgb(Stars(u, v, 30, 41) * 0.7f * (1 - disc));
    return col * (1 - paint::Smooth(0.8f, 1.0f, std::max(std::fabs(p.x), std::fabs(p.y))));
  });
  return c;
}

float Figure(Vec2 p) {
  // A cloaked watcher on a ledge, seen from behind: hooded head, shoulders, a cloak flaring to the
  // ledge, one arm holding a staff.
  float hood = paint::Ellipse(p, {0, 0.43f}, 0.11f, 0.13f);
  float shoulders = paint::Ellipse(p, {0, 0.24f}, 0.24f, 0.09f);
  float cloak = paint::Taper(p, {0, 0.2f}, {0, -0.8f}, 0.2f, 0.36f);
  float hem = 0.02f * std::sin(p.x * 40);
  cloak = std::max(cloak, -(p.y + 0.72f + hem));
  float body = paint::SmoothUnion(paint::SmoothUnion(hood, shoulders, 0.06f), cloak, 0.08f);
  float arm = paint::Taper(p, {0.2f, 0.22f}, {0.34f, -0.02f}, 0.055f, 0.045f);
  float staff = paint::Segment(p, {0.37f, 0.55f}, {0.4f, -0.72f}, 0.014f);
  float ledge = paint::Box(p, {0, -0.8f}, 0.95f, 0.08f);
  return std::min({body, arm, staff, ledge});
}

Canvas PaintSilhouette() {
  Canvas c(kSize, kSize);
  c.Fill([](float u, float v) {
    Vec2 p{(u - 0.5f) * 2 * 0.95f, (0.5f - v) * 2};
    float disc = paint::Length(p - Vec2{0, 0.15f});
    Rgb back = palette::kGold * std::exp(-disc * disc * 2.2f) + palette::kEmber * (0.5f * std::exp(-disc * 2));
    back = back * (1 - paint::Smooth(0.85f, 1.0f, disc));
    float d = Figure(p);
    float inside = paint::Coverage(d, 0.01f);
    float rim = std::exp(-std::pow(d / 0.012f, 2.0f)) * paint::Clamp01(1.3f - disc);
    return back * (1 - inside) + palette::kCandle * rim;
  });
  return c;
}

Canvas PaintBird() {
  Canvas c(kSize, kSize);
  // The mark tilted into a glide, drawn 1.125 wide.
  Mask bird =
      paint::ShapeMask(kSize, kSize, 128, 128, 92, 1.125f, [](Vec2 p) { return KestrelMark(paint::Rotate(p, 0.25f)); });
  AddMetal(c, bird, Silver(3.0f, palette::kBlue * 0.8f, 16));
  c.Apply([](float u, float v, Rgb old) { return old + palette::kMoon * (0.1f * Stars(u, v, 24, 77)); });
  paint::FadeEdges(c, 12);
  return c;
}

}  // namespace

void AddCityLayers(std::vector<ArtFile>& files) {
  AddPicture(files, "Layer1.jpg", PaintNeonSign);
  AddPicture(files, "Layer2.jpg", PaintCrescent);
  AddPicture(files, "Layer3.jpg", PaintSilhouette);
  AddPicture(files, "Layer4.jpg", PaintBird);
}

}  // namespace artgen
