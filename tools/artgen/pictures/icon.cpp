// The program's icon: the production's quill in gold on a rounded plate of night sky with a thin
// gold rim, painted afresh at each size so small ones stay sharp (stars only from 48 pixels up).
// The plate's outside is transparent. The SVG draws the same design with the quill's outline
// traced from the same shape.
#include "tools/artgen/pictures/icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/paint/image_io.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/paint/trace.h"
#include "tools/artgen/pictures/emblems.h"
#include "tools/artgen/pictures/metal.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/sky.h"

namespace artgen {

using paint::Rgb;
using paint::Vec2;

namespace {

// The design in units of the icon's side (0..1, y down), shared by both renderings.
constexpr float kPlateHalf = 0.46f;   // half the plate's side
constexpr float kPlateCorner = 0.2f;  // corner radius
constexpr float kRim = 0.016f;        // the gold rim's width
constexpr float kQuillScale = 0.38f;  // QuillMark's unit, in sides

float Plate(Vec2 p) { return paint::Box(p, {0.5f, 0.5f}, kPlateHalf, kPlateHalf, kPlateCorner); }

// The sky of the plate at (u, v): violet above, deep blue below, a glow behind the quill.
Rgb PlateSky(float u, float v) {
  Rgb sky = paint::Mix(palette::kDusk * 1.3f, palette::kNight, v);
  float d2 = (u - 0.5f) * (u - 0.5f) + (v - 0.48f) * (v - 0.48f);
  return sky + palette::kViolet * (0.45f * std::exp(-d2 / 0.06f));
}

// Star light on the plate at p, 0..1.
float PlateStars(Vec2 p) { return Stars(p.x, p.y, 14, 7, 0.1f); }

}  // namespace

IconPicture PaintIcon(int size) {
  const float n = float(size), px = 1.0f / n;
  IconPicture icon{paint::Canvas(size, size), paint::Mask(size, size)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec2 p{(x + 0.5f) * px, (y + 0.5f) * px};
      float plate = Plate(p);
      icon.alpha.at(x, y) = paint::Coverage(plate, px);
      Rgb sky = PlateSky(p.x, p.y);
      if (size >= 48) sky += Rgb(0.9f * PlateStars(p));
      float rim = paint::Coverage(std::fabs(plate + 0.5f * kRim) - 0.5f * std::max(kRim, px), px);
      icon.color.at(x, y) = paint::Mix(sky, palette::kGold * 0.9f, rim);
    }
  // The quill, nib low left and tip high right as QuillMark draws it (its frame is y up).
  paint::Mask quill = paint::ShapeMask(size, size, n * 0.5f, n * 0.5f, n * kQuillScale, 1.0f, QuillMark);
  AddMetal(icon.color, quill, Gold(std::max(1.0f, n * 0.012f), palette::kEmber * 0.5f, std::max(1.5f, n * 0.05f)));
  return icon;
}

std::vector<uint8_t> IconPng(int size) {
  IconPicture icon = PaintIcon(size);
  return paint::EncodePng(icon.color, &icon.alpha);
}

std::string IconSvg() {
  // The quill's outline: QuillMark traced on a fine grid, in sides of the icon (y down).
  constexpr int kGrid = 512;
  std::vector<std::vector<Vec2>> outline = paint::TraceOutline(kGrid, kGrid, [](float u, float v) {
    return QuillMark(Vec2{(u - 0.5f) / kQuillScale, (0.5f - v) / kQuillScale});
  });
  auto number = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v * 256);
    return std::string(text);
  };
  auto hex = [](Rgb c) {
    char text[8];
    auto channel = [](float v) { return int(std::lround(paint::Clamp01(v) * 255)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return std::string(text);
  };
  std::string path;
  for (const std::vector<Vec2>& loop : outline) {
    for (size_t i = 0; i < loop.size(); ++i) path += (i == 0 ? "M" : "L") + number(loop[i].x) + " " + number(loop[i].y);
    path += "Z";
  }
  const float plateFrom = 0.5f - kPlateHalf, plateSide = 2 * kPlateHalf;
  std::string s;
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  s += " <defs>\n";
  s += "  <linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">";
  s += "<stop offset=\"0\" stop-color=\"" + hex(PlateSky(0, 0)) + "\"/>";
  s += "<stop offset=\"1\" stop-color=\"" + hex(PlateSky(0, 1)) + "\"/></linearGradient>\n";
  s += "  <radialGradient id=\"glow\" cx=\"0.5\" cy=\"0.48\" r=\"0.45\">";
  s += "<stop offset=\"0\" stop-color=\"" + hex(palette::kViolet) + "\" stop-opacity=\"0.45\"/>";
  s += "<stop offset=\"1\" stop-color=\"" + hex(palette::kViolet) + "\" stop-opacity=\"0\"/></radialGradient>\n";
  // Gold lit from the upper left, across the quill (which runs from lower left to upper right).
  s += "  <linearGradient id=\"gold\" gradientUnits=\"userSpaceOnUse\" x1=\"" + number(0.38f) + "\" y1=\"" +
       number(0.38f) + "\" x2=\"" + number(0.58f) + "\" y2=\"" + number(0.58f) + "\">";
  s += "<stop offset=\"0\" stop-color=\"#ffe6a8\"/><stop offset=\"0.5\" stop-color=\"" + hex(Rgb(0.92f, 0.62f, 0.24f)) +
       "\"/><stop offset=\"1\" stop-color=\"" + hex(Rgb(0.3f, 0.14f, 0.04f)) + "\"/></linearGradient>\n";
  s += "  <filter id=\"halo\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\"><feGaussianBlur stdDeviation=\"" +
       number(0.03f) + "\"/></filter>\n";
  s += " </defs>\n";
  std::string plate = "x=\"" + number(plateFrom) + "\" y=\"" + number(plateFrom) + "\" width=\"" + number(plateSide) +
                      "\" height=\"" + number(plateSide) + "\" rx=\"" + number(kPlateCorner) + "\"";
  s += " <rect " + plate + " fill=\"url(#sky)\"/>\n";
  s += " <rect " + plate + " fill=\"url(#glow)\"/>\n";
  // The stars of the 256-pixel picture, one dot at each brightest pixel.
  constexpr int kStarGrid = 256;
  auto star = [](int x, int y) { return PlateStars({(x + 0.5f) / kStarGrid, (y + 0.5f) / kStarGrid}); };
  for (int y = 1; y < kStarGrid - 1; ++y)
    for (int x = 1; x < kStarGrid - 1; ++x) {
      float v = star(x, y);
      bool brightest = v > 0.15f;
      for (int dy = -1; dy <= 1 && brightest; ++dy)
        for (int dx = -1; dx <= 1 && brightest; ++dx)
          if ((dx || dy) && star(x + dx, y + dy) >= v) brightest = false;
      Vec2 p{(x + 0.5f) / kStarGrid, (y + 0.5f) / kStarGrid};
      if (!brightest || Plate(p) > -kRim * 2) continue;
      char dot[96];
      std::snprintf(dot, sizeof dot, " <circle cx=\"%.1f\" cy=\"%.1f\" r=\"1\" fill=\"#e6e6e6\" opacity=\"%.2f\"/>\n",
                    p.x * 256, p.y * 256, std::min(1.0f, v * 0.9f));
      s += dot;
    }
  s += " <rect x=\"" + number(plateFrom + kRim / 2) + "\" y=\"" + number(plateFrom + kRim / 2) + "\" width=\"" +
       number(plateSide - kRim) + "\" height=\"" + number(plateSide - kRim) + "\" rx=\"" +
       number(kPlateCorner - kRim / 2) + "\" fill=\"none\" stroke=\"" + hex(palette::kGold * 0.9f) +
       "\" stroke-width=\"" + number(kRim) + "\"/>\n";
  s += " <path d=\"" + path + "\" fill=\"" + hex(palette::kEmber * 0.5f) +
       "\" opacity=\"0.8\" filter=\"url(#halo)\"/>\n";
  s += " <path d=\"" + path + "\" fill=\"url(#gold)\"/>\n";
  s += "</svg>\n";
  return s;
}

void AddIcons(std::vector<ArtFile>& files) {
  for (int size : kIconSizes)
    files.push_back({"quillon-" + std::to_string(size) + ".png", [size] { return IconPng(size); }});
  files.push_back({"quillon.svg", [] {
                     std::string svg = IconSvg();
                     return std::vector<uint8_t>(svg.begin(), svg.end());
                   }});
}

}  // namespace artgen
