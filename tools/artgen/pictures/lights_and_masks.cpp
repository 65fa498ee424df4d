// Light pictures added onto the frame, and the masks. "lens3.jpg": the flare disc, mapped onto a
// circle (only the inscribed disc is seen): a small white-gold core, rays and a warm rim, mostly
// dark because it covers most of the view. "light.jpg": a thin streak fading at both ends.
// "mask1.jpg": the turning iris over the cave (drawn as source + frame x source, so its opening is
// bright and its outside black). "mask2.jpg": a flash whose visible middle third holds the burst.
// "MaskScrollfix.jpg": the band that weights the scrolling credits (it also adds its own colour,
// so it stays dim: text shows at twice the band's light). "blanc.jpg": white.
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;

namespace {

// Rays: a sum of sharp angular spikes of random widths; 0..about 1.
float Rays(float angle, uint32_t seed, int count, float sharpness) {
  float sum = 0;
  for (int i = 0; i < count; ++i) {
    float a = paint::Hash01(i, 0, seed) * 6.2831853f;
    float w = 0.4f + paint::Hash01(i, 1, seed);
    float d = std::remainder(angle - a, 6.2831853f);
    sum += w * std::exp(-d * d * sharpness * w);
  }
  return sum / (count * 0.25f);
}

Canvas PaintFlareDisc() {
  Canvas c(256, 256);
  c.Fill([](float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::hypot(dx, dy) * 2;  // 1 at the mapped rim
    float a = std::atan2(dy, dx);
    float core = std::exp(-r * r * 60);
    float corona = std::exp(-r * 5.5f);
    float rays = Rays(a, 31, 40, 900) * std::exp(-r * 2.4f) * paint::Smooth(0.05f, 0.2f, r);
    float rim = std::exp(-std::pow((r - 0.86f) / 0.07f, 2.0f)) * (0.75f + 0.25f * std::sin(a * 9));
    Rgb out = Rgb(1.0f, 0.98f, 0.9f) * core + palette::kGold * (0.75f * corona) + palette::kCandle * (0.55f * rays);
    out += palette::kEmber * (0.55f * rim) + palette::kViolet * (0.18f * std::exp(-std::pow((r - 0.6f) / 0.2f, 2.0f)));
    return out * (1 - paint::Smooth(0.96f, 1.0f, r));
  });
  return c;
}

Canvas PaintStreak() {
  Canvas c(256, 32);
  c.Fill([](float u, float v) {
    float along = std::pow(std::sin(3.1415927f * u), 1.5f);
    float dy = (v - 0.5f) * 2;
    float core = std::exp(-dy * dy * 90), haze = std::exp(-dy * dy * 9);
    return (Rgb(1, 0.97f, 0.9f) * core + palette::kGold * (0.35f * haze)) * along;
  });
  return c;
}

Canvas PaintIris() {
  Canvas c(256, 256);
  c.Fill([](float u, float v) {
    paint::Vec2 p{(u - 0.5f) * 2, (0.5f - v) * 2};
    // A six-pointed soft star inside a round opening, its rim glowing.
    float star = paint::Star(p, {0, 0}, 6, 0.62f, 0.3f);
    float disc = paint::Circle(p, {0, 0}, 0.4f);
    float d = paint::SmoothUnion(star, disc, 0.12f);
    float open = paint::Clamp01(0.5f - d / 0.12f);
    float rim = std::exp(-std::pow(d / 0.05f, 2.0f));
    float r = paint::Length(p);
    return Rgb(0.8f, 0.82f, 0.9f) * (open * (0.65f + 0.3f * std::exp(-r * r * 8))) + palette::kMoon * (0.3f * rim);
  });
  return c;
}

Canvas PaintBurst() {
  Canvas c(256, 256);
  c.Fill([](float u, float v) {
    // Seen on screen 4:3 wide, so the core is an upright ellipse in the picture.
    float dx = (u - 0.5f) / 0.75f, dy = v - 0.5f;
    float r = std::hypot(dx, dy) * 2;
    float a = std::atan2(dy, dx);
    float core = std::exp(-r * r * 300), glow = std::exp(-r * 6);
    float rays = Rays(a, 57, 48, 500) * std::exp(-r * 2.5f);
    return Rgb(1, 1, 1) * core + Rgb(0.9f, 0.93f, 1.0f) * (0.9f * glow) + palette::kMoon * (1.3f * rays);
  });
  return c;
}

Canvas PaintScrollMask() {
  Canvas c(64, 256);
  c.Fill([](float, float v) {
    // Visible between v 0.1 and 0.9; full in the middle half.
    float band = paint::Smooth(0.1f, 0.32f, v) * (1 - paint::Smooth(0.68f, 0.9f, v));
    return Rgb(0.28f, 0.25f, 0.4f) * band;
  });
  return c;
}

}  // namespace

void AddLightsAndMasks(std::vector<ArtFile>& files) {
  AddPicture(files, "lens3.jpg", PaintFlareDisc);
  AddPicture(files, "light.jpg", PaintStreak);
  AddPicture(files, "mask1.jpg", PaintIris);
  AddPicture(files, "mask2.jpg", PaintBurst);
  AddPicture(files, "MaskScrollfix.jpg", PaintScrollMask);
  AddPicture(files, "blanc.jpg", [] { return Canvas(32, 32, Rgb(1)); });
}

}  // namespace artgen
