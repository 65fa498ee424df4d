// Scene textures of the city at night: facades with lit and dark windows, shop fronts with neon,
// roofs, the wet street and pavement, the vehicles' paint (u along the car, front at u = 1, v from
// the roof down to the wheels), the statue's stone, dark metal and the lamp glass.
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

const Rgb kWarmWindow{1.0f, 0.78f, 0.4f};
const Rgb kCoolWindow{0.7f, 0.9f, 1.0f};

// A lit window's light: brighter at the bottom (a lamp inside), a shade pulled partway down.
Rgb LitWindow(GridCell w, Rgb light, uint32_t seed) {
  // The shade's lower end lies between 0.2 and 0.6 of the pane, and fy grows downward. With a hash
  // of 0.5 it ends at 0.4: fy = 0.3 is behind the shade at 0.55, and fy = 0.9 glows at 0.98.
  float shade = 0.2f + 0.4f * paint::Hash01(w.ix, w.iy, seed);
  float inside = w.fy < shade ? 0.55f : 0.8f + 0.2f * w.fy;
  return light * inside;
}

// One window per grid cell, with each random choice hashed from the cell indices so that it holds
// across the whole pane. The function uses seed to seed + 3, LitWindow's shade included, so
// facades that should differ need seeds at least 4 apart, as 201 and 205 are.
Rgb Facade(float u, float v, int cols, int rows, float lit, Rgb light, Rgb wallTone, float margin, uint32_t seed) {
  GridCell g = CellAt(u, v, cols, rows);
  // The frame is 1.2 margins above and 0.8 below, so the window sits slightly low while its height
  // stays 1 - 2 * margin. For margin 0.14 it spans fy 0.168 to 0.888.
  bool inWindow = g.fx > margin && g.fx < 1 - margin && g.fy > margin * 1.2f && g.fy < 1 - margin * 0.8f;
  Rgb wall = wallTone * (0.8f + 0.3f * paint::Fbm(u * 16, v * 16, 4, seed, 16));
  if (!inWindow) return wall;
  GridCell w = g;
  // Rescales fy to 0..1 over the pane, which LitWindow and the sky reflection expect; fx stays in
  // cell units because neither reads it.
  w.fy = (g.fy - margin * 1.2f) / (1 - 2 * margin);
  bool on = paint::Hash01(g.ix, g.iy, seed + 1) < lit;
  if (on) return LitWindow(w, light, seed + 2);
  // Dark glass with a faint sky reflection.
  return Rgb(0.03f, 0.05f, 0.12f) +
         Rgb(0.05f, 0.08f, 0.18f) * (1 - w.fy) * (0.5f + 0.5f * paint::Hash01(g.ix, g.iy, seed + 3));
}

Rgb Brick(float u, float v) {
  // Eight bricks by 32 courses makes each brick four times as wide as high on a square picture.
  // The even number of courses keeps the half-brick shift alternating where the picture repeats
  // vertically.
  GridCell b = CellAt(u, v, 8, 32, 0.5f);
  // Despite its name this is 0 in the joint and 1 on the brick. Since edge is measured in cell
  // heights, upright and level joints come out equally thick.
  float mortar = paint::Smooth(0.08f, 0.2f, b.edge);
  Rgb brick = Rgb(0.26f, 0.1f, 0.07f) * (0.7f + 0.4f * paint::Hash01(b.ix, b.iy, 211));
  return Mix(Rgb(0.08f, 0.07f, 0.07f), brick, mortar);
}

Rgb Facade2(float u, float v) {
  // Three windows by four storeys; with 32 brick courses, each storey is exactly 8 courses high.
  GridCell g = CellAt(u, v, 3, 4);
  bool window = g.fx > 0.28f && g.fx < 0.72f && g.fy > 0.15f && g.fy < 0.8f;
  // Starts at the very fy where the window stops, so no brick shows between them, and reaches 0.04
  // of a cell further out on either side.
  bool sill = g.fx > 0.24f && g.fx < 0.76f && g.fy >= 0.8f && g.fy < 0.86f;
  if (sill) return Rgb(0.3f, 0.28f, 0.27f);
  if (!window) return Brick(u, v);
  GridCell w = g;
  w.fy = (g.fy - 0.15f) / 0.65f;
  bool on = paint::Hash01(g.ix, g.iy, 213) < 0.45f;
  if (!on) return Rgb(0.02f, 0.03f, 0.07f);
  // Curtains: folds of warm light.
  float folds = 0.75f + 0.25f * std::sin(g.fx * 40);
  // The sine runs through 17.6 radians over the window's 0.44 of a cell, which gives nearly three
  // folds between half and full brightness.
  return Rgb(1.0f, 0.55f, 0.2f) * folds * (0.7f + 0.3f * w.fy);
}

Rgb Vitrine(float u, float v) {
  // Two shops side by side in a single row, so v itself serves as the height. The layers go from
  // back to front: wall, sign with its halo, then window and door, which replace whatever lies
  // beneath.
  GridCell s = CellAt(u, v, 2, 1);
  Rgb col = Rgb(0.06f, 0.05f, 0.07f);
  const Rgb neon[3] = {Rgb(1.0f, 0.3f, 0.7f), Rgb(0.2f, 0.9f, 1.0f), palette::kGold};
  Rgb sign = neon[paint::Hash(s.ix, 0, 221) % 3];
  float signBand = std::fabs(v - 0.15f) < 0.07f ? 1.0f : 0.0f;
  // Remainder gives the distance to the nearest tenth of the shop, so strokes 0.06 wide stand at
  // 0.2, 0.3 and so on to 0.8: seven in all. The comparison counts as 0 or 1 in the product.
  float letters = signBand * (std::fabs(std::remainder(s.fx * 10, 1.0f)) < 0.3f && s.fx > 0.15f && s.fx < 0.85f);
  col += sign * (0.9f * letters) + sign * (0.25f * std::exp(-std::pow((v - 0.15f) / 0.1f, 2.0f)));
  bool window = s.fx > 0.08f && s.fx < 0.62f && v > 0.3f && v < 0.92f;
  bool door = s.fx > 0.7f && s.fx < 0.92f && v > 0.35f;
  if (window) col = kWarmWindow * (0.6f + 0.4f * v) * (0.8f + 0.2f * paint::Fbm(u * 20, v * 6, 3, 223, 20));
  if (door) col = Rgb(0.02f, 0.02f, 0.03f);
  return col;
}

Rgb ToitVille(float u, float v) {
  // Truncating u * 256 gives one hash per 1/256 of the picture, so the gravel keeps its size
  // whatever the canvas resolution.
  float gravel =
      0.05f + 0.04f * paint::Hash01(int(u * 256), int(v * 256), 231) + 0.02f * paint::Fbm(u * 8, v * 8, 3, 233, 8);
  Rgb col(gravel, gravel, gravel * 1.2f);
  float vent = paint::Box({u, v}, {0.3f, 0.6f}, 0.06f, 0.06f, 0.01f);
  // Sixty stripes per picture width put about seven slats across the vent, which is 0.12 wide.
  if (vent < 0) col = Rgb(0.12f, 0.12f, 0.14f) * (0.7f + 0.3f * (std::fmod(u * 60, 1.0f) > 0.5f));
  float parapet = std::min({u, 1 - u, v, 1 - v});
  if (parapet < 0.04f) col = Rgb(0.14f, 0.14f, 0.18f);
  return col;
}

// Asphalt first, then a warm reflection centred on u = 0.15 that appears only where the noise says
// the road is wet, and last the painted line, which replaces both.
Rgb Route(float u, float v) {
  float asphalt = 0.06f + 0.03f * paint::Fbm(u * 24, v * 24, 3, 241, 24) +
                  0.02f * (paint::Hash01(int(u * 256), int(v * 256), 243) > 0.9f);
  Rgb col(asphalt, asphalt, asphalt * 1.15f);
  float wet = paint::Smooth(0.2f, 0.6f, paint::Fbm(u * 3, v * 3, 4, 245, 3));
  col += Rgb(0.35f, 0.18f, 0.05f) * (wet * 0.35f * std::exp(-std::pow((u - 0.15f) / 0.12f, 2.0f)));
  // The dash fills half of v, from 0.2 to 0.7, so a repeated texture shows dashes and gaps of
  // equal length.
  bool dash = std::fabs(u - 0.5f) < 0.015f && v > 0.2f && v < 0.7f;
  if (dash) col = Rgb(0.75f, 0.75f, 0.7f);
  return col;
}

Rgb Trottoir(float u, float v) {
  GridCell g = CellAt(u, v, 4, 4);
  float joint = paint::Smooth(0.01f, 0.04f, g.edge);
  float slab = 0.16f + 0.04f * paint::Hash01(g.ix, g.iy, 251) + 0.03f * paint::Fbm(u * 16, v * 16, 3, 253, 16);
  // A round pool of lamplight at the picture's centre, down to about 0.13 at the middle of each
  // side.
  float pool = std::exp(
      -std::pow(paint::Length({std::remainder(u - 0.5f, 1.0f), std::remainder(v - 0.5f, 1.0f)}) / 0.35f, 2.0f));
  Rgb col = Rgb(slab) + Rgb(0.4f, 0.25f, 0.1f) * (0.5f * pool);
  // Joints are applied after the light and keep 0.4 of it, so the slabs stay distinct inside the
  // pool.
  return col * (0.4f + 0.6f * joint);
}

// A vehicle's side: body paint, a window strip in the upper third, a chrome line, wheels.
Rgb Vehicle(float u, float v, Rgb paint, bool busWindows) {
  // Later layers overwrite earlier ones, so the order matters: body, windows, chrome, wheels, the
  // dark strip at the bottom, then lamps. The paint runs from 1.1 at the roof to 0.75 at the
  // wheels, plus a soft highlight just below the windows.
  Rgb col = paint * (0.75f + 0.35f * (1 - v)) + Rgb(0.5f) * (0.25f * std::exp(-std::pow((v - 0.42f) / 0.03f, 2.0f)));
  bool windowRow = v > 0.08f && v < 0.34f;
  if (windowRow) {
    if (busWindows) {
      // Stretches the strip from v = 0.08 to 0.34 over one row of eight panes, so fx and fy are
      // both 0..1 inside a pane and the passenger shapes can use them.
      GridCell w = CellAt(u, (v - 0.08f) / 0.26f, 8, 1);
      bool pane = w.fx > 0.08f && w.fx < 0.92f;
      float person = paint::Ellipse({w.fx, w.fy}, {0.5f, 0.75f}, 0.16f, 0.35f);
      float head = paint::Circle({w.fx, w.fy}, {0.5f, 0.3f}, 0.12f);
      bool passenger = paint::Hash01(w.ix, 0, 261) > 0.4f && std::min(person, head) < 0;
      col = pane ? (passenger ? Rgb(0.05f, 0.04f, 0.03f) : kWarmWindow * 0.8f) : paint * 0.5f;
    } else if (u > 0.2f && u < 0.8f && std::fabs(u - 0.5f) > 0.015f) {
      // The sky reflection is strongest at the top of the glass, about 0.78 of its colour, and
      // reaches zero at v = 0.34. The gap around u = 0.5 leaves a pillar in body paint.
      col = Rgb(0.04f, 0.05f, 0.09f) + Rgb(0.1f, 0.12f, 0.2f) * (0.34f - v) * 3;
    }
  }
  if (std::fabs(v - 0.5f) < 0.008f) col = Rgb(0.75f, 0.78f, 0.85f);  // chrome
  for (float wx : {0.2f, 0.8f}) {
    // Scaling u by 2.5 makes the wheel round on a side 2.5 times as long as it is high. Its radius
    // is 0.13 of the height, the inner 0.06 being the hub.
    float wheel = paint::Length({(u - wx) * 2.5f, v - 0.86f}) - 0.13f;
    if (wheel < 0) col = wheel < -0.07f ? Rgb(0.3f, 0.3f, 0.32f) : Rgb(0.02f);
  }
  if (v > 0.93f) col = Rgb(0.02f);
  if (u > 0.96f && v > 0.55f && v < 0.65f) col = Rgb(1.0f, 0.95f, 0.8f);   // headlamp
  if (u < 0.03f && v > 0.55f && v < 0.65f) col = Rgb(0.9f, 0.05f, 0.05f);  // rear lamp
  return col;
}

Rgb Taxi(float u, float v) {
  Rgb col = Vehicle(u, v, Rgb(0.85f, 0.65f, 0.05f), false);
  bool band = v > 0.55f && v < 0.62f;
  // Two rows of squares, each 1/40 wide and 0.035 high; the parity of column plus row picks the
  // colour. At u = 0.5, v = 0.56 the sum is 20, light; at v = 0.6 it is 21, dark.
  if (band) col = ((int(u * 40) + int((v - 0.55f) / 0.035f)) & 1) ? Rgb(0.05f) : Rgb(0.9f);
  return col;
}

Rgb Police(float u, float v) {
  // The white doors are chosen before Vehicle runs, so its shading, windows and wheels fall over
  // them as over the black paint.
  Rgb body = (u > 0.3f && u < 0.7f) ? Rgb(0.85f, 0.86f, 0.9f) : Rgb(0.04f, 0.04f, 0.06f);
  Rgb col = Vehicle(u, v, body, false);
  if (v > 0.6f && v < 0.66f) col = Rgb(0.1f, 0.25f, 0.9f);
  return col;
}

Rgb Statue(float u, float v) {
  float stone = 0.3f + 0.1f * paint::Fbm(u * 8, v * 8, 5, 271, 8);
  // Sampling v far more slowly than u draws the noise into long vertical streaks. The sixth power
  // keeps just the crests: 0.9 becomes 0.53, but 0.5 only 0.016.
  float streaks = std::pow(paint::Ridged(u * 10, v * 1.5f, 3, 273, 10), 6.0f);
  float lichen = paint::Smooth(0.3f, 0.55f, paint::Fbm(u * 12, v * 12, 4, 275, 12));
  Rgb col = Rgb(stone * 0.95f, stone, stone * 0.92f) * (1 - 0.5f * streaks);
  return Mix(col, Rgb(0.25f, 0.3f, 0.15f), 0.5f * lichen);
}

Rgb Metal(float u, float v) {
  // The twentieth power thins the ridges to hairlines: 0.95 still gives 0.36, while 0.8 gives
  // about 0.01.
  float scratches = std::pow(paint::Ridged(u * 30, v * 3, 2, 281, 30), 20.0f);
  return Rgb(0.05f, 0.07f, 0.06f) + Rgb(0.05f, 0.06f, 0.06f) * paint::Fbm(u * 6, v * 6, 3, 283, 6) +
         Rgb(0.2f) * scratches;
}

Rgb Lampe(float u, float v) {
  // r is 1 at the middle of a side and about 1.41 in the corners, where the ember term is still
  // positive.
  float r = paint::Length({u - 0.5f, v - 0.5f}) * 2;
  return Rgb(1.0f, 0.95f, 0.8f) * std::exp(-r * r * 2) + palette::kEmber * (0.5f * (1 - r * 0.5f));
}

}  // namespace

// FindPainter compares these names exactly and searches this group last, so a name also present in
// an earlier group would be painted there. The table is static because the returned span only
// points to it. Entries must be functions or lambdas without captures, since TexelPainter is a
// plain function pointer.
std::span<const NamedPainter> CityPainters() {
  static const NamedPainter painters[] = {
      {"facade1.jpg",
       [](float u, float v) { return Facade(u, v, 4, 4, 0.35f, kWarmWindow, Rgb(0.12f, 0.12f, 0.14f), 0.14f, 201); }},
      {"facade2.jpg", Facade2},
      {"facade3.jpg",
       [](float u, float v) { return Facade(u, v, 4, 8, 0.4f, kCoolWindow, Rgb(0.03f, 0.04f, 0.08f), 0.05f, 205); }},
      {"vitrine.jpg", Vitrine},
      {"toitville.jpg", ToitVille},
      {"route.jpg", Route},
      {"trottoir.jpg", Trottoir},
      {"voiture.jpg", [](float u, float v) { return Vehicle(u, v, Rgb(0.45f, 0.04f, 0.05f), false); }},
      {"taxi.jpg", Taxi},
      {"police.jpg", Police},
      {"bus.jpg", [](float u, float v) { return Vehicle(u, v, Rgb(0.06f, 0.22f, 0.12f), true); }},
      {"statue.jpg", Statue},
      {"metal.jpg", Metal},
      {"lampe.jpg", Lampe}};
  return painters;
}

}  // namespace artgen
