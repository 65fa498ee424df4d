// The glyph rain's pictures. "matrixchr1..9.jpg": nine green symbols of our own design (strokes of
// a small rune alphabet), bright on black, drawn at 3/4 width for the 4:3 stretch. "matrixgfx1/2":
// the two panels behind the rain (square on screen, side by side, the first on the left): a face
// and a city skyline, each built from a grid of small glyph cells whose light follows the picture.
#include <cmath>

#include "tools/artgen/paint/blur.h"
#include "tools/artgen/paint/noise.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/pictures/picture_file.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;
using paint::Vec2;

namespace {

const Rgb kGreen{0.35f, 1.0f, 0.45f};

// Symbol k's distance in a -1..1 cell (y up): three or four strokes picked from a fixed set of
// segments and arcs by the bits of its code.
float Rune(int k, Vec2 p) {
  static const unsigned kCodes[9] = {0x1C3, 0x2A5, 0x0F1, 0x319, 0x16C, 0x2D2, 0x0B7, 0x34A, 0x1E8};
  unsigned code = kCodes[k % 9];
  const float w = 0.11f;
  Vec2 s[10][2] = {{{-0.6f, 0.8f}, {0.6f, 0.8f}},   {{0, 0.8f}, {0, -0.8f}},    {{-0.6f, 0}, {0.6f, 0}},
                   {{-0.6f, 0.8f}, {0.6f, -0.8f}},  {{0.6f, 0.8f}, {-0.6f, 0}}, {{-0.6f, -0.8f}, {0.6f, -0.8f}},
                   {{-0.6f, 0.8f}, {-0.6f, -0.8f}}, {{0.6f, 0}, {0, -0.8f}},    {{0.6f, 0.8f}, {0.6f, -0.3f}},
                   {{-0.6f, -0.3f}, {0, 0.3f}}};
  float d = 1e9f;
  for (int i = 0; i < 10; ++i)
    if (code & (1u << i)) d = std::min(d, paint::Segment(p, s[i][0], s[i][1], w));
  if (k % 3 == 1) d = std::min(d, paint::Ring(p, {0, 0.25f}, 0.35f, w * 0.8f));
  return d;
}

Canvas PaintRune(int k) {
  const int n = 32;
  Canvas c(n, n);
  paint::Mask m = paint::ShapeMask(n, n, n / 2.0f, n / 2.0f, n * 0.34f, 0.75f, [k](Vec2 p) { return Rune(k, p); });
  paint::Mask halo = paint::Blur(m, 2.0f);
  for (size_t i = 0; i < c.data.size(); ++i)
    c.data[i] = kGreen * (0.6f * halo.data[i]) + Rgb(0.55f, 1.0f, 0.6f) * m.data[i];
  paint::FadeEdges(c, 5);
  return c;
}

// The face panel's light at (x, y) in -1..1 (y up): a head in three-quarter light.
float FaceLight(Vec2 p) {
  p = p * 1.35f;
  p.y -= 0.15f;
  float head = paint::Ellipse(p, {0, 0.1f}, 0.5f, 0.68f);
  float neck = paint::Box(p, {0, -0.7f}, 0.2f, 0.3f, 0.1f);
  float shoulders = paint::Ellipse(p, {0, -1.25f}, 0.95f, 0.4f);
  neck = paint::SmoothUnion(neck, shoulders, 0.15f);
  float body = paint::SmoothUnion(head, neck, 0.1f);
  float inside = paint::Coverage(body, 0.02f);
  float shade = paint::Clamp01(0.55f + 0.8f * (p.x * 0.6f + p.y * 0.3f));
  float eyes = std::min(paint::Ellipse(p, {-0.2f, 0.2f}, 0.1f, 0.05f), paint::Ellipse(p, {0.2f, 0.2f}, 0.1f, 0.05f));
  float mouth = paint::Segment(p, {-0.15f, -0.25f}, {0.15f, -0.25f}, 0.025f);
  float nose = paint::Segment(p, {0.02f, 0.15f}, {0.06f, -0.05f}, 0.03f);
  float features = 1 - 0.85f * paint::Coverage(std::min(eyes, mouth), 0.02f) - 0.3f * paint::Coverage(nose, 0.02f);
  float rim = std::exp(-std::pow(body / 0.03f, 2.0f));
  return inside * shade * features + 0.8f * rim;
}

float CityLight(Vec2 p) {
  // Towers of varied heights; their windows lit.
  // The panel is sampled once per glyph cell (32 across), so towers and windows are whole cells.
  int cx = int((p.x + 1) * 16), cy = int((p.y + 1) * 16);
  int tower = cx / 3;
  float top = 4 + 22 * paint::Hash01(tower, 0, 5) * paint::Hash01(tower, 1, 5) + 4 * paint::Hash01(tower, 2, 5);
  float moon = std::exp(-std::pow(paint::Length({p.x - 0.55f, p.y - 0.65f}) / 0.12f, 2.0f));
  if (cy > top) return 0.08f + 0.9f * moon;
  if (cy > top - 1) return 0.85f;  // the roof line
  bool lit = paint::Hash01(cx, cy, 8) > 0.55f;
  return lit ? 0.95f : 0.3f;
}

template <class F>
Canvas GlyphPanel(F light, uint32_t seed) {
  const int n = 256, cell = 8;
  Canvas c(n, n);
  c.Fill([&](float u, float v) {
    int cx = int(u * n) / cell, cy = int(v * n) / cell;
    // The picture's light sampled at the cell centre decides the glyph's brightness.
    Vec2 centre{((cx + 0.5f) * cell / n) * 2 - 1, 1 - ((cy + 0.5f) * cell / n) * 2};
    float level = light(centre);
    Vec2 local{(u * n - cx * cell) / cell * 2 - 1, 1 - (v * n - cy * cell) / cell * 2};
    int k = int(paint::Hash(cx, cy, seed) % 9);
    float glyph = paint::Coverage(Rune(k, local * 1.25f) * cell * 0.5f, 1.0f);
    float scan = 0.85f + 0.15f * std::sin(v * n * 3.1415927f);
    float lines = (int(v * n) % 64 == 0 || int(u * n) % 64 == 0) ? 0.25f : 0.0f;
    return Mix(Rgb(0.03f, 0.12f, 0.05f), kGreen, level) * (0.25f + 1.1f * glyph * level) * scan + kGreen * lines;
  });
  return c;
}

}  // namespace

void AddMatrix(std::vector<ArtFile>& files) {
  AddPicture(files, "matrixgfx1.jpg", [] { return GlyphPanel(FaceLight, 3); });
  AddPicture(files, "matrixgfx2.jpg", [] { return GlyphPanel(CityLight, 4); });
  for (int k = 0; k < 9; ++k)
    AddPicture(files, "matrixchr" + std::to_string(k + 1) + ".jpg", [k] { return PaintRune(k); });
}

}  // namespace artgen
