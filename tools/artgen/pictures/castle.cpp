// The gallery's castle, one tall picture seen through three stacked ones: "Chateau1fix.jpg" (spires
// against the moon), "Chateau2fix.jpg" (walls and towers), "Chateau3fix.jpg" (rock and gate), each
// 256 x 256 and square on screen, cut from one 256 x 768 painting so they join exactly.
// "ChateauNB.jpg": the whole castle in grey, in the middle of its picture (its flash shows
// u 0.17 .. 0.83, v 0.25 .. 0.75). Moonlight comes from the left; windows burn warm.
#include <cmath>
#include <string>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/sky.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;
using paint::Vec2;

namespace {

// Castle frame: x -1..1 across, y -3 (foot of the rock) .. 3 (sky above the spire).
float Crenels(Vec2 p, float cx, float halfWidth, float top) {
  float merlons = std::fabs(std::remainder(p.x - cx, 0.1f)) - 0.028f;
  return std::max(paint::Box(p, {cx, top + 0.035f}, halfWidth, 0.035f), merlons);
}

float RockTop(float x) { return -1.12f - 0.12f * x * x + 0.06f * paint::Fbm(x * 3, 1, 4, 3); }

Rgb Sky(Vec2 p, float u, float v) {
  Rgb sky =
      Mix(palette::kDusk * 0.9f, palette::kNight, paint::Clamp01((p.y + 1) / 4)) + Rgb(Stars(u, v * 3, 36, 21) * 0.7f);
  float moon = paint::Circle(p, {0.55f, 2.3f}, 0.2f);
  sky += palette::kMoon * (0.9f * paint::Coverage(moon, 0.01f) + 0.3f * paint::SoftGlow(moon, 0.6f));
  float mist = paint::Smooth(0.1f, 0.7f, paint::Fbm(p.x * 2, p.y * 3, 5, 23)) * paint::Smooth(-0.5f, -2.5f, p.y);
  return Mix(sky, palette::kDusk * 0.8f + palette::kMoon * 0.08f, 0.7f * mist);
}

Rgb Stone(Vec2 p, float light) {
  // Courses of blocks; each block's own tone; moonlight `light` 0..1.
  float row = std::floor(p.y / 0.07f);
  float shift = std::fmod(row, 2.0f) * 0.07f;
  float col = std::floor((p.x + shift) / 0.14f);
  float joint = std::min(std::fabs(std::remainder(p.y, 0.07f)), std::fabs(std::remainder(p.x + shift, 0.14f)));
  float tone = 0.75f + 0.25f * paint::Hash01(int(col), int(row), 7) + 0.15f * paint::Fbm(p.x * 20, p.y * 20, 3, 9);
  Rgb base = Mix(palette::kNight * 1.5f, palette::kStone * 0.9f, light) * tone;
  return base * (joint < 0.006f ? 0.55f : 1.0f);
}

Rgb CastleColor(float u, float v) {
  Vec2 p{(u - 0.5f) * 2, 3 - v * 6};
  Rgb out = Sky(p, u, v);
  // Back to front: towers, curtain wall, keep, spires, rock.
  for (float side : {-1.0f, 1.0f}) {
    float tx = 0.72f * side;
    float tower = std::min(paint::Box(p, {tx, -0.2f}, 0.2f, 1.25f), Crenels(p, tx, 0.23f, 1.05f));
    float roof = paint::Triangle(p, {tx - 0.26f, 1.12f}, {tx + 0.26f, 1.12f}, {tx, 1.85f});
    if (tower < 0) {
      float nx = (p.x - tx) / 0.2f;
      out = Stone(p, paint::Clamp01(0.55f - 0.6f * nx));
      float slit = paint::Box(p, {tx, std::round(p.y / 0.45f) * 0.45f}, 0.015f, 0.07f);
      if (slit < 0 && paint::Hash01(int(std::round(p.y / 0.45f)), int(side), 3) > 0.4f) out = palette::kCandle;
    }
    if (roof < 0) out = Mix(Rgb(0.05f, 0.06f, 0.14f), Rgb(0.3f, 0.34f, 0.55f), paint::Clamp01(0.5f - (p.x - tx) * 3));
  }
  float wall = std::min(paint::Box(p, {0, -0.5f}, 0.72f, 0.6f), Crenels(p, 0, 0.72f, 0.1f));
  if (wall < 0) out = Stone(p, 0.35f + 0.2f * (p.y + 1));
  float keep = std::min(paint::Box(p, {0, 0.4f}, 0.32f, 1.6f), Crenels(p, 0, 0.34f, 2.0f));
  if (keep < 0) {
    out = Stone(p, paint::Clamp01(0.6f - 0.9f * p.x));
    int col = int(std::round(p.x / 0.16f)), row = int(std::round(p.y / 0.32f));
    float window = paint::Box(p, {col * 0.16f, row * 0.32f}, 0.03f, 0.07f, 0.025f);
    if (std::abs(col) <= 1 && row >= -1 && row <= 5 && window < 0)
      out = paint::Hash01(col, row, 11) > 0.45f ? palette::kCandle * 1.1f : Rgb(0.02f, 0.02f, 0.05f);
  }
  float spire = std::min({paint::Triangle(p, {-0.3f, 2.07f}, {0.3f, 2.07f}, {0, 2.85f}),
                          paint::Triangle(p, {-0.41f, 2.07f}, {-0.2f, 2.07f}, {-0.305f, 2.6f}),
                          paint::Triangle(p, {0.2f, 2.07f}, {0.41f, 2.07f}, {0.305f, 2.6f})});
  if (spire < 0) out = Mix(Rgb(0.05f, 0.06f, 0.14f), Rgb(0.32f, 0.36f, 0.58f), paint::Clamp01(0.5f - p.x * 2));
  // The gate: an arch of warm light with a portcullis, in the wall's foot.
  float gate = std::min(paint::Box(p, {0, -0.98f}, 0.13f, 0.16f), paint::Circle(p, {0, -0.82f}, 0.13f));
  if (gate < 0) {
    bool bar = std::fabs(std::remainder(p.x, 0.05f)) < 0.006f || std::fabs(std::remainder(p.y, 0.06f)) < 0.006f;
    out = bar ? Rgb(0.05f, 0.03f, 0.02f) : palette::kEmber * (0.7f + 0.3f * paint::Clamp01(-0.8f - p.y));
  } else if (gate < 0.05f && p.y > -1.14f) {
    out = out + palette::kEmber * (0.4f * (1 - gate / 0.05f));
  }
  // The rock, widening downward, lit on its upper faces; a path winding down from the gate.
  float width = 0.82f + 0.3f * paint::Clamp01((-1.1f - p.y) / 1.9f) + 0.08f * paint::Fbm(p.y * 3, 2, 4, 5);
  if (p.y < RockTop(p.x) && std::fabs(p.x) < width) {
    // Cliff faces: vertical cracks, ledges catching the moon on their left.
    float cracks = paint::Ridged(p.x * 5 + 0.4f * paint::Fbm(p.y * 2, 0, 3, 7), p.y * 0.8f, 4, 13);
    float ledges = paint::Smooth(0.55f, 0.8f, paint::Fbm(p.x * 2.5f, p.y * 7, 4, 17));
    float n = paint::Fbm(p.x * 8, p.y * 8, 4, 15);
    float light = paint::Clamp01(0.15f + 0.5f * ledges + 0.25f * n - 0.45f * std::pow(cracks, 4.0f) - 0.25f * p.x);
    Rgb rock = Mix(Rgb(0.02f, 0.02f, 0.05f), Rgb(0.36f, 0.37f, 0.48f), light);
    float pathX = 0.25f * std::sin((p.y + 1.15f) * 3.2f) * paint::Clamp01(-(p.y + 1.15f));
    if (std::fabs(p.x - pathX) < 0.06f) rock = Mix(rock, Rgb(0.35f, 0.3f, 0.28f), 0.6f);
    out = rock * (0.5f + 0.5f * paint::Clamp01((p.y + 3) / 1.2f));
    float mist = paint::Smooth(-2.0f, -3.0f, p.y) * (0.5f + 0.5f * paint::Fbm(p.x * 3, p.y * 5, 4, 19));
    out = Mix(out, palette::kDusk + palette::kMoon * 0.1f, 0.6f * mist);
  }
  return out;
}

Canvas PaintWholeCastle() {
  Canvas c(256, 768);
  c.Fill(CastleColor);
  return c;
}

Canvas PaintGreyCastle() {
  Canvas c(256, 256);
  c.Fill([](float u, float v) {
    // The castle's 2 x 6 frame fitted into v 0.2 .. 0.8.
    float cu = 0.5f + (u - 0.5f) / 0.2f, cv = (v - 0.2f) / 0.6f;
    return Rgb(CastleColor(cu, cv).Luma() * 1.2f);
  });
  return c;
}

}  // namespace

void AddCastle(std::vector<ArtFile>& files) {
  for (int k = 0; k < 3; ++k)
    AddPicture(files, "Chateau" + std::to_string(k + 1) + "fix.jpg",
               [k] { return paint::Crop(PaintWholeCastle(), 0, k * 256, 256, 256); });
  AddPicture(files, "ChateauNB.jpg", PaintGreyCastle);
}

}  // namespace artgen
