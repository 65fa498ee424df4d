// The gallery's creature: a horned demon's face, lit cold from the upper left and by embers from
// below, eyes burning. One 512 x 512 picture split in its quarters "Creature1..4fix.jpg" (top
// left, top right, bottom left, bottom right: they join without a seam) and their grey twins
// "Creature1..4NBfix.jpg". Seen square on screen, v 0.125 .. 0.875 in view.
#include <cmath>
#include <string>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/relief_field.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;
using paint::Vec2;

namespace {

Surface DemonFace(Vec2 p) {
  Vec2 m{std::fabs(p.x), p.y};
  Surface s;
  float head = paint::Ellipse(p, {0, 0.06f}, 0.46f, 0.62f);
  head = paint::SmoothUnion(head, paint::Ellipse(m, {0.3f, 0.02f}, 0.24f, 0.2f), 0.1f);  // cheekbones
  head = paint::SmoothUnion(head, paint::Triangle(m, {0, -0.4f}, {0.27f, -0.36f}, {0, -0.8f}), 0.08f);  // chin
  float ear = paint::Triangle(m, {0.4f, 0.2f}, {0.44f, -0.02f}, {0.8f, 0.38f});
  float horn = 1e9f;
  for (int i = 0; i < 40; ++i) {
    float t = i / 39.0f;
    Vec2 c{0.28f + 0.42f * t + 0.1f * t * t, 0.46f + 0.08f * t + 0.3f * t * t};
    horn = std::min(horn, paint::Circle(m, c, 0.11f * (1 - 0.8f * t)));
  }
  float shape = std::min({head, ear, horn});
  s.cover = paint::Coverage(shape, 0.004f);
  if (s.cover <= 0) return s;

  float grain = paint::Fbm(p.x * 14, p.y * 14, 4, 73);
  if (horn < std::min(head, ear)) {
    float rings = 0.5f + 0.5f * std::sin(paint::Length(m - Vec2{0.3f, 0.45f}) * 70);
    s.height = 0.3f + 0.08f * std::sqrt(Bump(horn, 0.08f)) + 0.005f * rings;
    s.albedo = Rgb(0.5f, 0.45f, 0.38f) * (0.75f + 0.25f * rings + 0.2f * grain);
    s.shine = 0.6f;
    return s;
  }
  // Relief: a domed skull, heavy brows meeting in a ridge, a nose bridge and snout, cheek ridges,
  // a grinning mouth cavity, scales.
  // The face meets the quarters' join at x = 0, so everything on that line has a smooth profile
  // across it (no crease that would read as a seam).
  float brow = paint::SmoothUnion(paint::Segment(p, {0.05f, 0.2f}, {0.36f, 0.3f}, 0.055f),
                                  paint::Segment(p, {-0.05f, 0.2f}, {-0.36f, 0.3f}, 0.055f), 0.06f);
  auto ridge = [&](float y0, float y1, float width) {  // a rounded rod along x = 0
    float along = paint::Smooth(y0, y0 + 0.04f, p.y) * paint::Smooth(y1, y1 - 0.04f, p.y);
    return along * std::sqrt(std::max(0.0f, 1 - std::pow(p.x / width, 2.0f)));
  };
  float snout = paint::Ellipse(p, {0, -0.13f}, 0.13f, 0.09f);
  float nostril = paint::Ellipse(paint::Rotate(m - Vec2{0.06f, -0.16f}, 0.5f), {0, 0}, 0.035f, 0.018f);
  float cheek = paint::Segment(m, {0.14f, -0.06f}, {0.38f, 0.04f}, 0.035f);
  float grin = p.y + 0.4f - 0.35f * p.x * p.x;  // the mouth's centre line curls up at the corners
  float mouth = std::max(std::fabs(grin) - (0.05f - 0.12f * p.x * p.x), m.x - 0.3f);
  float eye = paint::Ellipse(paint::Rotate(m - Vec2{0.2f, 0.12f}, -0.35f), {0, 0}, 0.095f, 0.038f);
  paint::Cell scale = paint::Worley(p.x * 55, p.y * 55, 77);
  float scales = paint::Smooth(0.0f, 0.3f, scale.f2 - scale.f1);
  float wrinkles = paint::Ridged(p.x * 3, p.y * 14, 3, 71) * paint::Smooth(0.25f, 0.45f, p.y);
  float dome = 1 - std::pow(p.x / 0.5f, 2.0f) - std::pow((p.y - 0.06f) / 0.66f, 2.0f);
  s.height = 0.22f * std::sqrt(std::max(dome, 0.0f)) + 0.09f * std::sqrt(Bump(brow, 0.05f)) + 0.035f * ridge(0.22f, 0.58f, 0.04f) +
             0.05f * ridge(-0.12f, 0.2f, 0.06f) + 0.08f * std::sqrt(Bump(snout, 0.09f)) + 0.04f * Bump(cheek, 0.03f) -
             0.08f * Bump(mouth, 0.03f) - 0.05f * Bump(nostril, 0.015f) - 0.04f * Bump(eye, 0.03f) + 0.0025f * scales +
             0.015f * wrinkles + 0.06f * Bump(ear, 0.1f);
  s.albedo = Rgb(0.58f, 0.1f, 0.15f) * (0.75f + 0.3f * grain + 0.1f * scales);
  s.shine = 0.35f;
  float inMouth = paint::Coverage(mouth, 0.004f);
  float fangs = 1e9f;
  for (int i = -4; i <= 4; ++i) {
    float x = i * 0.065f, top = -0.4f + 0.35f * x * x + 0.04f - 0.12f * x * x;
    float len = std::abs(i) == 2 ? 0.11f : 0.045f;
    fangs = std::min(fangs, paint::Triangle(p, {x - 0.022f, top}, {x + 0.022f, top}, {x, top - len}));
    float bottom = -0.4f + 0.35f * x * x - 0.04f + 0.12f * x * x;
    if (std::abs(i) == 3) fangs = std::min(fangs, paint::Triangle(p, {x - 0.02f, bottom}, {x + 0.02f, bottom}, {x, bottom + 0.07f}));
  }
  float dark = std::max(inMouth, paint::Coverage(nostril, 0.004f));
  s.albedo = Mix(s.albedo, Rgb(0.03f, 0.0f, 0.01f), dark);
  float fang = paint::Coverage(fangs, 0.004f) * inMouth;
  s.albedo = Mix(s.albedo, Rgb(0.95f, 0.9f, 0.75f), fang);
  // Burning eyes with slit pupils, and the furnace glow inside the mouth.
  float eyeLight = paint::Coverage(eye, 0.006f);
  float pupil = paint::Coverage(paint::Ellipse(m, {0.2f, 0.12f}, 0.012f, 0.032f), 0.004f);
  s.emission = Rgb(1.0f, 0.65f, 0.15f) * (eyeLight * (1 - pupil)) + palette::kEmber * (0.55f * paint::SoftGlow(eye, 0.09f));
  s.emission += palette::kEmber * (0.35f * inMouth * (1 - fang) * paint::Smooth(-0.1f, 0.05f, -std::fabs(grin)));
  return s;
}

Canvas PaintCreature() {
  const int n = 512;
  Canvas c(n, n);
  c.Fill([](float u, float v) {
    float smoke = paint::Smooth(0.0f, 0.8f, paint::Fbm(u * 3, v * 3 + 2, 5, 75));
    return palette::kBlood * (0.25f * smoke) + palette::kDusk * (0.3f * (1 - v));
  });
  Lights l;
  l.underColour = Rgb(0.9f, 0.35f, 0.1f);
  PaintRelief(c, n * 0.5f, n * 0.5f, n * 0.5f, 1.0f, l, DemonFace);
  return c;
}

}  // namespace

void AddCreature(std::vector<ArtFile>& files) {
  for (int q = 0; q < 4; ++q) {
    std::string k = std::to_string(q + 1);
    AddPicture(files, "Creature" + k + "fix.jpg", [q] { return paint::Crop(PaintCreature(), (q % 2) * 256, (q / 2) * 256, 256, 256); });
    AddPicture(files, "Creature" + k + "NBfix.jpg",
               [q] { return paint::Greyscale(paint::Crop(PaintCreature(), (q % 2) * 256, (q / 2) * 256, 256, 256)); });
  }
}

}  // namespace artgen
