// Backgrounds and environment maps. "fonddebut.jpg": the opening's slowly turning nebula, shown at
// 10-30 % and only within the middle circle (radius 0.35), so it is bright and roughly symmetric.
// "fondbouledisto.jpg": the still, opaque background of the sphere part: a dark violet vault with a
// rose of light behind the sphere. "envmap.jpg" / "envmap2.jpg": sphere maps added onto columns,
// cars and the mirror sphere, mostly dark: a night sky with the moon over a dark horizon, and vivid
// coloured reflections.
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/sky.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;

namespace {

Canvas PaintOpeningNebula() {
  Canvas c(512, 512);
  c.Fill([](float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    // A four-armed swirl: noise sampled along spiralling angles, mirrored for symmetry.
    float swirl = a * 2 + r * 9;
    float arms = 0.5f + 0.5f * std::cos(swirl * 2);
    float n = paint::Fbm(std::cos(swirl) * r * 6 + 3, std::sin(swirl) * r * 6 + 3, 6, 17);
    float m = paint::Fbm(dx * 7, dy * 7, 5, 23);
    float density = paint::Clamp01((arms * 0.7f + 0.6f * n + 0.3f * m) * std::exp(-r * 4.2f) * 1.6f);
    Rgb col = Mix(palette::kBlue, palette::kViolet, paint::Clamp01(0.5f + m)) * density * 1.3f;
    col += palette::kMoon * (1.0f * std::exp(-r * r * 90));
    col += palette::kEmber * (0.3f * density * density * paint::Clamp01(n));
    col += Rgb(Stars(u, v, 70, 9) * 0.8f);
    return col;
  });
  return c;
}

Canvas PaintSphereBackground() {
  Canvas c(512, 512);
  c.Fill([](float u, float v) {
    // On screen 1.24 times wider than the picture: circles drawn narrower.
    float dx = (u - 0.5f) / 0.81f, dy = v - 0.5f;
    float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    // A rose of light behind the sphere, rings rippling out as if seen through warped glass.
    float warp = 0.03f * paint::Fbm(dx * 6, dy * 6, 4, 63);
    float rose = 0.5f + 0.5f * std::cos(a * 12);
    float petals = std::exp(-std::pow((r - 0.2f) / 0.12f, 2.0f)) * (0.3f + 0.7f * rose);
    float rings = std::pow(0.5f + 0.5f * std::cos((r + warp) * 90), 6.0f) * std::exp(-r * 4);
    float rays = std::pow(0.5f + 0.5f * std::cos(a * 24 + 3 * warp), 8.0f) * std::exp(-r * 6);
    Rgb col = Nebula(dx * 2.5f + 4, dy * 2.5f, 67) * 0.55f + palette::kDusk * (1.3f * std::exp(-r * 3));
    col += palette::kViolet * (0.35f * petals) + palette::kBlue * (0.35f * rings) + palette::kMoon * (0.12f * rays);
    col += palette::kGold * (0.25f * std::exp(-r * r * 60));
    return col * (1.0f - 0.75f * paint::Smooth(0.3f, 0.75f, r));
  });
  return c;
}

// Sphere-map coordinates: the direction seen at (u, v) of the disc; false outside it.
bool SphereDirection(float u, float v, float& x, float& y, float& z) {
  x = (u - 0.5f) * 2;
  y = (0.5f - v) * 2;
  float rr = x * x + y * y;
  if (rr > 1) return false;
  z = std::sqrt(1 - rr);
  return true;
}

Canvas PaintNightEnvironment() {
  Canvas c(256, 256);
  c.Fill([](float u, float v) {
    float x, y, z;
    if (!SphereDirection(u, v, x, y, z)) return palette::kNight * 0.5f;
    // Reflected direction's elevation: the upper part is sky, the lower dark ground.
    float el = y;
    Rgb sky = Mix(palette::kDusk * 0.8f, palette::kNight, paint::Clamp01(el * 1.3f)) + Rgb(Stars(u, v, 40, 12) * 0.6f);
    float moon = paint::Circle({x, y}, {-0.42f, 0.5f}, 0.09f);
    sky += palette::kMoon * (paint::Coverage(moon, 0.01f) + 0.35f * paint::SoftGlow(moon, 0.35f));
    float skyline = -0.1f + 0.08f * paint::Fbm(x * 4, 0, 3, 5) + 0.07f * (std::fmod(std::floor(x * 9 + 20), 3.0f) == 0);
    Rgb ground = palette::kNight * 0.25f;
    return el > skyline ? sky : ground;
  });
  return c;
}

Canvas PaintVividEnvironment() {
  Canvas c(256, 256);
  c.Fill([](float u, float v) {
    float x, y, z;
    if (!SphereDirection(u, v, x, y, z)) return Rgb();
    // Streaks swept around the sphere's rim, like bright interiors seen in curved chrome.
    float bands = paint::Fbm(x * 1.8f + 2 + 1.5f * y * y, y * 4.0f + 1.2f * x, 4, 77);
    Rgb col =
        Mix(palette::kViolet, palette::kBlue, paint::Clamp01(0.5f + bands)) * (0.45f * paint::Clamp01(0.4f + bands));
    // Bright window-like highlights and a warm rim.
    col += palette::kCandle * (0.9f * std::exp(-std::pow(paint::Length({x + 0.35f, y - 0.4f}) / 0.12f, 2.0f)));
    col += Rgb(0.2f, 0.9f, 1.0f) * (0.5f * std::exp(-std::pow(paint::Length({x - 0.45f, y + 0.1f}) / 0.08f, 2.0f)));
    col += Rgb(1.0f, 0.3f, 0.7f) * (0.5f * std::exp(-std::pow((y + 0.45f - 0.2f * x * x) / 0.04f, 2.0f)));
    col += palette::kEmber * (0.6f * std::pow(1 - z, 3.0f));
    return col;
  });
  return c;
}

}  // namespace

void AddBackgrounds(std::vector<ArtFile>& files) {
  AddPicture(files, "fonddebut.jpg", PaintOpeningNebula);
  AddPicture(files, "fondbouledisto.jpg", PaintSphereBackground);
  AddPicture(files, "envmap.jpg", PaintNightEnvironment);
  AddPicture(files, "envmap2.jpg", PaintVividEnvironment);
}

}  // namespace artgen
