// The drawing surface every picture maker paints on: a grid of floats (a Mask) or of linear RGB
// triples (a Canvas), 0 = black, 1 = full intensity; values outside 0..1 are kept until encoding,
// which clamps. Pixel (x, y) covers u = (x + 0.5) / width, v = (y + 0.5) / height; v = 0 is the top.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

struct Rgb {
  float r = 0, g = 0, b = 0;
  Rgb() = default;
  constexpr Rgb(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
  constexpr explicit Rgb(float grey) : r(grey), g(grey), b(grey) {}
  Rgb& operator+=(Rgb o) {
    r += o.r;
    g += o.g;
    b += o.b;
    return *this;
  }
  Rgb& operator*=(float k) {
    r *= k;
    g *= k;
    b *= k;
    return *this;
  }
  friend Rgb operator+(Rgb a, Rgb o) { return a += o; }
  friend Rgb operator-(Rgb a, Rgb o) { return {a.r - o.r, a.g - o.g, a.b - o.b}; }
  friend Rgb operator*(Rgb a, float k) { return a *= k; }
  friend Rgb operator*(float k, Rgb a) { return a *= k; }
  friend Rgb operator*(Rgb a, Rgb o) { return {a.r * o.r, a.g * o.g, a.b * o.b}; }
  float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Screen blend: light added without passing full intensity.
inline Rgb Screen(Rgb a, Rgb b) {
  return {1 - (1 - a.r) * (1 - b.r), 1 - (1 - a.g) * (1 - b.g), 1 - (1 - a.b) * (1 - b.b)};
}

template <class T>
struct Grid {
  int width = 0, height = 0;
  std::vector<T> data;

  Grid() = default;
  Grid(int w, int h, T fill = T()) : width(w), height(h), data(size_t(w) * h, fill) {}
  T& at(int x, int y) { return data[size_t(y) * width + x]; }
  const T& at(int x, int y) const { return data[size_t(y) * width + x]; }
  // Clamped to the edges.
  const T& Clamped(int x, int y) const { return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)); }
  const T& Wrapped(int x, int y) const { return at(((x % width) + width) % width, ((y % height) + height) % height); }

  // Bilinear sample at (u, v) in 0..1 picture coordinates, clamped or wrapped at the edges.
  T Sample(float u, float v, bool wrap = false) const {
    float fx = u * width - 0.5f, fy = v * height - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto px = [&](int x, int y) { return wrap ? Wrapped(x, y) : Clamped(x, y); };
    T top = px(x0, y0) * (1 - tx) + px(x0 + 1, y0) * tx;
    T bottom = px(x0, y0 + 1) * (1 - tx) + px(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
  }

  // Sets every pixel to f(u, v) (pixel centres, u to the right, v down).
  template <class F>
  void Fill(F f) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) at(x, y) = f((x + 0.5f) / width, (y + 0.5f) / height);
  }
  // Sets every pixel to f(u, v, old value).
  template <class F>
  void Apply(F f) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) at(x, y) = f((x + 0.5f) / width, (y + 0.5f) / height, at(x, y));
  }
};

using Mask = Grid<float>;
using Canvas = Grid<Rgb>;

// The picture region [x0, x0 + w) x [y0, y0 + h) as a new grid.
template <class T>
Grid<T> Crop(const Grid<T>& g, int x0, int y0, int w, int h) {
  Grid<T> out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.at(x, y) = g.at(x0 + x, y0 + y);
  return out;
}

// Darkens the outermost `pixels` rows and columns smoothly to black: pictures added onto the frame
// must not show their edges.
inline void FadeEdges(Canvas& c, int pixels) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      int d = std::min(std::min(x, c.width - 1 - x), std::min(y, c.height - 1 - y));
      if (d < pixels) c.at(x, y) *= Smooth(0.0f, float(pixels), float(d));
    }
}

// The picture in grey (luma in all three channels).
inline Canvas Greyscale(const Canvas& c) {
  Canvas out = c;
  for (Rgb& p : out.data) p = Rgb(p.Luma());
  return out;
}

}  // namespace paint
