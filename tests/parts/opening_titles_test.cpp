// The opening's timeline as its draws show it: the background's grey levels around the phase
// bounds, and the poem's first line appearing at 5 s already fully lit.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/texture.h"
#include "tests/parts/part_rig.h"

namespace {

struct Opening : ::testing::Test {
  Opening() { rig.Enter(10, 0); }
  PartRig rig;
  OpeningTitlesState& state() { return rig.director->opening; }
};

}  // namespace

TEST_F(Opening, BackgroundGreyLevelsOnBothSidesOfEachPhaseBound) {
  struct Case {
    double t;
    uint32_t layer1, layer2;
  } cases[] = {
      {1.99, 253, 202},  // phase A: 0.5 t and 0.4 t
      {2.0, 255, 255},   // phase B starts at full brightness
      {4.99, 51, 25},    // both at their floors before phase C
      {5.0, 51, 25},     // phase C
      {20.0, 51, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const auto& draws = rig.FrameAt(c.t);
    ASSERT_GE(draws.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(draws[i].state.texture[0], state().background->d3dTexture);
      EXPECT_EQ(draws[i].type, D3DPT_TRIANGLESTRIP);
    }
    EXPECT_EQ(PartRig::VertexOf<D3DLVERTEX>(draws[0], 0).color, c.layer1 * 0x010101u);
    EXPECT_EQ(PartRig::VertexOf<D3DLVERTEX>(draws[1], 0).color, c.layer2 * 0x010101u);
    // The two layers turn at 0.2 and 0.4 radians a second.
    EXPECT_FLOAT_EQ(draws[0].state.world._12, std::sin(static_cast<float>(0.2 * c.t)));
    EXPECT_FLOAT_EQ(draws[1].state.world._12, std::sin(static_cast<float>(0.4 * c.t)));
  }
}

TEST_F(Opening, NoTextBeforeFiveSecondsAndTheFirstLineFullyLitAtFive) {
  // Phase A: the background only; phase B adds the flare fan and the logo.
  EXPECT_EQ(rig.FrameAt(1.0).size(), 2u);
  const auto& b = rig.FrameAt(4.99);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[2].type, D3DPT_TRIANGLEFAN);
  EXPECT_EQ(b[2].vertexCount, 152u);
  EXPECT_EQ(b[3].state.texture[0], state().logo->d3dTexture);

  const auto& c = rig.FrameAt(5.0);
  // "Behind the name": 15 glyphs (a space is a glyph of its own), past its fade-in: all at 0.9.
  ASSERT_EQ(c.size(), 4u + 15u);
  for (size_t i = 4; i < c.size(); ++i) {
    EXPECT_EQ(PartRig::VertexOf<D3DLVERTEX>(c[i], 0).color, 229u * 0x010101u) << i;
  }
}

TEST_F(Opening, TheSwitchComesOnTheFirstFramePastThirtyFourSeconds) {
  rig.FrameAt(34.0);
  EXPECT_EQ(rig.director->currentPart, 10);
  rig.FrameAt(34.001);
  EXPECT_EQ(rig.director->currentPart, 8);
}
