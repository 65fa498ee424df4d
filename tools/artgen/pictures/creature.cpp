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
  float head = paint::Ellipse(p, {0, 0.02f}, 0.5f, 0.66f);
  head = paint::SmoothUnion(head, paint::Ellipse(m, {0.3f, 0.05f}, 0.25f, 0.22f), 0.1f);                 // cheekbones
  head = paint::SmoothUnion(head, paint::Triangle(m, {0, -0.45f}, {0.28f, -0.4f}, {0, -0.82f}), 0.08f);  // chin
  float ear = paint::Triangle(m, {0.42f, 0.22f}, {0.46f, 0.0f}, {0.78f, 0.36f});
  // Horns: a curve of shrinking rings from the brow outward and up.
  float horn = 1e9f;
  for (int i = 0; i < 40; ++i) {
    float t = i / 39.0f;
    Vec2 c{0.3f + 0.42f * t + 0.1f * t * t, 0.45f + 0.08f * t + 0.3f * t * t};
    horn = std::min(horn, paint::Circle(m, c, 0.11f * (1 - 0.8f * t)));
  }
  float shape = std::min({head, ear, horn});
  s.cover = paint::Coverage(shape, 0.004f);
  if (s.cover <= 0) return s;
  // Relief: a dome, heavy brows, cheeks, a snout, horn rings, a grinning mouth cavity.
  float brow = paint::Segment(m, {0.06f, 0.2f}, {0.38f, 0.32f}, 0.06f);
  float snout = paint::Ellipse(p, {0, -0.1f}, 0.12f, 0.16f);
  float nostril = paint::Ellipse(m, {0.05f, -0.17f}, 0.03f, 0.02f);
  float mouth = paint::Ellipse(p, {0, -0.4f}, 0.3f - 0.4f * p.x * p.x, 0.06f);
  float eye = paint::Ellipse(paint::Rotate(m - Vec2{0.2f, 0.12f}, -0.3f), {0, 0}, 0.09f, 0.035f);
  float wrinkles = paint::Ridged(p.x * 6, p.y * 9, 3, 71) * 0.02f;
  s.height = 0.25f * Bump(head, 0.4f) + 0.1f * Bump(brow, 0.06f) + 0.13f * Bump(snout, 0.12f) +
             0.06f * Bump(paint::Ellipse(m, {0.3f, 0.02f}, 0.18f, 0.12f), 0.15f) - 0.1f * Bump(mouth, 0.05f) -
             0.05f * Bump(nostril, 0.02f) - 0.04f * Bump(eye, 0.03f) + wrinkles;
  if (horn < head)
    s.height = 0.3f + 0.08f * Bump(horn, 0.08f) + 0.006f * std::sin(paint::Length(m - Vec2{0.3f, 0.45f}) * 70);
  float grain = paint::Fbm(p.x * 14, p.y * 14, 4, 73);
  s.albedo =
      horn < head ? Rgb(0.55f, 0.5f, 0.42f) * (0.8f + 0.3f * grain) : Rgb(0.55f, 0.1f, 0.16f) * (0.8f + 0.3f * grain);
  s.shine = horn < head ? 0.6f : 0.3f;
  // Fangs in the mouth, burning eyes.
  float inMouth = paint::Coverage(mouth, 0.004f);
  float fangs = 1e9f;
  for (int i = -3; i <= 3; ++i) {
    float x = i * 0.075f, len = (std::abs(i) == 2 ? 0.1f : 0.05f);
    fangs = std::min(fangs, paint::Triangle(p, {x - 0.025f, -0.36f}, {x + 0.025f, -0.36f}, {x, -0.36f - len}));
  }
  s.albedo = Mix(s.albedo, Rgb(0.03f, 0.0f, 0.01f), std::max(inMouth, paint::Coverage(nostril, 0.004f)));
  s.albedo = Mix(s.albedo, Rgb(0.95f, 0.9f, 0.75f), paint::Coverage(fangs, 0.004f) * inMouth);
  float eyeLight = paint::Coverage(eye, 0.006f);
  float pupil = paint::Coverage(paint::Ellipse(m, {0.2f, 0.12f}, 0.012f, 0.03f), 0.004f);
  s.emission =
      (Rgb(1.0f, 0.6f, 0.1f) * eyeLight * (1 - pupil)) + palette::kEmber * (0.5f * paint::SoftGlow(eye, 0.08f));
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
  l.underColor = Rgb(0.9f, 0.35f, 0.1f);
  PaintRelief(c, n * 0.5f, n * 0.5f, n * 0.5f, 1.0f, l, DemonFace);
  return c;
}

}  // namespace

void AddCreature(std::vector<ArtFile>& files) {
  for (int q = 0; q < 4; ++q) {
    std::string k = std::to_string(q + 1);
    AddPicture(files, "Creature" + k + "fix.jpg",
               [q] { return paint::Crop(PaintCreature(), (q % 2) * 256, (q / 2) * 256, 256, 256); });
    AddPicture(files, "Creature" + k + "NBfix.jpg",
               [q] { return paint::Greyscale(paint::Crop(PaintCreature(), (q % 2) * 256, (q / 2) * 256, 256, 256)); });
  }
}

}  // namespace artgen
