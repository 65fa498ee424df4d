// Gallery pictures of things: the candle, the mask, the rose window and the key. Shapes are
// distance fields in a y-up frame of -1..1.
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/gallery_series.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/relief_field.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;
using paint::Vec2;

// Lights the wax and holder as a relief in candle colours, then adds the flame in a second pass,
// since it is light laid over the finished surface.
Canvas PaintCandle() {
  Canvas c = GalleryGround(palette::kEmber * 0.35f, 201);
  Lights l;
  l.key = {0.0f, 1.0f};
  l.keyColor = palette::kCandle;
  l.rimColor = palette::kGold * 0.6f;
  PaintRelief(c, kGalleryHalf, kGalleryHalf, kGalleryHalf, 1, l, [](Vec2 p) {
    Surface s;
    float wax = paint::Box(p, {0, -0.3f}, 0.16f, 0.42f, 0.03f);
    for (int i = 0; i < 3; ++i) {
      // Three runs of wax start at y = 0.1 and are 0.1, 0.18 and 0.26 long from left to right.
      // They merge into the wax field, so the material tests below treat them as wax.
      float x = -0.1f + i * 0.1f, len = 0.1f + 0.08f * i;
      wax = paint::SmoothUnion(wax, paint::Taper(p, {x, 0.1f}, {x + 0.02f, 0.1f - len}, 0.03f, 0.022f), 0.02f);
    }
    float holder = paint::Ellipse(p, {0, -0.74f}, 0.42f, 0.07f);
    float all = std::min(wax, holder);
    s.cover = paint::Coverage(all, 0.008f);
    s.height = 0.15f * Bump(wax, 0.16f) + 0.05f * Bump(holder, 0.05f);
    s.albedo = holder < wax ? Rgb(0.5f, 0.38f, 0.2f) : Rgb(0.9f, 0.82f, 0.7f);
    s.shine = holder < wax ? 0.8f : 0.2f;
    // Wax glows through near the flame.
    s.emission = palette::kEmber * (0.35f * paint::Smooth(-0.2f, 0.12f, p.y) * (wax < holder));
    return s;
  });
  c.Apply([](float u, float v, Rgb old) {
    Vec2 p = GalleryFrame(u, v);
    // The flame: a teardrop over the wick, white-gold core, and the wick itself.
    Vec2 q{p.x / (0.6f + 0.4f * paint::Clamp01((p.y - 0.2f) / 0.3f)), p.y};
    // Measured in the stretched q, so the half width depends on height: at y = 0.28 the divisor is
    // about 0.71, which narrows 0.06 to about 0.042.
    float flame = paint::Ellipse(q, {0, 0.28f}, 0.06f, 0.17f);
    float core = paint::Ellipse(p, {0, 0.22f}, 0.025f, 0.06f);
    float wick = paint::Segment(p, {0, 0.12f}, {0.0f, 0.18f}, 0.008f);
    // Darken for the wick before adding the flame; the other way round it would cut a black stroke
    // through the light.
    Rgb out = old * (1 - paint::Coverage(wick, 0.008f));
    out +=
        palette::kGold * (1.1f * paint::Coverage(flame, 0.02f)) + Rgb(1.0f, 0.98f, 0.9f) * paint::Coverage(core, 0.02f);
    // Multiplying the glow by itself makes it fall off faster, keeping the halo close to the
    // flame.
    out += palette::kEmber * (0.7f * paint::SoftGlow(flame, 0.7f) * paint::SoftGlow(flame, 0.7f));
    return out;
  });
  return c;
}

// Shapes the face in relief with openings cut right through it, so the violet ground shows behind
// the eyes and mouth.
Canvas PaintMask() {
  Canvas c = GalleryGround(palette::kViolet * 0.5f, 203);
  PaintRelief(c, kGalleryHalf, kGalleryHalf, kGalleryHalf, 1, Lights{}, [](Vec2 p) {
    Surface s;
    Vec2 m{std::fabs(p.x), p.y};
    float face = paint::Ellipse(p, {0, 0.0f}, 0.46f, 0.6f);
    face = paint::SmoothUnion(face, paint::Triangle(m, {0.3f, 0.3f}, {0.75f, 0.55f}, {0.4f, 0.05f}),
                              0.05f);  // wings of the brow
    // Tilted in the folded frame, so the two eyes slant as mirror images.
    float eyes = paint::Ellipse(paint::Rotate(m - Vec2{0.19f, 0.12f}, -0.25f), {0, 0}, 0.12f, 0.055f);
    float mouth = paint::Ellipse(p, {0, -0.33f}, 0.14f, 0.035f);
    float mask = paint::Subtract(face, std::min(eyes, mouth));
    s.cover = paint::Coverage(mask, 0.008f);
    float nose = paint::Ellipse(p, {0, -0.08f}, 0.06f, 0.16f);
    float brow = paint::Segment(m, {0.05f, 0.22f}, {0.34f, 0.28f}, 0.04f);
    // The last term takes the openings' distance negated, so it acts on the metal around them: the
    // surface sinks a little away from each hole and leaves a raised lip at its edge.
    s.height = 0.2f * Bump(face, 0.4f) + 0.08f * Bump(nose, 0.06f) + 0.05f * Bump(brow, 0.04f) -
               0.05f * Bump(-std::min(eyes, mouth) - 0.0f, 0.03f);
    // Gold leaf with a violet band of lozenges across the brow.
    float diamonds = std::fabs(std::remainder(p.x * 10, 1.0f)) + std::fabs(std::remainder((p.y - 0.38f) * 10, 1.0f));
    // Lozenges repeat every 0.1 and reach 0.05 from their centres, so this band, 0.05 either side
    // of y = 0.38, holds exactly one row, touching tip to tip.
    bool band = std::fabs(p.y - 0.38f) < 0.05f && diamonds < 0.5f;
    s.albedo = band ? palette::kViolet : Rgb(0.95f, 0.72f, 0.32f);
    s.shine = 1.0f;
    return s;
  });
  return c;
}

// Works in polar coordinates: each pixel finds its ring and petal, takes a glass colour, and is
// then covered by stone where a tracery line runs close.
Canvas PaintRoseWindow() {
  Canvas c(kGallerySize, kGallerySize);
  c.Fill([](float u, float v) {
    Vec2 p = GalleryFrame(u, v);
    float r = paint::Length(p), a = std::atan2(p.y, p.x);
    // Beyond the window the wall returns early, with a spill of light that fades from 0.8 at the
    // rim toward 0.3.
    if (r > 0.86f) return palette::kNight * (0.3f + 0.5f * std::exp(-(r - 0.86f) * 8));
    // Glass in rings of twelve petals, tracery of dark stone between them.
    float sector = 6.2831853f / 12;
    float local = std::remainder(a, sector) / sector;  // -0.5 .. 0.5
    float petal = std::fabs(local) * 2;
    float ring = r < 0.18f ? 0 : r < 0.5f ? 1 : 2;
    // Multiplying by r and half the sector turns the angle to the nearest spoke into a length
    // along the arc, so spokes keep one thickness from heart to rim instead of widening outward.
    float bar = std::min(
        {std::fabs(petal - 1) * r * sector * 0.5f, std::fabs(r - 0.18f), std::fabs(r - 0.5f), std::fabs(r - 0.84f)});
    // Adds a circle to each petal, centred midway between the ring's bounds: 0.34 for 0.18 to 0.5
    // here, 0.67 for 0.5 to 0.84 below.
    if (ring == 1) bar = std::min(bar, std::fabs(paint::Length(Vec2{r - 0.34f, local * r * sector}) - 0.13f));
    if (ring == 2) bar = std::min(bar, std::fabs(paint::Length(Vec2{r - 0.67f, local * r * sector}) - 0.14f));
    uint32_t cell = paint::Hash(int(std::floor(a / sector + 12)), int(ring), 5);
    const Rgb glass[4] = {palette::kViolet, palette::kBlue, Rgb(0.75f, 0.1f, 0.15f), palette::kGold};
    Rgb col = glass[cell % 4] * (0.65f + 0.35f * paint::Fbm(p.x * 12, p.y * 12, 3, 9));
    if (ring == 0) col = palette::kGold * 1.1f;
    col = col * (0.55f + 0.6f * std::exp(-r * 2));  // light brightest at the heart
    // Stone reaches 0.018 to each side of the nearest line, so 0.036 is the width of the tracery.
    float stone = paint::Coverage(bar - 0.018f, 0.01f);
    return Mix(col, Rgb(0.05f, 0.05f, 0.08f), stone);
  });
  return c;
}

// Models the key lying along x in a turned frame; shapes and surface noise both use q, so the
// grain turns with the metal.
Canvas PaintKey() {
  Canvas c = GalleryGround(palette::kDusk, 207);
  Lights l;
  l.keyColor = palette::kCandle;
  PaintRelief(c, kGalleryHalf, kGalleryHalf, kGalleryHalf, 1, l, [](Vec2 p) {
    Surface s;
    Vec2 q = paint::Rotate(p, -0.6f);
    // Bow: a quatrefoil ring; shaft; a toothed bit.
    Vec2 b = q - Vec2{-0.45f, 0};
    float foil = 1e9f;
    for (int i = 0; i < 4; ++i) {
      float a = i * 1.5707963f;
      // Lobes of radius 0.13 sit 0.1 from the bow's centre, so neighbours overlap and close into
      // one outline.
      foil = std::min(foil, paint::Circle(b, Vec2{std::cos(a), std::sin(a)} * 0.1f, 0.13f));
    }
    float bow = paint::Subtract(foil, paint::Circle(b, {0, 0}, 0.09f));
    // Starts at x = -0.35, just clear of the bow's hole, whose edge is at -0.36; a longer shaft
    // would poke into the opening.
    float shaft = paint::Box(q, {0.15f, 0}, 0.5f, 0.04f, 0.02f);
    float bit = paint::Box(q, {0.55f, -0.1f}, 0.08f, 0.1f, 0.01f);
    bit = paint::Subtract(bit, paint::Box(q, {0.55f, -0.14f}, 0.025f, 0.04f));
    float collar = paint::Box(q, {-0.22f, 0}, 0.03f, 0.07f, 0.02f);
    float key = std::min({bow, shaft, bit, collar});
    s.cover = paint::Coverage(key, 0.008f);
    // The bevel width equals the shaft's half thickness of 0.04, so its slopes meet along the
    // centre line.
    s.height = 0.1f * Bump(key, 0.04f);
    s.albedo = Rgb(0.95f, 0.7f, 0.3f) * (0.85f + 0.2f * paint::Fbm(q.x * 10, q.y * 10, 3, 11));
    s.shine = 1.0f;
    return s;
  });
  return c;
}

}  // namespace artgen
