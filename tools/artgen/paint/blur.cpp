// Box-blur passes (a running sum per row and column) and the relief shading.
#include "tools/artgen/paint/blur.h"

#include <cmath>

namespace paint {

template <class T>
static void BoxPass(const Grid<T>& in, Grid<T>& out, int r, bool horizontal, bool wrap) {
  int n = horizontal ? in.width : in.height, lines = horizontal ? in.height : in.width;
  auto get = [&](int line, int i) -> const T& {
    if (wrap)
      i = ((i % n) + n) % n;
    else
      i = std::clamp(i, 0, n - 1);
    return horizontal ? in.at(i, line) : in.at(line, i);
  };
  float k = 1.0f / (2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    T sum = T();
    for (int i = -r; i <= r; ++i) sum = sum + get(line, i);
    for (int i = 0; i < n; ++i) {
      (horizontal ? out.at(i, line) : out.at(line, i)) = sum * k;
      sum = sum + get(line, i + r + 1) - get(line, i - r);
    }
  }
}

template <class T>
Grid<T> Blur(const Grid<T>& g, float radius, bool wrap) {
  if (radius < 0.5f) return g;
  // Three boxes of radius r have the variance of a gaussian of sigma ~ radius.
  int r = std::max(1, int(std::lround(radius * 0.9f)));
  Grid<T> a = g, b = g;
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(a, b, r, true, wrap);
    BoxPass(b, a, r, false, wrap);
  }
  return a;
}

template Grid<float> Blur(const Grid<float>&, float, bool);
template Grid<Rgb> Blur(const Grid<Rgb>&, float, bool);

Mask Relief(const Mask& h, float strength, float lx, float ly, bool wrap) {
  Mask out(h.width, h.height);
  float len = std::sqrt(lx * lx + ly * ly + 1.0f);
  for (int y = 0; y < h.height; ++y)
    for (int x = 0; x < h.width; ++x) {
      auto px = [&](int i, int j) { return wrap ? h.Wrapped(i, j) : h.Clamped(i, j); };
      float dx = (px(x + 1, y) - px(x - 1, y)) * 0.5f * strength;
      float dy = (px(x, y + 1) - px(x, y - 1)) * 0.5f * strength;
      // Surface normal (-dx, -dy, 1); light (lx, ly, 1) normalised; 0 for a flat surface.
      float nlen = std::sqrt(dx * dx + dy * dy + 1.0f);
      float lit = (-dx * lx - dy * ly + 1.0f) / (nlen * len);
      out.at(x, y) = (lit - 1.0f / len) / (1 - 1.0f / len);
    }
  return out;
}

}  // namespace paint
