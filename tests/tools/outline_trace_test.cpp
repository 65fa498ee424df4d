// The outline tracer behind the SVG icon: the loops it gives lie on the shape's edge and, filled
// even-odd, cover the shape's area: holes and separate pieces included.
#include "tools/artgen/paint/trace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using paint::Vec2;
using Loop = std::vector<Vec2>;

double Area(const Loop& loop) {
  double twice = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec2 &a = loop[i], &b = loop[(i + 1) % loop.size()];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::fabs(twice) / 2;
}

bool Inside(Vec2 p, const Loop& loop) {
  bool in = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Vec2 &a = loop[i], &b = loop[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
  }
  return in;
}

// What an even-odd fill covers: a loop inside an odd number of others is a hole.
double EvenOddArea(const std::vector<Loop>& loops) {
  double area = 0;
  for (size_t i = 0; i < loops.size(); ++i) {
    int around = 0;
    for (size_t j = 0; j < loops.size(); ++j) around += j != i && Inside(loops[i][0], loops[j]);
    area += (around % 2 ? -1 : 1) * Area(loops[i]);
  }
  return area;
}

}  // namespace

TEST(OutlineTrace, LoopsFollowTheEdgeAndCoverTheShapesArea) {
  constexpr double kPi = 3.14159265358979;
  constexpr int kGrid = 200;
  struct Case {
    const char* name;
    std::function<float(float, float)> sdf;
    size_t loops;
    double area;  // of the unit square
  };
  const Case cases[] = {
      {"a disc",
       [](float u, float v) {
         return paint::Circle({u, v}, {0.5f, 0.5f}, 0.3f);
       },
       1, kPi * 0.09},
      {"a ring: its edge and its hole",
       [](float u, float v) {
         return paint::Ring({u, v}, {0.5f, 0.5f}, 0.3f, 0.1f);
       },
       2, kPi * (0.16 - 0.04)},
      {"two pieces apart",
       [](float u, float v) {
         return paint::Union(paint::Circle({u, v}, {0.25f, 0.25f}, 0.15f),
                             paint::Box({u, v}, {0.7f, 0.7f}, 0.2f, 0.1f));
       },
       2, kPi * 0.0225 + 0.08},
  };
  for (const Case& c : cases) {
    std::vector<Loop> loops = paint::TraceOutline(kGrid, kGrid, c.sdf);
    EXPECT_EQ(loops.size(), c.loops) << c.name;
    EXPECT_NEAR(EvenOddArea(loops), c.area, c.area * 0.01) << c.name;
    for (const Loop& loop : loops)
      for (Vec2 p : loop) ASSERT_LT(std::fabs(c.sdf(p.x, p.y)), 0.1f / kGrid) << c.name << " at " << p.x << ", " << p.y;
  }
}
