// Scene textures of the cave (bright and neutral: the baked coloured lights tint them), the
// cemetery (night painted in: blue-grey stone, moonlit edges) and the mirror sphere.
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/scene_textures.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;

namespace {

Rgb Roche(float u, float v) {
  float warp = paint::Fbm(u * 4, v * 4, 4, 3, 4);
  // Six whole sine periods over v, so the layers meet again at the top and bottom edges; the warp
  // bends them by a fraction of a layer.
  float strata = 0.5f + 0.5f * std::sin((v * 6 + 0.35f * warp) * 6.2831853f);
  float lumps = paint::Fbm(u * 8, v * 8, 5, 5, 8);
  float cracks = std::pow(paint::Ridged(u * 5, v * 5, 4, 7, 5), 6.0f);
  // Without lumps, uncracked rock lies between 0.7 and 0.82, and a full crack takes 0.45 off that.
  float g = 0.7f + 0.12f * strata + 0.15f * lumps - 0.45f * cracks;
  return Rgb(0.95f, 0.9f, 0.82f) * g;
}

Rgb Cristal(float u, float v) {
  paint::Cell c = paint::Worley(u * 5, v * 5, 11, 5, 0.8f);
  float facet = 0.8f + 0.2f * paint::Hash01(int(c.id), 1, 3);
  // The two nearest cell points are equally far away on a facet's border, so f2 - f1 is 0 there
  // and the edge light is at full strength; it dies off within a few hundredths.
  float edge = std::exp(-std::pow((c.f2 - c.f1) / 0.04f, 2.0f));
  float crack = std::pow(paint::Ridged(u * 3, v * 3, 3, 13, 3), 12.0f);
  return Rgb(0.82f, 0.95f, 1.0f) * facet + Rgb(0.3f) * edge - Rgb(0.5f) * crack;
}

Rgb SolGrotte(float u, float v) {
  paint::Cell c = paint::Worley(u * 10, v * 10, 17, 10);
  // The same border distance as in Cristal, used the other way round: 0 between the pebbles, where
  // sand shows, and 1 on top of them.
  float pebble = paint::Smooth(0.02f, 0.18f, c.f2 - c.f1);
  float tone = 0.75f + 0.2f * paint::Hash01(int(c.id), 0, 9);
  float sand = 0.8f + 0.1f * paint::Fbm(u * 32, v * 32, 3, 19, 32);
  float puddle = paint::Smooth(0.35f, 0.45f, paint::Fbm(u * 3, v * 3, 4, 23, 3));
  // The pebble weight acts twice, darkening the stone toward its rim and blending it into the
  // sand, so pebbles look rounded instead of cut out. The puddle goes over both but covers at most
  // 0.7, leaving the ground visible through it.
  Rgb ground = Mix(Rgb(0.88f, 0.84f, 0.74f) * sand, Rgb(0.9f, 0.87f, 0.8f) * tone * (0.7f + 0.3f * pebble), pebble);
  return Mix(ground, Rgb(0.6f, 0.65f, 0.7f), 0.7f * puddle);
}

Rgb Lune(float u, float v) {
  // Moves the origin to the centre with both axes running -1..1, so the disc's radius of 0.6
  // leaves room for the halo.
  paint::Vec2 p{(u - 0.5f) * 2, (v - 0.5f) * 2};
  float d = paint::Circle(p, {0, 0}, 0.6f);
  float craters = 0;
  for (int i = 0; i < 9; ++i) {
    // The hashes depend only on the crater number, so every texel sees the same nine craters.
    // Centres stay within 0.45 of the middle on each axis.
    paint::Vec2 c{(paint::Hash01(i, 0, 5) - 0.5f) * 0.9f, (paint::Hash01(i, 1, 5) - 0.5f) * 0.9f};
    float r = 0.05f + 0.1f * paint::Hash01(i, 2, 5);
    // A soft ring, not a filled spot: it peaks at 0.7 r from the centre, so at 0.07 for r = 0.1,
    // and drops to about 0.14 of that peak in the middle.
    craters += 0.25f * std::exp(-std::pow((paint::Length(p - c) - r * 0.7f) / (r * 0.5f), 2.0f));
  }
  float maria = paint::Smooth(0.0f, 0.5f, paint::Fbm(p.x * 2.5f, p.y * 2.5f, 5, 7));
  Rgb disc = Rgb(0.86f, 0.9f, 1.0f) * (0.95f - 0.3f * maria - craters * 0.6f) * (1 - 0.25f * paint::Length(p));
  // The d > 0 factor keeps the halo off the disc, where it would wash out the craters.
  return disc * paint::Coverage(d, 0.01f) + palette::kMoon * (0.3f * paint::SoftGlow(d, 0.35f) * (d > 0));
}

Rgb Terre(float u, float v) {
  float earth = paint::Fbm(u * 6, v * 6, 5, 29, 6);
  float tufts = std::pow(paint::Ridged(u * 16, v * 16, 3, 31, 16), 3.0f);
  // Lights roughly 1.5 percent of the cells in a 256 x 256 grid, as moonlit specks.
  float speck = paint::Hash01(int(u * 256), int(v * 256), 33) > 0.985f ? 1.0f : 0.0f;
  Rgb col = Mix(Rgb(0.05f, 0.06f, 0.07f), Rgb(0.08f, 0.16f, 0.14f), paint::Clamp01(0.5f + earth));
  col += Rgb(0.06f, 0.14f, 0.1f) * tufts + palette::kMoon * (0.25f * speck);
  paint::Cell leaf = paint::Worley(u * 7, v * 7, 35, 7);
  // f1 is the distance to the cell's own point, so this draws a small round leaf there; the test
  // on the two low bits of the id gives one to about a quarter of the cells. It replaces the
  // ground, specks included.
  if (leaf.f1 < 0.08f && (leaf.id & 3) == 0) col = Rgb(0.22f, 0.12f, 0.05f);
  return col;
}

Rgb Tombe(float u, float v) {
  float grain = paint::Fbm(u * 10, v * 10, 5, 41);
  Rgb stone = Rgb(0.34f, 0.37f, 0.45f) * (0.8f + 0.25f * grain);
  paint::Vec2 p{u, v};
  // The smaller of two distances is the union of the bars, so the engraving and its rim treat the
  // cross as one outline with no seam where the bars meet.
  float cross = std::min(paint::Box(p, {0.5f, 0.3f}, 0.03f, 0.16f), paint::Box(p, {0.5f, 0.24f}, 0.1f, 0.03f));
  float engraved = paint::Coverage(cross, 0.006f);
  float rim = paint::Coverage(std::fabs(cross) - 0.008f, 0.006f);
  // The rim follows the outline on both sides, but only above v = 0.3 does it catch the moon.
  stone = stone * (1 - 0.55f * engraved) + palette::kMoon * (0.12f * rim * (p.y < 0.3f));
  for (int line = 0; line < 4; ++line) {
    // Lines at v = 0.56, 0.63, 0.70 and 0.77, each 0.03 narrower at either end than the one above.
    // The hash leaves out about three in ten of the 1/40 wide strokes, which reads as words.
    float y = 0.56f + line * 0.07f;
    float letters = std::fabs(v - y) < 0.012f && paint::Hash01(int(u * 40), line, 43) > 0.3f &&
                    std::fabs(u - 0.5f) < 0.3f - line * 0.03f;
    stone = stone * (1 - 0.4f * letters);
  }
  // The noise varies with u alone, its second coordinate being fixed, so it moves the moss line up
  // and down along the foot of the stone.
  float moss = paint::Smooth(0.75f, 1.0f, v + 0.15f * paint::Fbm(u * 8, 3, 3, 45));
  stone = Mix(stone, Rgb(0.1f, 0.2f, 0.1f) * (0.6f + 0.4f * grain), 0.7f * moss);
  stone += palette::kMoon * (0.25f * paint::Smooth(0.06f, 0.0f, v));
  return stone * (1.0f - 0.35f * v);
}

Rgb DressedStone(float u, float v, int courses, int blocks, Rgb tone, uint32_t seed) {
  // CellAt takes columns before rows, so blocks comes before courses here. An even number of
  // courses is needed for the half-block shift to carry on across a vertical repeat.
  GridCell g = CellAt(u, v, blocks, courses, 0.5f);
  float own = 0.8f + 0.25f * paint::Hash01(g.ix, g.iy, seed);
  float grain = paint::Fbm(u * 16, v * 16, 4, seed + 1, 16);
  float mortar = paint::Smooth(0.03f, 0.07f, g.edge);
  float moonlit = paint::Smooth(0.25f, 0.0f, g.fy);  // upper edge of each block
  Rgb col = tone * (own + 0.2f * grain) * (0.75f + 0.25f * (1 - v));
  col += palette::kMoon * (0.18f * moonlit);
  // The mortar is mixed in last so that the moonlight added above does not brighten the joints.
  return Mix(Rgb(0.03f, 0.03f, 0.05f), col, mortar);
}

Rgb Colonne(float u, float v) {
  // Eight whole periods, so the flutes close up where u = 1 meets u = 0 around the column.
  float flute = 0.5f + 0.5f * std::cos(u * 8 * 6.2831853f);
  float veins = std::pow(paint::Ridged(u * 4, v * 4, 4, 51, 4), 8.0f);
  Rgb marble = Rgb(0.2f, 0.18f, 0.26f) * (0.7f + 0.5f * flute) + Rgb(0.35f, 0.32f, 0.42f) * veins;
  return marble;
}

Rgb Ecorce(float u, float v) {
  float warp = paint::Fbm(u * 3, v * 2, 3, 61, 3);
  float fissures = std::pow(paint::Ridged(u * 6 + warp * 0.5f, v * 1.5f, 4, 63, 6), 3.0f);
  // One period around the trunk: brightest at u = 0 and 1, dark at 0.5. The fissures also block
  // this light in the line below.
  float moon = 0.5f + 0.5f * std::cos(u * 6.2831853f);
  Rgb bark = Rgb(0.16f, 0.13f, 0.11f) * (1 - 0.75f * fissures) + Rgb(0.1f, 0.12f, 0.2f) * (moon * (1 - fissures));
  return bark;
}

Rgb Bois(float u, float v) {
  GridCell g = CellAt(u, v, 5, 1);
  // Adding the plank index to the noise seed gives each of the five planks its own grain, so the
  // lines break at the gaps.
  float grain = 0.5f + 0.5f * std::sin((g.fx * 12 + paint::Fbm(u * 6, v * 2, 4, 71 + g.ix, 6) * 3) * 6.2831853f);
  // Multiplies the final colour, so it falls to black at the plank's edges.
  float gap = paint::Smooth(0.0f, 0.06f, std::min(g.fx, 1 - g.fx));
  float crack = std::pow(paint::Ridged(u * 10, v * 3, 3, 73, 10), 10.0f);
  float tone = 0.8f + 0.3f * paint::Hash01(g.ix, 0, 75);
  return Rgb(0.22f, 0.18f, 0.15f) * tone * (0.8f + 0.3f * grain) * gap * (1 - 0.6f * crack);
}

Rgb Fer(float u, float v) {
  float sheen = 0.5f + 0.5f * paint::Fbm(u * 3, v * 3, 4, 81, 3);
  float rust = paint::Smooth(0.35f, 0.6f, paint::Fbm(u * 6, v * 6, 5, 83, 6));
  // Rust covers at most 0.7, so some of the iron's sheen comes through.
  return Mix(Rgb(0.06f, 0.07f, 0.1f) + Rgb(0.12f, 0.14f, 0.22f) * sheen, Rgb(0.3f, 0.12f, 0.04f), 0.7f * rust);
}

Rgb Boule(float u, float v) {
  float bands = 0.5f + 0.5f * std::sin((v * 5 + 0.3f * paint::Fbm(u * 4, v * 2, 4, 91, 4)) * 6.2831853f);
  // Remainder measures how far v is from the nearest of nine evenly spaced lines, and the narrow
  // bell turns that into thin strokes. The sine makes them wave twice around the sphere and meet
  // at the seam.
  float lines = std::exp(-std::pow(std::remainder(v * 9 + 0.1f * std::sin(u * 6.2831853f * 2), 1.0f) / 0.03f, 2.0f));
  return Mix(Rgb(0.05f, 0.04f, 0.15f), Rgb(0.32f, 0.2f, 0.6f), bands) * 0.8f + Rgb(0.7f, 0.75f, 1.0f) * (0.6f * lines);
}

}  // namespace

// The first group FindPainter searches, so its names win over equal ones in the others.
// DressedStone needs more than u and v, so a lambda fixes its 4 courses, 2 blocks, tone and seed.
std::span<const NamedPainter> NaturePainters() {
  static const NamedPainter painters[] = {
      {"roche.jpg", Roche},
      {"cristal.jpg", Cristal},
      {"solgrotte.jpg", SolGrotte},
      {"lune.jpg", Lune},
      {"terre.jpg", Terre},
      {"tombe.jpg", Tombe},
      {"pierre.jpg", [](float u, float v) { return DressedStone(u, v, 4, 2, Rgb(0.3f, 0.33f, 0.42f), 101); }},
      {"colonne.jpg", Colonne},
      {"ecorce.jpg", Ecorce},
      {"bois.jpg", Bois},
      {"fer.jpg", Fer},
      {"boule.jpg", Boule}};
  return painters;
}

}  // namespace artgen
