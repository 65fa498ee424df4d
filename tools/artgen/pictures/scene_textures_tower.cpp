// Scene textures of the tower: rough outer stone in moonlight, torch-lit inner walls and stairs,
// slates, the glowing window, the door, and the ghost (drawn additively: light on black).
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/scene_textures.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;
using paint::Vec2;

namespace {

// Returns only a grey brightness for the block and hands back the joint weight and the height
// inside the block, so each wall can add its own light before mixing in its mortar. It uses seed
// to seed + 3; the walls pass 111 and 121, which keeps their patterns apart.
Rgb RoughBlock(float u, float v, uint32_t seed, float& mortar, float& fy) {
  GridCell g = CellAt(u, v, 4, 4, 0.5f);
  // Rough edges: the mortar line wanders.
  float wobble = 0.04f * paint::Fbm(u * 12, v * 12, 3, seed, 12);
  // 0 in the joint, 1 on the stone. The wobble is added to the distance before the step, so the
  // joint's outline moves while its softness stays.
  mortar = paint::Smooth(0.02f, 0.07f, g.edge + wobble);
  fy = g.fy;
  float own = 0.75f + 0.3f * paint::Hash01(g.ix, g.iy, seed + 1);
  float grain = paint::Fbm(u * 20, v * 20, 4, seed + 2, 20);
  float pits = std::pow(paint::Ridged(u * 9, v * 9, 3, seed + 3, 9), 8.0f);
  return Rgb(own + 0.2f * grain - 0.3f * pits);
}

Rgb MurTour(float u, float v) {
  float mortar, fy;
  Rgb block = RoughBlock(u, v, 111, mortar, fy) * Rgb(0.3f, 0.33f, 0.42f);
  // fy is 0 at a block's top, so the moon lights its upper 0.3 and is strongest at the edge. The
  // mortar is mixed in afterwards and stays dark.
  block += palette::kMoon * (0.2f * paint::Smooth(0.3f, 0.0f, fy));
  return Mix(Rgb(0.02f, 0.02f, 0.04f), block * (0.7f + 0.3f * (1 - v)), mortar);
}

Rgb MurInt(float u, float v) {
  float mortar, fy;
  Rgb block = RoughBlock(u, v, 121, mortar, fy);
  // A level band of light around v = 0.5 that falls to about 0.04 at both the top and the bottom,
  // so stacked copies join without a visible step.
  float torch = std::exp(-std::pow((v - 0.5f) / 0.28f, 2.0f));
  Rgb light = Mix(Rgb(0.08f, 0.05f, 0.04f), Rgb(0.95f, 0.52f, 0.2f), torch);
  return Mix(Rgb(0.02f, 0.01f, 0.01f), block * light, mortar);
}

Rgb Marche(float u, float v) {
  float grain = paint::Fbm(u * 12, v * 12, 5, 131, 12);
  // The sum of squares makes an oval worn patch, slightly longer in v, that brightens the middle
  // of the step.
  float worn = std::exp(-std::pow((u - 0.5f) / 0.3f, 2.0f) - std::pow((v - 0.5f) / 0.35f, 2.0f));
  float edge = paint::Smooth(0.0f, 0.08f, std::min({u, 1 - u, v, 1 - v}));
  Rgb stone = Rgb(0.42f, 0.4f, 0.4f) * (0.8f + 0.2f * grain + 0.3f * worn);
  // The border keeps 0.35 of the light, which sets one step off from the next.
  return stone * Rgb(1.0f, 0.85f, 0.7f) * (0.35f + 0.65f * edge);
}

Rgb Toit(float u, float v) {
  GridCell g = CellAt(u, v, 6, 8, 0.5f);
  float own = 0.75f + 0.35f * paint::Hash01(g.ix, g.iy, 141);
  // The lower edge of each slate catches the moon; rounded tips.
  float tip = paint::Smooth(0.0f, 0.1f, std::min(g.fx, 1 - g.fx)) * (g.fy > 0.85f ? 0.6f : 1.0f);
  Rgb slate = Rgb(0.08f, 0.09f, 0.16f) * own * (0.6f + 0.4f * g.fy);
  // Moonlight grows over the lowest quarter of the slate; tip weakens it toward the sides and
  // below fy = 0.85.
  slate += palette::kMoon * (0.22f * paint::Smooth(0.75f, 0.95f, g.fy) * tip);
  // Darkens the top twentieth of each slate to black, like the shadow of the row overlapping it.
  return slate * paint::Smooth(0.0f, 0.05f, g.fy);
}

Rgb Fenetre(float u, float v) {
  // A frame with y up and both axes -1..1, so the arch and box can be given around the centre.
  Vec2 p{(u - 0.5f) * 2, (0.5f - v) * 2};
  // A pointed arch: two circles' intersection over a rectangle.
  float arch = std::max(paint::Circle(p, {-0.3f, 0.15f}, 0.85f), paint::Circle(p, {0.3f, 0.15f}, 0.85f));
  // The larger distance is an intersection, so this cuts the arch off below y = 0.15. The box's
  // top is at -0.35 + 0.5 = 0.15 and its half width 0.55 equals 0.85 - 0.3, so the two meet
  // without a step; change these numbers together.
  arch = std::max(arch, -(p.y - 0.15f));
  float opening = std::min(arch, paint::Box(p, {0, -0.35f}, 0.55f, 0.5f));
  // Distance to the nearest bar: one upright in the middle, one at 0.28 on each side, and level
  // bars every 0.3.
  float lead = std::min({std::fabs(p.x), std::fabs(std::remainder(p.y, 0.3f)), std::fabs(std::fabs(p.x) - 0.28f)});
  Rgb glass = Mix(palette::kEmber, palette::kCandle, paint::Clamp01(0.8f - 0.4f * paint::Length(p)));
  glass = glass * (0.8f + 0.2f * paint::Fbm(p.x * 6, p.y * 6, 3, 151));
  glass = Mix(glass, Rgb(0.05f, 0.03f, 0.02f), paint::Coverage(lead - 0.025f, 0.02f));
  float stone = 0.18f + 0.08f * paint::Fbm(u * 10, v * 10, 4, 153);
  Rgb wall = Rgb(stone * 0.8f, stone * 0.8f, stone) + palette::kEmber * (0.25f * paint::SoftGlow(opening, 0.2f));
  // Coverage of the opening decides last between wall and glass, so the bars end cleanly at the
  // frame.
  return Mix(wall, glass, paint::Coverage(opening, 0.02f));
}

Rgb Porte(float u, float v) {
  Vec2 p{(u - 0.5f) * 2, (0.5f - v) * 2};
  // Built like the window: the half width 1.25 - 0.45 = 0.8 and the base at y = 0.3 match the box
  // in the next line. The arch would peak near 1.47, so the picture's top edge cuts it off.
  float arch = std::max(paint::Circle(p, {-0.45f, 0.3f}, 1.25f), paint::Circle(p, {0.45f, 0.3f}, 1.25f));
  float door = std::min(std::max(arch, -(p.y - 0.3f)), paint::Box(p, {0, -0.35f}, 0.8f, 0.65f));
  GridCell plank = CellAt(u, v, 6, 1);
  float grain = 0.5f + 0.5f * std::sin((plank.fx * 8 + paint::Fbm(u * 6, v * 3, 4, 161, 6) * 3) * 6.2831853f);
  Rgb wood =
      Rgb(0.2f, 0.12f, 0.07f) * (0.75f + 0.3f * grain) * paint::Smooth(0.0f, 0.05f, std::min(plank.fx, 1 - plank.fx));
  for (float y : {0.45f, -0.2f, -0.75f}) {
    float band = std::fabs(p.y - y) - 0.05f;
    if (band < 0) wood = Rgb(0.07f, 0.07f, 0.09f) + Rgb(0.1f, 0.1f, 0.14f) * paint::Clamp01(0.5f + p.y - y);
    // Remainder repeats one stud every 0.27 across the band. The radius of 0.03 fits inside the
    // band's half height of 0.05, and studs come after the iron so that they lie on it.
    float stud = paint::Circle({std::remainder(p.x, 0.27f), p.y - y}, {0, 0}, 0.03f);
    if (stud < 0) wood = Rgb(0.3f, 0.3f, 0.34f);
  }
  float gap = paint::Smooth(-0.88f, -1.0f, p.y);
  Rgb stone = Rgb(0.12f, 0.12f, 0.16f) * (0.8f + 0.3f * paint::Fbm(u * 10, v * 10, 4, 163));
  Rgb out = Mix(stone, wood, paint::Coverage(door, 0.01f));
  // The light from under the door is added after stone and wood are mixed, so it shines over both;
  // it starts at y = -0.88 and is full at the bottom edge.
  return out + palette::kEmber * (0.8f * gap * paint::Coverage(std::fabs(p.x) - 0.75f, 0.02f));
}

Rgb Fantome(float u, float v) {
  Vec2 p{(u - 0.5f) * 2, (0.5f - v) * 2};
  float wisp = paint::Fbm(p.x * 3, p.y * 2 + 10, 5, 171);
  // Hood and shroud widening downward, its hem dissolving.
  float hood = paint::Ellipse(p, {0, 0.62f}, 0.42f, 0.3f);
  float shroud = paint::Triangle(p, {0, 0.8f}, {-0.95f, -1.1f}, {0.95f, -1.1f});
  // Noise added to the distance itself frays the outline, and the halo below follows the same
  // ragged edge.
  float body = paint::SmoothUnion(hood, shroud, 0.2f) + 0.15f * wisp;
  float fade = paint::Smooth(-1.0f, -0.3f, p.y);
  float glow = paint::Coverage(body, 0.25f) * fade;
  float face = paint::Ellipse(p, {0, 0.55f}, 0.22f, 0.18f);
  float hollow = paint::Coverage(face, 0.08f);
  float folds = 0.8f + 0.2f * std::sin(p.x * 14 + p.y * 3);
  // Up to 0.9 of the light is taken out of the face. As black adds nothing when drawn additively,
  // the scene behind shows through the hood.
  Rgb light = Rgb(0.72f, 0.82f, 1.0f) * (glow * folds * (1 - 0.9f * hollow));
  light += Rgb(0.3f, 0.4f, 0.7f) * (0.3f * paint::SoftGlow(body, 0.4f) * fade);
  // Drawn additively: the mist thins out before the picture's edges.
  return light * paint::Smooth(1.0f, 0.75f, std::fabs(p.x)) * paint::Smooth(1.0f, 0.85f, p.y);
}

}  // namespace

// Searched after the nature group and before the city group. Names must match the scene table's
// exactly, or FindPainter falls back to plain stone.
std::span<const NamedPainter> TowerPainters() {
  static const NamedPainter painters[] = {{"murtour.jpg", MurTour}, {"murint.jpg", MurInt},   {"marche.jpg", Marche},
                                          {"toit.jpg", Toit},       {"fenetre.jpg", Fenetre}, {"porte.jpg", Porte},
                                          {"fantome.jpg", Fantome}};
  return painters;
}

}  // namespace artgen
