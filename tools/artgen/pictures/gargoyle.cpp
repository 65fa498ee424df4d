// "Gargouille.jpg": a stone gargoyle crouching on a ledge, moonlit from the left, on black. It is
// seen over the cemetery in the lower right of the view (u 0 .. 0.93, v 0 .. 0.86 in view) and
// 0.89 times as wide as tall, so it is drawn 1.125 wide.
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/relief_field.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;
using paint::Vec2;

namespace {

// Facing left: head forward and low, wing folded up behind, haunches on the ledge.
Surface Gargoyle(Vec2 p) {
  Surface s;
  float body = paint::Ellipse(paint::Rotate(p - Vec2{0.05f, -0.05f}, -0.5f), {0, 0}, 0.36f, 0.25f);
  float haunch = paint::Circle(p, {0.25f, -0.28f}, 0.2f);
  float head = paint::Ellipse(p, {-0.35f, 0.2f}, 0.17f, 0.14f);
  float snout = paint::Taper(p, {-0.4f, 0.17f}, {-0.6f, 0.1f}, 0.1f, 0.06f);
  float jaw = paint::Taper(p, {-0.38f, 0.08f}, {-0.56f, 0.02f}, 0.06f, 0.035f);
  float horn = std::min(paint::Taper(p, {-0.3f, 0.3f}, {-0.12f, 0.55f}, 0.045f, 0.01f),
                        paint::Taper(p, {-0.38f, 0.3f}, {-0.3f, 0.52f}, 0.04f, 0.01f));
  float ear = paint::Triangle(p, {-0.25f, 0.28f}, {-0.18f, 0.2f}, {-0.08f, 0.42f});
  float foreleg = std::min(paint::Taper(p, {-0.2f, -0.05f}, {-0.32f, -0.3f}, 0.08f, 0.06f),
                           paint::Taper(p, {-0.32f, -0.3f}, {-0.3f, -0.46f}, 0.06f, 0.05f));
  float claws = 1e9f;
  for (int i = 0; i < 3; ++i)
    claws = std::min(claws, paint::Taper(p, {-0.32f + i * 0.04f, -0.46f}, {-0.38f + i * 0.04f, -0.5f}, 0.025f, 0.008f));
  float hindleg = paint::Taper(p, {0.3f, -0.35f}, {0.12f, -0.48f}, 0.09f, 0.06f);
  float wing = paint::Triangle(p, {-0.02f, 0.12f}, {0.5f, 0.75f}, {0.45f, -0.05f});
  for (int i = 0; i < 3; ++i)
    wing = paint::Subtract(wing, paint::Circle(p, {0.55f - i * 0.04f, 0.5f - i * 0.22f}, 0.12f));
  float tail = paint::Taper(p, {0.38f, -0.35f}, {0.68f, -0.47f}, 0.06f, 0.02f);
  float ledge = paint::Box(p, {0.0f, -0.62f}, 0.85f, 0.11f, 0.01f);
  float beast = paint::SmoothUnion(paint::SmoothUnion(body, haunch, 0.08f),
                                   paint::SmoothUnion(head, std::min(snout, jaw), 0.05f), 0.08f);
  beast = paint::SmoothUnion(beast, std::min({foreleg, hindleg, tail}), 0.05f);
  beast = std::min({beast, horn, ear, claws, wing});
  float all = std::min(beast, ledge);
  s.cover = paint::Coverage(all, 0.006f);
  if (s.cover <= 0) return s;
  float grit = paint::Fbm(p.x * 18, p.y * 18, 4, 91);
  s.height = ledge < beast ? 0.05f * Bump(ledge, 0.05f) + 0.01f * grit
                           : 0.2f * Bump(beast, 0.18f) + 0.06f * Bump(wing, 0.05f) + 0.02f * grit;
  // Ribs of the folded wing.
  if (wing < 0 && wing <= beast + 1e-6f) s.height += 0.02f * std::sin((p.x + p.y * 0.3f) * 45);
  s.albedo = Rgb(0.5f, 0.5f, 0.55f) * (0.8f + 0.25f * paint::Fbm(p.x * 6, p.y * 6, 4, 93));
  float eye = paint::Circle(p, {-0.42f, 0.22f}, 0.022f);
  s.albedo = Mix(s.albedo, Rgb(0.02f), paint::Coverage(eye, 0.006f));
  s.shine = 0.1f;
  return s;
}

Canvas PaintGargoyle() {
  Canvas c(256, 256);
  Lights l;
  l.key = {-0.9f, 0.5f};
  l.keyColor = palette::kMoon;
  l.underColor = Rgb(0.06f, 0.05f, 0.12f);
  l.rimColor = palette::kMoon * 0.7f;
  // Centred in the part of the picture the view keeps.
  PaintRelief(c, 256 * 0.46f, 256 * 0.42f, 256 * 0.5f, 1.125f * 0.85f, l, Gargoyle);
  return c;
}

}  // namespace

void AddGargoyle(std::vector<ArtFile>& files) { AddPicture(files, "Gargouille.jpg", PaintGargoyle); }

}  // namespace artgen
