// The end credits. "FilleCreditsAll1..4fix.jpg": the quarters (top left, top right, bottom left,
// bottom right) of one portrait of a girl in profile, flat stylised shapes with a gold rim of light,
// on the right so the text on the left stays readable; the view shows v 0.1 .. 0.9 of it, 1.07 times
// wider than the file. "FilleCreditsTxt.jpg": the credits, white names under gold roles, in the
// column the waving grid shows (u 0.38 .. 0.62, 3/8 of the height at a time); it wraps, its lines
// spaced evenly through the whole height. "FilleCreditsTxt1..3fix.jpg": the same text stacked over
// three pictures for the plain scrolling form.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/paint/blur.h"
#include "tools/artgen/paint/lettering.h"
#include "tools/artgen/paint/noise.h"
#include "tools/artgen/paint/shapes.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/sky.h"

namespace artgen {

using paint::Canvas;
using paint::Mask;
using paint::Rgb;
using paint::Vec2;

namespace {

// Roles start with '*'; empty strings are blank lines. The crew go by falcons' names, as a
// group called KESTREL would.
const std::vector<std::string> kCredits = {"QUILLON",
                                           "a KESTREL production",
                                           "",
                                           "*code",
                                           "MERLIN",
                                           "HOBBY",
                                           "",
                                           "*graphics",
                                           "LANNER",
                                           "SAKER",
                                           "",
                                           "*music",
                                           "PEREGRINE",
                                           "",
                                           "*made with",
                                           "SDL2 libjpeg",
                                           "libmpg123",
                                           "FreeType",
                                           "DejaVu fonts",
                                           "",
                                           "*thank you",
                                           "for watching",
                                           "",
                                           "",
                                           "KESTREL",
                                           "",
                                           ""};

// The credits as two masks (roles, names) of w x h, lines every `pitch` pixels from `first`,
// centred on cx; letters `size` pixels, squeezed by `squeeze`.
void LayCredits(Mask& roles, Mask& names, float cx, float first, float pitch, float size, float squeeze) {
  for (size_t i = 0; i < kCredits.size(); ++i) {
    const std::string& line = kCredits[i];
    float baseline = first + pitch * i;
    if (line.empty()) continue;
    if (line[0] == '*')
      paint::DrawTextCentred(roles, line.substr(1), {paint::Face::SerifBold, size * 0.9f, squeeze, size * 0.08f}, cx,
                             baseline);
    else
      paint::DrawTextCentred(names, line, {paint::Face::SansBold, size, squeeze, 0}, cx, baseline);
  }
}

Canvas Color(const Mask& roles, const Mask& names) {
  Canvas c(roles.width, roles.height);
  Mask glow = paint::Blur(names, 2.0f);
  for (size_t i = 0; i < c.data.size(); ++i)
    c.data[i] = palette::kGold * roles.data[i] + Rgb(1.0f) * names.data[i] + palette::kMoon * (0.25f * glow.data[i]);
  return c;
}

Canvas PaintWrappingCredits() {
  const int n = 512;
  Mask roles(n, n), names(n, n);
  float pitch = float(n) / kCredits.size();
  LayCredits(roles, names, n * 0.5f, pitch * 0.75f, pitch, 12.5f, 0.75f);
  return Color(roles, names);
}

Canvas PaintStackedCredits(int piece) {
  const int w = 256, h = 768;
  Mask roles(w, h), names(w, h);
  // Each picture reaches the screen 0.93 times as wide as tall: letters drawn a little wider.
  // Ten lines a picture, placed so that the joins fall in the gaps between lines: a letter cut
  // by a join would show where the two pictures' compression differs.
  LayCredits(roles, names, w * 0.5f, 43, 25.6f, 17, 1.07f);
  return paint::Crop(Color(roles, names), 0, piece * 256, 256, 256);
}

// The girl's profile, facing left: x of the face's front edge at height y (-1..1, y up).
float FrontEdge(float y) {
  static const float kPoints[][2] = {{0.62f, 0.3f},    {0.45f, 0.16f}, {0.3f, 0.12f},    {0.16f, 0.13f},
                                     {0.1f, 0.1f},     {0.0f, 0.02f},  {-0.05f, 0.02f},  {-0.08f, 0.09f},
                                     {-0.13f, 0.075f}, {-0.17f, 0.1f}, {-0.21f, 0.085f}, {-0.28f, 0.1f},
                                     {-0.35f, 0.12f},  {-0.4f, 0.2f},  {-0.47f, 0.27f},  {-1.1f, 0.3f}};
  const int count = sizeof(kPoints) / sizeof(kPoints[0]);
  if (y >= kPoints[0][0]) return kPoints[0][1];
  for (int i = 1; i < count; ++i)
    if (y >= kPoints[i][0]) {
      float t = (y - kPoints[i][0]) / (kPoints[i - 1][0] - kPoints[i][0]);
      t = t * t * (3 - 2 * t);
      return paint::Mix(kPoints[i][1], kPoints[i - 1][1], t);
    }
  return kPoints[count - 1][1];
}

Canvas PaintPortrait() {
  const int n = 512;
  Canvas c(n, n);
  c.Fill([](float u, float v) {
    // Portrait frame: the head a little larger than the picture's half height.
    Vec2 p = Vec2{(u - 0.5f) * 2 / 0.94f, (0.5f - v) * 2} * 0.8f + Vec2{0.0f, 0.02f};
    float px = 1.0f / (n * 0.4f);  // one pixel in portrait units
    float skull = paint::Ellipse(p, {0.42f, 0.2f}, 0.34f, 0.42f);
    float jaw = paint::Box(p, {0.3f, -0.15f}, 0.22f, 0.25f, 0.1f);
    float neck = paint::Box(p, {0.4f, -0.65f}, 0.13f, 0.45f);
    float shoulder = paint::Ellipse(p, {0.7f, -1.1f}, 0.55f, 0.28f);
    float body = std::min({skull, jaw, neck, shoulder});
    float front = FrontEdge(p.y) - p.x;  // < 0 right of the profile line
    float face = std::max(body, front);
    float inFace = paint::Coverage(face / px, 1.0f);
    // Hair: over the crown down to a hairline that leaves the face, then falling in a wavy mass
    // behind the neck to the shoulder.
    float wave = 0.04f * std::sin(p.y * 8 + 1.0f);
    float crown = paint::Ellipse(p, {0.47f, 0.26f}, 0.4f, 0.46f);
    float fall = paint::Taper(p, {0.6f, 0.2f}, {0.78f + wave, -0.85f}, 0.3f, 0.2f);
    float hair = paint::SmoothUnion(crown, fall, 0.12f);
    float hairline = FrontEdge(p.y) + 0.03f + 0.3f * paint::Smooth(0.42f, 0.12f, p.y);
    hair = std::max(hair, hairline - p.x);
    float inHair = paint::Coverage(hair / px, 1.0f);
    float flow = p.x * 1.2f - 0.35f * p.y + 0.05f * paint::Fbm(p.x * 4, p.y * 4, 3, 5);
    float strands = 0.5f + 0.5f * std::sin(flow * 60);
    // Flat tones: lit front, shaded back, a gold rim along the profile.
    float lit = paint::Smooth(0.32f, 0.18f, p.x - FrontEdge(p.y));
    Rgb skin = Mix(Rgb(0.16f, 0.13f, 0.36f), Rgb(0.66f, 0.64f, 0.9f), lit);
    float eye = paint::Coverage(paint::Ellipse(p, {0.2f, 0.2f}, 0.05f, 0.017f) / px, 1.0f);
    float lash = paint::Coverage(paint::Segment(p, {0.15f, 0.215f}, {0.25f, 0.225f}, 0.006f) / px, 1.0f);
    float brow = paint::Coverage(paint::Segment(p, {0.14f, 0.27f}, {0.27f, 0.285f}, 0.008f) / px, 1.0f);
    float lips = paint::Coverage(paint::Ellipse(p, {0.105f, -0.145f}, 0.035f, 0.06f) / px, 1.0f);
    skin = Mix(skin, Rgb(0.04f, 0.03f, 0.1f), std::max({eye, lash, brow * 0.7f}));
    skin = Mix(skin, Rgb(0.6f, 0.16f, 0.32f), 0.7f * lips * inFace);
    float rim = std::exp(-std::pow(front / px / 2.5f, 2.0f)) * paint::Coverage(body / px, 3.0f) * (1 - inHair);
    Rgb hairCol = Mix(Rgb(0.04f, 0.02f, 0.09f), Rgb(0.26f, 0.18f, 0.55f), 0.25f + 0.5f * strands);
    float hairRim = std::exp(-std::pow(hair / px / 3.0f, 2.0f)) * paint::Smooth(-0.2f, 0.6f, p.y);
    Rgb col = palette::kDusk * (0.45f * std::exp(-std::pow(paint::Length(p - Vec2{0.5f, 0.15f}) / 0.75f, 2.0f)));
    col = Mix(col, skin, inFace);
    col = Mix(col, hairCol, inHair);
    col += palette::kGold * (0.95f * rim) + palette::kMoon * (0.5f * hairRim);
    // Trails of light from her hair above and below the text, and a few stars.
    float arc = std::fabs(paint::Length(p - Vec2{0.6f, -0.3f}) - 1.12f);
    float trail =
        std::exp(-std::pow(arc / 0.012f, 2.0f)) * paint::Smooth(-0.9f, 0.2f, p.x) * paint::Smooth(0.2f, 0.5f, p.y);
    float low = std::fabs(paint::Length(p - Vec2{0.7f, 0.45f}) - 1.3f);
    trail += 0.7f * std::exp(-std::pow(low / 0.01f, 2.0f)) * paint::Smooth(-0.9f, 0.3f, p.x) *
             paint::Smooth(-0.45f, -0.6f, p.y);
    col += palette::kGold * (0.55f * trail) + palette::kMoon * (0.6f * Stars(u, v, 30, 61));
    return col;
  });
  return c;
}

}  // namespace

void AddCredits(std::vector<ArtFile>& files) {
  for (int q = 0; q < 4; ++q)
    AddPicture(files, "FilleCreditsAll" + std::to_string(q + 1) + "fix.jpg",
               [q] { return paint::Crop(PaintPortrait(), (q % 2) * 256, (q / 2) * 256, 256, 256); });
  AddPicture(files, "FilleCreditsTxt.jpg", PaintWrappingCredits);
  for (int k = 0; k < 3; ++k)
    AddPicture(files, "FilleCreditsTxt" + std::to_string(k + 1) + "fix.jpg", [k] { return PaintStackedCredits(k); });
}

}  // namespace artgen
