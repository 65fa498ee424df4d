// The kestrel is built from tapered capsules (feathers) smoothly joined to a body; the quill from a
// curved shaft and a vane whose width swells and tapers along it.
#include "tools/artgen/pictures/emblems.h"

#include <cmath>

namespace artgen {

using paint::Vec2;

static float Wing(Vec2 p) {
  // The right wing: arm from the shoulder to the wrist, hand out to the tip, a membrane down to
  // the trailing edge, primaries spread like fingers, secondaries scalloping the rear.
  float d = paint::Taper(p, {0.08f, 0.14f}, {0.55f, 0.3f}, 0.1f, 0.06f);
  d = paint::SmoothUnion(d, paint::Taper(p, {0.55f, 0.3f}, {0.96f, 0.4f}, 0.06f, 0.025f), 0.04f);
  d = paint::SmoothUnion(d, paint::Triangle(p, {0.06f, 0.2f}, {0.55f, 0.34f}, {0.22f, -0.14f}), 0.04f);
  d = paint::SmoothUnion(d, paint::Triangle(p, {0.0f, 0.22f}, {0.22f, -0.14f}, {0.0f, -0.2f}), 0.02f);
  d = paint::SmoothUnion(d, paint::Triangle(p, {0.55f, 0.34f}, {0.62f, 0.02f}, {0.22f, -0.14f}), 0.04f);
  d = paint::SmoothUnion(d, paint::Triangle(p, {0.55f, 0.34f}, {0.92f, 0.38f}, {0.62f, 0.02f}), 0.03f);
  for (int i = 0; i < 5; ++i) {
    float a = 0.28f - i * 0.2f;
    Vec2 root{0.62f + i * 0.04f, 0.08f + i * 0.05f};
    root = {0.88f - i * 0.065f, 0.33f - i * 0.065f};
    Vec2 tip = root + Vec2{std::cos(a), std::sin(a)} * (0.16f + 0.02f * i);
    d = paint::SmoothUnion(d, paint::Taper(p, root, tip, 0.035f, 0.012f), 0.02f);
  }
  for (int i = 0; i < 5; ++i) {
    Vec2 c{0.17f + i * 0.1f, -0.1f + i * 0.03f};
    d = paint::SmoothUnion(d, paint::Circle(p, c, 0.055f), 0.02f);
  }
  return d;
}

float KestrelMark(Vec2 p) {
  Vec2 m{std::fabs(p.x), p.y};
  float d = Wing(m);
  d = paint::SmoothUnion(d, paint::Ellipse(p, {0, 0.02f}, 0.12f, 0.32f), 0.06f);         // body
  d = paint::SmoothUnion(d, paint::Circle(p, {0, 0.36f}, 0.1f), 0.05f);                  // head
  d = paint::Union(d, paint::Triangle(p, {-0.035f, 0.4f}, {0.035f, 0.4f}, {0, 0.52f}));  // beak
  // Tail: a fan widening downward with a notched end.
  float tail = paint::Triangle(p, {0, -0.1f}, {-0.2f, -0.78f}, {0.2f, -0.78f});
  tail = paint::Subtract(tail, paint::Triangle(p, {-0.2f, -0.8f}, {0.2f, -0.8f}, {0, -0.7f}));
  d = paint::SmoothUnion(d, tail, 0.04f);
  return d;
}

// The shaft's curve: a gentle arc from the nib (-0.85, -0.85) to the tip (0.85, 0.8).
static Vec2 ShaftFrame(Vec2 p, float& along) {
  // Rotate so the shaft runs along +x, then bend.
  Vec2 q = paint::Rotate(p, -0.78f);
  float t = q.x / 1.2f;  // -1 at the nib, 1 at the tip
  float bend = 0.12f * (1 - t * t);
  along = t;
  return {q.x, q.y - bend};
}

float QuillMark(Vec2 p) {
  float t;
  Vec2 q = ShaftFrame(p, t);
  float shaft = paint::Box(q, {0, 0}, 1.2f, 0.018f + 0.012f * (1 - t) * 0.5f);
  // Vane: starts a little above the nib, widest past the middle, pointed at the tip, fuller on
  // the upper side.
  float s = (t + 0.62f) / 1.62f;  // 0 where the vane starts, 1 at the tip
  float width = s <= 0 || s >= 1 ? -1 : 0.26f * std::pow(std::sin(3.1415927f * std::pow(s, 0.8f)), 0.7f);
  float upper = q.y > 0 ? width : width * 0.72f;
  float vane = std::fabs(q.y) - upper;
  if (s <= 0 || s >= 1) vane = 1;
  // Two notches where barbs have parted.
  vane = paint::Subtract(vane, paint::Segment(q, {0.05f, 0.28f}, {0.18f, 0.1f}, 0.012f));
  vane = paint::Subtract(vane, paint::Segment(q, {-0.3f, -0.2f}, {-0.2f, -0.06f}, 0.01f));
  return paint::Union(shaft, vane);
}

float QuillBarbs(Vec2 p) {
  float t;
  Vec2 q = ShaftFrame(p, t);
  // Barbs leave the shaft slanting toward the tip.
  float phase = (q.x - std::fabs(q.y) * 1.4f) * 55.0f;
  return 0.5f + 0.5f * std::sin(phase);
}

}  // namespace artgen
