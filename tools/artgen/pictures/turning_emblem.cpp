// "pic1.jpg" .. "pic18.jpg": an 18-frame loop in a corner of the sphere part: a violet crystal
// inside a tilted gold ring, turning a full circle about the vertical (frame k at k/18 of a turn,
// so frame 18 would be frame 1 again). Ray-marched distance fields, 2 x 2 samples a pixel, on black
// (added onto the frame); drawn at 0.9 width for the part's stretch.
#include <array>
#include <cmath>
#include <string>

#include "tools/artgen/pictures/palette.h"
#include "tools/artgen/pictures/picture_file.h"

namespace artgen {

using paint::Canvas;
using paint::Rgb;

namespace {

struct V3 {
  float x, y, z;
  V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(float k) const { return {x * k, y * k, z * k}; }
};
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Normalise(V3 a) { return a * (1.0f / std::sqrt(Dot(a, a))); }

struct Hit {
  float d;
  int material;  // 0 crystal, 1 ring
};

// The object turned by `angle` about y: an elongated eight-faced crystal and a ring tilted 0.5 rad.
Hit Scene(V3 p, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  V3 q{c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
  // Crystal: a bipyramid of four sides, its faces' plane distance.
  float crystal = (std::fabs(q.x) + std::fabs(q.z)) * 0.92f + std::fabs(q.y) * 0.45f - 0.5f;
  crystal *= 0.6f;
  float tc = std::cos(0.5f), ts = std::sin(0.5f);
  V3 r{q.x, tc * q.y - ts * q.z, ts * q.y + tc * q.z};
  float ring = std::hypot(std::hypot(r.x, r.z) - 0.72f, r.y) - 0.06f;
  return crystal < ring ? Hit{crystal, 0} : Hit{ring, 1};
}

V3 Normal(V3 p, float angle) {
  const float e = 0.002f;
  return Normalise({Scene(p + V3{e, 0, 0}, angle).d - Scene(p - V3{e, 0, 0}, angle).d,
                    Scene(p + V3{0, e, 0}, angle).d - Scene(p - V3{0, e, 0}, angle).d,
                    Scene(p + V3{0, 0, e}, angle).d - Scene(p - V3{0, 0, e}, angle).d});
}

Rgb Shade(float sx, float sy, float angle) {
  V3 eye{0, 0.25f, 3.2f};
  V3 dir = Normalise(V3{sx / 0.9f, sy, 0} * 0.47f + V3{0, -0.07f, -1});
  float t = 0;
  for (int i = 0; i < 90 && t < 6; ++i) {
    V3 p = eye + dir * t;
    Hit h = Scene(p, angle);
    if (h.d < 0.0008f) {
      V3 n = Normal(p, angle);
      V3 key = Normalise({-0.6f, 0.7f, 0.5f}), fill = Normalise({0.8f, -0.2f, 0.4f});
      float diff = std::max(0.0f, Dot(n, key)), back = std::max(0.0f, Dot(n, fill));
      V3 refl = dir - n * (2 * Dot(dir, n));
      float glint = std::pow(std::max(0.0f, Dot(refl, key)), 40.0f);
      float fresnel = std::pow(1 - std::fabs(Dot(n, dir)), 3.0f);
      if (h.material == 0)
        return palette::kViolet * (0.25f + 0.9f * diff) + palette::kBlue * (0.6f * back) +
               Rgb(0.8f, 0.9f, 1.0f) * (glint + 0.8f * fresnel);
      return palette::kGold * (0.2f + 0.95f * diff) + palette::kEmber * (0.4f * back) +
             Rgb(1.0f, 0.95f, 0.8f) * (1.4f * glint);
    }
    t += h.d;
  }
  return Rgb();
}

Canvas PaintFrame(int k) {
  const int n = 128;
  float angle = 6.2831853f * k / 18;
  Canvas c(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Rgb sum;
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          float sx = ((x + 0.25f + 0.5f * i) / n) * 2 - 1, sy = 1 - ((y + 0.25f + 0.5f * j) / n) * 2;
          sum += Shade(sx, sy, angle);
        }
      c.at(x, y) = sum * 0.25f;
    }
  return c;
}

}  // namespace

void AddTurningEmblem(std::vector<ArtFile>& files) {
  for (int k = 0; k < 18; ++k) AddPicture(files, "pic" + std::to_string(k + 1) + ".jpg", [k] { return PaintFrame(k); });
}

}  // namespace artgen
