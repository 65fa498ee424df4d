// The picture gallery's phases as the draws show them: every bound belongs to the phase below it,
// and the echoes' grey levels stop at 0.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "assets/texture.h"
#include "tests/parts/part_rig.h"

namespace {

double Above(double t) { return std::nextafter(t, std::numeric_limits<double>::infinity()); }
double F(float v) { return static_cast<double>(v); }

constexpr int kNone = -1, kC1 = 0, kP1 = 4, kK1 = 14;

struct Gallery : ::testing::Test {
  Gallery() { rig.Enter(3, 107.0); }
  IDirect3DTexture2* Picture(int i) { return rig.director->gallery.pictures[static_cast<size_t>(i)]->d3dTexture; }
  PartRig rig;
};

}  // namespace

TEST_F(Gallery, EachPhaseBoundBelongsToThePhaseBelowIt) {
  struct Case {
    double t;
    int picture;   // the first draw's picture, kNone: nothing drawn at all
    size_t draws;  // the phase's own draws (the flashes come after them)
    int grey;      // of the first draw; -1: not checked
    float y;       // vertex 0's y; NAN: not checked
  } cases[] = {
      {110, kNone, 0, -1, NAN},
      {Above(110), kC1, 4, 0, 8},  // the creatures arrive from depth, black
      {110.5, kC1, 4, 63, 8},
      {117.5, kC1, 4, 255, 8},         // held
      {Above(117.5), kC1, 12, -1, 8},  // flying at the viewer, three echoes each
      {123, kC1, 12, 0, 8},
      {Above(123), kP1, 3, -1, 8},
      {126, kP1, 3, 0, 8},
      {Above(126), kP1 + 1, 3, -1, 8},
      {128.5, kP1 + 1, 3, -1, 8},
      {Above(128.5), kP1 + 2, 3, -1, 8},
      {F(131.6f), kP1 + 2, 3, -1, 8},
      {Above(F(131.6f)), kP1 + 3, 3, -1, 8},
      {F(134.2f), kP1 + 3, 3, -1, 8},
      {Above(F(134.2f)), kP1 + 4, 3, -1, 8},
      {F(137.1f), kP1 + 4, 3, -1, 8},
      {Above(F(137.1f)), kP1 + 5, 3, -1, 8},
      {140, kP1 + 5, 3, -1, 8},
      {Above(140), kP1 + 6, 3, -1, 8},
      {F(142.7f), kP1 + 6, 3, -1, 8},
      {Above(F(142.7f)), kP1 + 7, 3, -1, 8},
      {145.5, kP1 + 7, 3, -1, 8},
      {Above(145.5), kP1 + 8, 3, -1, 8},
      {F(148.2f), kP1 + 8, 3, -1, 8},
      {Above(F(148.2f)), kK1, 3, 0, 38},  // the castle fades in, 30 units up
      {151, kK1, 3, 255, 38},             // fully in: the same picture as the scroll's first
      {Above(151), kK1, 3, 255, 38},      // scrolling
      {153, kK1, 3, 255, 22},
      {155, kK1, 3, 255, 6},
      {Above(155), kK1, 3, 254, 6},  // fading out from where the scroll stopped
      {156, kK1, 3, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.t);
    const auto& draws = rig.FrameAt(c.t);
    if (c.picture == kNone) {
      EXPECT_TRUE(draws.empty());
      continue;
    }
    ASSERT_GE(draws.size(), c.draws);
    EXPECT_EQ(draws[0].state.texture[0], Picture(c.picture));
    // The creatures: C1 to C4 in turn; a picture or the castle: its own texture (K1 to K3).
    for (size_t i = 0; i < c.draws; ++i) {
      int expected = c.picture == kC1   ? kC1 + static_cast<int>(i % 4)
                     : c.picture == kK1 ? kK1 + static_cast<int>(i)
                                        : c.picture;
      EXPECT_EQ(draws[i].state.texture[0], Picture(expected)) << i;
    }
    if (draws.size() > c.draws) {
      EXPECT_NE(draws[c.draws].state.texture[0], draws[0].state.texture[0]);
    }
    if (c.grey >= 0) {
      EXPECT_EQ(PartRig::GreyOf(draws[0]), static_cast<uint32_t>(c.grey));
    }
    if (!std::isnan(c.y)) {
      EXPECT_FLOAT_EQ(PartRig::VertexOf<D3DLVERTEX>(draws[0], 0).y, c.y);
    }
  }
  // The first frame past 156 s switches to the tower and draws nothing of the gallery.
  rig.FrameAt(Above(156));
  EXPECT_EQ(rig.director->currentPart, 12);
}

TEST_F(Gallery, EchoGreyLevelsNeverGoBelowZero) {
  struct Case {
    double t;
    size_t perEcho;  // draws of one echo
    uint32_t echo[3];
  } cases[] = {
      {121.0, 4, {92, 7, 0}},  // b = 0.36: the third echo black
      {122.9, 4, {4, 0, 0}},   // b = 0.02: the second too
      {125.9, 1, {8, 0, 0}},   // the first picture near its end
      {144.0, 1, {136, 51, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const auto& draws = rig.FrameAt(c.t);
    ASSERT_GE(draws.size(), 3 * c.perEcho);
    for (size_t j = 0; j < 3; ++j)
      for (size_t k = 0; k < c.perEcho; ++k)
        EXPECT_EQ(PartRig::VertexOf<D3DLVERTEX>(draws[j * c.perEcho + k], 0).color, c.echo[j] * 0x010101u) << j;
  }
}
