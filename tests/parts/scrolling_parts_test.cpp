// Where the interlude's panels and the compatibility credits stand: the glyph panels' corners at
// the start of their scroll and at its end, and the three stacked credits pictures of the end
// credits with "Fix somes Voodoo Problems", moving up together, each flickering as one grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/texture.h"
#include "parts/parts.h"
#include "tests/parts/single_part_rig.h"

namespace {

constexpr PartEntry kGlyphRainPanels[] = {{9, GlyphRainPanelsRun, GlyphRainPanelsInit, GlyphRainPanelsFree}};
constexpr PartEntry kEndCredits[] = {{11, EndCreditsRun, EndCreditsInit, EndCreditsFree}};

struct Extent {
  float left, right, bottom, top;  // x and y ranges of a strip's four vertices
};

template <typename V>
V VertexOf(const raster::DrawRecord& draw, size_t i) {
  V v;
  std::memcpy(&v, draw.vertices.data() + i * sizeof(V), sizeof(V));
  return v;
}

Extent ExtentOf(const raster::DrawRecord& draw) {
  Extent e{1e9f, -1e9f, 1e9f, -1e9f};
  for (size_t i = 0; i < 4; ++i) {
    D3DLVERTEX v = VertexOf<D3DLVERTEX>(draw, i);
    e.left = std::min(e.left, v.x), e.right = std::max(e.right, v.x);
    e.bottom = std::min(e.bottom, v.y), e.top = std::max(e.top, v.y);
  }
  return e;
}

// The draw of the frame that used the texture (exactly one).
const raster::DrawRecord* DrawWith(const std::vector<raster::DrawRecord>& draws, const IDirect3DTexture2* texture) {
  const raster::DrawRecord* found = nullptr;
  for (const raster::DrawRecord& d : draws)
    if (d.state.texture[0] == texture) {
      EXPECT_EQ(found, nullptr) << "drawn twice";
      found = &d;
    }
  return found;
}

}  // namespace

TEST(GlyphRainPanels, ThePanelsScrollFromTheirStartToTheSecondFillingTheView) {
  struct Case {
    double t;
    Extent first, second;
  } cases[] = {
      {288, {-3.5f, 5.5f, -6, 6}, {-12.5f, -3.5f, -6, 6}},
      {297, {4.2142859f, 13.214286f, -6, 6}, {-4.7857141f, 4.2142859f, -6, 6}},  // the switch frame still draws
  };
  SinglePartRig r(kGlyphRainPanels);
  r.Start(9, 287.1);
  r.Raster().EnableDrawLog(true);
  // (Taken now: the switch frame frees the part's pictures; its draw log still names them.)
  const IDirect3DTexture2* first = r.director.glyphRainPanels.panel1->d3dTexture;
  const IDirect3DTexture2* second = r.director.glyphRainPanels.panel2->d3dTexture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    r.Raster().ClearDrawLog();
    r.Frame(c.t);
    for (auto [texture, want] : {std::pair{first, c.first}, {second, c.second}}) {
      const raster::DrawRecord* draw = DrawWith(r.Raster().DrawLog(), texture);
      ASSERT_NE(draw, nullptr);
      Extent e = ExtentOf(*draw);
      EXPECT_NEAR(e.left, want.left, 1e-4);
      EXPECT_NEAR(e.right, want.right, 1e-4);
      EXPECT_EQ(e.bottom, want.bottom);
      EXPECT_EQ(e.top, want.top);
      EXPECT_EQ(VertexOf<D3DLVERTEX>(*draw, 0).z, -1);
    }
  }
}

TEST(EndCredits, TheCompatibilityCreditsAreThreeStackedPicturesMovingUpTogether) {
  SinglePartRig r(kEndCredits);
  r.director.fixVoodoo = true;
  r.Start(11, 395.0);
  r.Raster().EnableDrawLog(true);
  for (double t : {400.0, 410.0}) {
    SCOPED_TRACE(t);
    r.Raster().ClearDrawLog();
    r.Frame(t);
    const EndCreditsState& s = r.director.endCredits;
    const float scroll = static_cast<float>(0.1 * (t - 395.0));
    uint32_t grey = 0;
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(s.credits[k], nullptr);
      const raster::DrawRecord* draw = DrawWith(r.Raster().DrawLog(), s.credits[k]->d3dTexture);
      ASSERT_NE(draw, nullptr) << k;
      Extent e = ExtentOf(*draw);
      EXPECT_FLOAT_EQ(e.left, -0.17f);
      EXPECT_FLOAT_EQ(e.right, 0.53f);
      // Picture k spans s + 0.5 - k down to s - 0.5 - k: each joins the one above it.
      EXPECT_NEAR(e.top, scroll + 0.5f - k, 1e-5) << k;
      EXPECT_NEAR(e.bottom, scroll - 0.5f - k, 1e-5) << k;
      // All four vertices of all three pictures share this frame's flicker grey (80 .. 100 %).
      for (size_t i = 0; i < 4; ++i) {
        uint32_t color = VertexOf<D3DLVERTEX>(*draw, i).color;
        if (k == 0 && i == 0) grey = color;
        EXPECT_EQ(color, grey);
      }
    }
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_GE(grey & 0xFF, 203u);  // trunc(0.8 * 255), fully faded in
  }
}
