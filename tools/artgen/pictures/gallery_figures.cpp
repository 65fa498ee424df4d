// Gallery pictures of living things and remains: the raven, the hand, the eye, the skull, and the
// moonlit tower. Shapes are distance fields in a y-up frame of -1..1 lit through PaintRelief.
#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/gallery_series.h"
#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/relief_field.h"
#include "tools/artgen/pictures/sky.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;
using paint::Vec2;

// Paints in three layers whose order matters: the ground, the moon's light added to it, then the
// relief, so the bird stands in front of the disc.
Canvas PaintRaven() {
  Canvas c = GalleryGround(palette::kDusk, 101);
  // The moon behind it.
  c.Apply([](float u, float v, Rgb old) {
    float d = paint::Circle(GalleryFrame(u, v), {0.15f, 0.2f}, 0.45f);
    return old + palette::kMoon * (0.75f * paint::Coverage(d, 0.01f) + 0.25f * paint::SoftGlow(d, 0.3f));
  });
  PaintRelief(c, kGalleryHalf, kGalleryHalf, kGalleryHalf, 1, Lights{}, [](Vec2 p) {
    Surface s;
    float body = paint::Ellipse(paint::Rotate(p - Vec2{0.0f, 0.0f}, 0.5f), {0, 0}, 0.34f, 0.2f);
    float head = paint::Circle(p, {-0.3f, 0.28f}, 0.13f);
    float beak = paint::Triangle(p, {-0.38f, 0.33f}, {-0.4f, 0.22f}, {-0.62f, 0.24f});
    float tail = paint::Triangle(p, {0.2f, -0.05f}, {0.3f, 0.12f}, {0.62f, -0.38f});
    float wing = paint::Ellipse(paint::Rotate(p - Vec2{0.08f, 0.02f}, 0.6f), {0, 0}, 0.3f, 0.13f);
    float legs = std::min(paint::Segment(p, {-0.05f, -0.15f}, {-0.08f, -0.38f}, 0.015f),
                          paint::Segment(p, {0.05f, -0.15f}, {0.04f, -0.38f}, 0.015f));
    // Under the bird the branch's top lies near y -0.35, so the legs, which end at -0.38, finish
    // inside it. Move the two together or the feet will hang in the air.
    float branch = paint::Taper(p, {-0.9f, -0.42f}, {0.9f, -0.36f}, 0.05f, 0.03f);
    // Body, head, tail and wing melt into one outline here, while the beak, legs and branch join
    // by a plain minimum below and keep crisp edges.
    float bird = paint::SmoothUnion(paint::SmoothUnion(body, head, 0.08f), std::min(tail, wing), 0.05f);
    float all = std::min({bird, beak, legs, branch});
    s.cover = paint::Coverage(all, 0.008f);
    // The wing already lies within the bird's field; its second, narrower bump lifts it off the
    // flank, where it would otherwise vanish into the body.
    s.height =
        0.2f * Bump(bird, 0.2f) + 0.08f * Bump(wing, 0.08f) + 0.05f * Bump(branch, 0.05f) + 0.03f * Bump(beak, 0.03f);
    float feathers = 0.5f + 0.5f * std::sin((p.x * 0.8f + p.y) * 60);
    // Material goes to whichever field is nearer, branch or bird. Beak and legs are not compared,
    // so they take the colour of the nearer of those two; the shine below uses the same test and
    // must stay in step.
    s.albedo = branch < bird ? Rgb(0.2f, 0.14f, 0.1f) : Rgb(0.06f, 0.06f, 0.1f) * (0.8f + 0.4f * feathers);
    s.shine = branch < bird ? 0.1f : 0.9f;
    float eye = paint::Circle(p, {-0.33f, 0.3f}, 0.018f);
    s.emission = palette::kGold * paint::Coverage(eye, 0.008f);
    return s;
  });
  return c;
}

// Builds the hand from one distance field, with palm, fingers, thumb and wrist blended so that the
// light runs over them as one skin.
Canvas PaintHand() {
  Canvas c = GalleryGround(palette::kBlue * 0.5f, 103);
  Lights l;
  l.underColor = Rgb(0.1f, 0.05f, 0.2f);
  PaintRelief(c, kGalleryHalf, kGalleryHalf * 1.05f, kGalleryHalf, 1, l, [](Vec2 p) {
    Surface s;
    float palm = paint::Box(p, {0, -0.15f}, 0.2f, 0.22f, 0.12f);
    float wrist = paint::Taper(p, {0, -0.3f}, {0.08f, -0.95f}, 0.17f, 0.2f);
    // Starts farther away than any real distance, so the first finger replaces it in the minimum.
    float fingers = 1e9f;
    const float lengths[4] = {0.42f, 0.5f, 0.47f, 0.36f};
    for (int i = 0; i < 4; ++i) {
      // Fans the fingers about straight up: i = 0 gives 90 degrees plus 0.3 radians, leaning left,
      // and i = 3 gives 90 degrees minus 0.3, leaning right.
      float a = 1.5707963f + (1.5f - i) * 0.2f;
      Vec2 root{-0.15f + i * 0.1f, 0.05f};
      Vec2 mid = root + Vec2{std::cos(a), std::sin(a)} * (lengths[i] * 0.55f);
      // The outer part bends 0.3 radians further left, which curls the finger. The shares 0.55 and
      // 0.45 add up to the full length, and both tapers are 0.055 thick at the joint, so no step
      // shows there.
      Vec2 tip = mid + Vec2{std::cos(a + 0.3f), std::sin(a + 0.3f)} * (lengths[i] * 0.45f);
      fingers =
          std::min({fingers, paint::Taper(p, root, mid, 0.062f, 0.055f), paint::Taper(p, mid, tip, 0.055f, 0.04f)});
    }
    float thumb = std::min(paint::Taper(p, {0.12f, -0.25f}, {0.32f, -0.08f}, 0.08f, 0.06f),
                           paint::Taper(p, {0.32f, -0.08f}, {0.42f, 0.1f}, 0.06f, 0.045f));
    float hand = paint::SmoothUnion(paint::SmoothUnion(palm, fingers, 0.05f), std::min(thumb, wrist), 0.06f);
    s.cover = paint::Coverage(hand, 0.008f);
    s.height = 0.15f * Bump(hand, 0.08f) + 0.02f * Bump(palm, 0.2f);
    float knuckles = 0.5f + 0.5f * std::sin(p.y * 40);
    s.albedo = Rgb(0.72f, 0.7f, 0.78f) * (0.9f + 0.1f * knuckles);
    s.shine = 0.2f;
    return s;
  });
  return c;
}

// Works on flat colour instead of a relief: each pixel's eye is built up from white to glint, then
// laid over the ground through the lid shape.
Canvas PaintEye() {
  Canvas c = GalleryGround(palette::kDusk, 105);
  c.Apply([](float u, float v, Rgb old) {
    Vec2 p = GalleryFrame(u, v);
    // Almond lids: the intersection of two circles.
    float lids = std::max(paint::Circle(p, {0, -0.55f}, 0.85f), paint::Circle(p, {0, 0.55f}, 0.85f));
    // The lid circles, of radius 0.85 and centred 0.55 above and below, leave an opening 0.3 high
    // each way at the middle, with corners at x = ±0.65. The iris radius of 0.27 just fits; a
    // larger one would be cut by the lids.
    float inside = paint::Coverage(lids, 0.01f);
    float r = paint::Length(p), a = std::atan2(p.y, p.x);
    float iris = paint::Coverage(r - 0.27f, 0.01f), pupil = paint::Coverage(r - 0.1f, 0.01f);
    float fibres = 0.6f + 0.4f * paint::Fbm(a * 6, r * 14, 4, 7);
    Rgb irisCol = Mix(palette::kGold, palette::kViolet, paint::Smooth(0.1f, 0.27f, r)) * fibres;
    Rgb white = Rgb(0.75f, 0.73f, 0.8f) * (0.55f + 0.45f * paint::Clamp01(1 - r)) +
                palette::kBlood * (0.25f * paint::Smooth(0.4f, 0.7f, r) * paint::Ridged(p.x * 5, p.y * 5, 3, 9));
    // Order matters from here: the iris covers the white, the pupil covers the iris, and the glint
    // is added last because it straddles the pupil's edge, reaching from 0.08 to 0.16 from the
    // centre.
    Rgb eye = Mix(white, irisCol, iris);
    eye = Mix(eye, Rgb(0.01f), pupil);
    eye += Rgb(1.0f) * paint::Coverage(paint::Circle(p, {-0.08f, 0.09f}, 0.04f), 0.01f);
    // Shadow of the upper lid, lashes as short dark strokes on the rim.
    eye = eye * (0.45f + 0.55f * paint::Smooth(0.4f, 0.1f, p.y));
    float rim = std::exp(-std::pow(lids / 0.02f, 2.0f));
    // The comparison counts as 0 or 1, so the moonlit rim appears on the lower lid and leaves the
    // upper one dark for the lashes.
    Rgb out = Mix(old, eye, inside) + palette::kMoon * (0.3f * rim * (p.y < 0));
    // Lashes: short strokes leaving the upper lid's rim.
    float lash = 0;
    for (int i = 0; i < 16; ++i) {
      float t = -0.75f + i * 0.1f;
      // Solves the upper lid's circle for y, so each root sits on its arc: t = 0.05 gives about
      // 0.3. The clamp keeps the square root valid should t ever be taken beyond 0.85.
      Vec2 root{t, -0.55f + std::sqrt(std::max(0.0f, 0.85f * 0.85f - t * t))};
      // The sideways step grows with t, so lashes splay outward from the middle. Taking the
      // maximum keeps overlapping strokes from darkening twice.
      lash = std::max(lash, paint::Coverage(paint::Segment(p, root, root + Vec2{t * 0.15f, 0.1f}, 0.008f), 0.01f));
    }
    return out * (1 - lash);
  });
  return c;
}

Canvas PaintSkull() {
  Canvas c = GalleryGround(palette::kBlue * 0.4f, 107);
  PaintRelief(c, kGalleryHalf, kGalleryHalf, kGalleryHalf, 1, Lights{}, [](Vec2 p) {
    Surface s;
    // Folding x makes the single socket at 0.17 appear on both sides; the nose and teeth use the
    // unfolded p because they are centred.
    Vec2 m{std::fabs(p.x), p.y};
    float cranium = paint::Ellipse(p, {0, 0.2f}, 0.45f, 0.48f);
    float cheeks = paint::Box(p, {0, -0.2f}, 0.33f, 0.18f, 0.12f);
    float jaw = paint::Box(p, {0, -0.45f}, 0.22f, 0.14f, 0.08f);
    float skull = paint::SmoothUnion(paint::SmoothUnion(cranium, cheeks, 0.1f), jaw, 0.06f);
    float socket = paint::Ellipse(m, {0.17f, 0.0f}, 0.12f, 0.1f);
    float nose = paint::Triangle(p, {0, -0.08f}, {-0.06f, -0.22f}, {0.06f, -0.22f});
    float teeth = paint::Box(p, {0, -0.38f}, 0.16f, 0.05f);
    float gaps = std::fabs(std::remainder(p.x, 0.055f)) - 0.004f;
    float holes = std::min(socket, nose);
    s.cover = paint::Coverage(skull, 0.008f);
    // Sockets and nose are pressed into the surface, not cut out of the cover, so the ground does
    // not show through them; the dark tint below deepens them.
    s.height = 0.22f * Bump(skull, 0.55f) - 0.12f * Bump(holes, 0.06f) + 0.04f * Bump(teeth, 0.03f);
    float stain = paint::Fbm(p.x * 6, p.y * 6, 4, 31);
    s.albedo = Rgb(0.78f, 0.74f, 0.62f) * (0.85f + 0.2f * stain);
    float dark =
        std::max(paint::Coverage(holes, 0.01f), paint::Coverage(gaps, 0.006f) * paint::Coverage(teeth, 0.006f));
    s.albedo = Mix(s.albedo, Rgb(0.02f), dark);
    s.shine = 0.15f;
    return s;
  });
  return c;
}

// Fills every pixel itself, without the shared ground or the relief: a sky is composed first, then
// one silhouette of hill and tower is mixed over it.
Canvas PaintMoonlitTower() {
  Canvas c(kGallerySize, kGallerySize);
  c.Fill([](float u, float v) {
    Vec2 p = GalleryFrame(u, v);
    // Dusk holds up to y = -0.375 and full night is reached at 0.875, where 0.8 y + 0.3 comes to 0
    // and 1.
    Rgb sky = Mix(palette::kDusk, palette::kNight, paint::Clamp01(p.y * 0.8f + 0.3f)) + Rgb(Stars(u, v, 40, 13) * 0.7f);
    float moon = paint::Circle(p, {0.35f, 0.4f}, 0.22f);
    sky += palette::kMoon * (0.9f * paint::Coverage(moon, 0.01f) * (0.9f + 0.1f * paint::Fbm(p.x * 8, p.y * 8, 3, 3)) +
                             0.35f * paint::SoftGlow(moon, 0.5f));
    // Noise runs three times faster in y than in x, which draws the clouds out into flat banks;
    // the second factor thins them toward the horizon.
    float cloud = paint::Smooth(0.15f, 0.6f, paint::Fbm(p.x * 2 + 7, p.y * 6, 5, 17)) * paint::Smooth(-0.2f, 0.3f, p.y);
    sky = Mix(sky, palette::kDusk * 0.8f + palette::kMoon * 0.1f, 0.6f * cloud);
    // Height above the ground line, negative below it, so it can join the distance fields in the
    // minimum. It is measured vertically, not as a true distance.
    float hill = p.y - (-0.55f + 0.12f * std::sin(p.x * 2.5f) + 0.05f * paint::Fbm(p.x * 3, 0, 3, 5));
    float tower = paint::Box(p, {-0.25f, -0.1f}, 0.11f, 0.45f);
    float roof = paint::Triangle(p, {-0.4f, 0.35f}, {-0.1f, 0.35f}, {-0.25f, 0.72f});
    float battle = paint::Box(p, {-0.25f, 0.33f}, 0.15f, 0.04f);
    float shape = std::min({hill, tower, roof, battle});
    float inside = paint::Coverage(shape, 0.008f);
    // Moonlit right edges of the tower, a lit window.
    float edge = paint::Smooth(-0.36f, -0.14f, p.x) * (tower < 0 ? 0.25f : 0.0f);
    Rgb stone = palette::kNight * 0.6f + palette::kMoon * edge;
    float window = paint::Box(p, {-0.25f, 0.12f}, 0.025f, 0.05f, 0.02f);
    stone = Mix(stone, palette::kCandle, paint::Coverage(window, 0.008f));
    // The glow is added after the mix so it can spill past the tower's outline, and is masked off
    // the pane itself so the window keeps its candle colour.
    Rgb out = Mix(sky, stone, inside) +
              palette::kEmber * (0.35f * paint::SoftGlow(window, 0.1f) * (1 - paint::Coverage(window, 0.008f)));
    return out;
  });
  return c;
}

}  // namespace artgen
