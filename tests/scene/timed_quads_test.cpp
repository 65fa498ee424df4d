/*
 * Drives quads whose brightness, width or depth follows the clock, and reads back the draws and
 * device states they cause. A test gives Setup the start time, the phase lengths and the
 * placement, calls Bind, then calls Draw with times of its choosing and looks at the vertices.
 * What one frame leaves in a quad can carry into the next, so the times picked and their order
 * decide the result.
 */
#include "scene/timed_quads.h"

#include <gtest/gtest.h>

#include "tests/scene/overlay_fixture.h"

namespace {

using TimedQuads = OverlayFixture;

struct Frame {
  uint32_t ms;
  bool textureSet;  // the stage-0 texture is the quad's after this frame
  bool drawn;
  uint32_t grey;  // the level of the drawn quad
};

TEST_F(TimedQuads, AFadeQuadFadesInHoldsTheLastFadeInLevelAndFadesOut) {
  FadeQuad flash(UnitQuad());
  // Fade in 57000 to 57500, hold to 58000, then a fade out of 1 ms. Levels lose their fraction:
  // 250 / 500 · 255 = 127.5 gives 127, and 499 / 500 · 255 gives 254.
  flash.Setup(57000, 500, 500, 1, 0, 0, 3.5f, 3.5f);
  flash.Bind(t.device);
  const Frame frames[] = {
      {56999, false, false, 0}, {57000, true, false, 0},  // only the texture
      {57250, true, true, 127}, {57499, true, true, 254},
      {57500, true, true, 254},                            // the hold keeps the last fade-in level
      {57999, true, true, 254}, {58000, true, true, 255},  // the fade-out formula's first instant
      {58001, true, true, 0},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.ms);
    // Cleared before each frame, so that a texture found afterwards was set by this Draw and not
    // by an earlier one.
    t.device->SetTexture(0, nullptr);
    flash.Draw(f.ms, texture);
    EXPECT_EQ(StageTexture() == texture, f.textureSet);
    std::vector<raster::DrawRecord> draws = TakeDraws();
    ASSERT_EQ(draws.size(), f.drawn ? 1u : 0u);
    if (!f.drawn) continue;
    EXPECT_EQ(draws[0].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].fvf, D3DFVF_LVERTEX);
    EXPECT_EQ(draws[0].vertexCount, 4u);
    EXPECT_EQ(draws[0].state.texture[0], texture);
    for (const D3DLVERTEX& v : flash.vertices) EXPECT_EQ(v.color, f.grey * 0x010101u);
  }
  t.device->SetTexture(0, nullptr);
  flash.Draw(58002, texture);
  EXPECT_EQ(StageTexture(), nullptr);
  EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(TimedQuads, AHoldWithoutAFadeInFrameKeepsTheTemplateColor) {
  FadeQuad q(UnitQuad());
  q.Setup(1000, 100, 100, 100, 0, 0, 1, 1);
  q.Bind(t.device);
  // The hold runs from 1100 to 1200 and writes no colour of its own; with no fade-in frame before
  // it, the template's white stays.
  q.Draw(1150, texture);
  ASSERT_EQ(TakeDraws().size(), 1u);
  EXPECT_EQ(q.vertices[0].color, 0xFFFFFFu);
}

TEST_F(TimedQuads, PlacementOffsetsThenScalesTheCopiedCorners) {
  PartQuad tmpl = UnitQuad();
  FadeQuad q(tmpl);
  // The offset comes first: x runs from (−1 − 0.8) · 0.6 = −1.08 to (1 − 0.8) · 0.6 = 0.12.
  // Scaling first would give −1.4 to −0.2.
  q.Setup(0, 1, 1, 1, -0.8f, -0.6f, 0.6f, 0.6f);
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) xs[i] = q.vertices[i].x, ys[i] = q.vertices[i].y;
  EXPECT_FLOAT_EQ(*std::min_element(xs, xs + 4), -1.08f);
  EXPECT_FLOAT_EQ(*std::max_element(xs, xs + 4), 0.12f);
  EXPECT_FLOAT_EQ(*std::min_element(ys, ys + 4), -0.96f);
  EXPECT_FLOAT_EQ(*std::max_element(ys, ys + 4), 0.24f);
  EXPECT_EQ(tmpl[0].x, 1.0f);  // the template itself is untouched
  EXPECT_EQ(q.vertices[0].tu, tmpl[0].tu);
}

TEST_F(TimedQuads, ADarkenQuadRampsOverItsDurationInBothModes) {
  struct Case {
    int32_t mode;
    uint32_t halfway, last;
  };
  // Mode 1 ramps down to 0 and mode 0 up to 255; halfway is 127.5 in both, cut to 127.
  for (Case c : {Case{1, 127, 0}, Case{0, 127, 255}}) {
    SCOPED_TRACE(c.mode);
    DarkenQuad ramp(UnitQuad());
    ramp.Setup(280000, 1000, 3.5f, 3.0f, c.mode);
    ramp.Bind(t.device);
    EXPECT_FLOAT_EQ(ramp.vertices[0].x, 3.5f);
    EXPECT_FLOAT_EQ(ramp.vertices[3].y, -3.0f);
    // A value the quad does not use, so that the next check can tell an untouched state from one
    // that was set.
    t.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    ramp.Draw(279999, texture);
    EXPECT_EQ(t.device->State().render[D3DRENDERSTATE_SRCBLEND], D3DBLEND_ONE);
    ramp.Draw(280000, texture);  // the blend is set from the first instant on, and stays set
    EXPECT_EQ(t.device->State().render[D3DRENDERSTATE_SRCBLEND], D3DBLEND_SRCALPHA);
    EXPECT_EQ(t.device->State().render[D3DRENDERSTATE_DESTBLEND], D3DBLEND_SRCCOLOR);
    EXPECT_TRUE(TakeDraws().empty());
    ramp.Draw(280500, texture);
    EXPECT_EQ(ramp.vertices[0].color, c.halfway * 0x010101u);
    ramp.Draw(281000, texture);
    EXPECT_EQ(ramp.vertices[2].color, c.last * 0x010101u);
    ramp.Draw(281001, texture);
    EXPECT_EQ(TakeDraws().size(), 2u);
  }
}

TEST_F(TimedQuads, ADarkenQuadOfAnotherModeNeverDraws) {
  DarkenQuad ramp(UnitQuad());
  ramp.Setup(0, 1000, 1, 1, 2);
  ramp.Bind(t.device);
  for (uint32_t ms : {0u, 1u, 500u, 1000u}) ramp.Draw(ms, texture);
  EXPECT_TRUE(TakeDraws().empty());
}

// Reaches the per-frame step directly: a fade-in frame at level 255 cannot come from the clock.
struct ZoomProbe : ZoomQuad {
  using ZoomQuad::FadeInStep;
  using ZoomQuad::ZoomQuad;
};

TEST_F(TimedQuads, AZoomQuadNarrowsFromTwiceItsWidthFrameByFrame) {
  ZoomProbe layer(UnitQuad());
  layer.Setup(1000, 100, 100, 100, 0.5f, 0, 1, 1);
  layer.Bind(t.device);
  EXPECT_EQ(layer.zoom, 2.0f);
  EXPECT_EQ(layer.zoomCentre, 0.5f);
  EXPECT_EQ(layer.baseX[0], 1.5f);
  EXPECT_EQ(layer.baseX[2], -0.5f);
  layer.Draw(1050, texture);  // level 127: zoom 2 − 2 · 127 / 255 + 1
  EXPECT_FLOAT_EQ(layer.zoom, 2.0039216f);
  // The zoom works about the centre, on x alone: 0.5 + (1.5 − 0.5) · 2.0039216 on one side, 0.5 +
  // (−0.5 − 0.5) · 2.0039216 on the other.
  EXPECT_FLOAT_EQ(layer.vertices[0].x, 2.5039216f);
  EXPECT_FLOAT_EQ(layer.vertices[2].x, -1.5039216f);
  EXPECT_EQ(layer.vertices[0].y, 1.0f);
  float held = layer.zoom;
  layer.Draw(1150, texture);
  layer.Draw(1250, texture);
  EXPECT_EQ(layer.zoom, held);  // neither the hold nor the fade out zooms

  ZoomProbe once(UnitQuad());
  once.Setup(0, 1, 1, 1, 0.5f, 0, 1, 1);
  // At level 255 the zoom is 2 − 2 · 255 / 255 + 1 = 1, which puts the corners back on baseX.
  once.FadeInStep(255);
  EXPECT_EQ(once.zoom, 1.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(once.vertices[i].x, once.baseX[i]);
}

TEST_F(TimedQuads, AnApproachQuadComesForwardFromDepthTen) {
  ApproachQuad layer(UnitQuad());
  layer.Setup(1000, 100, 100, 100, 0, 0, 1, 1);
  layer.Bind(t.device);
  for (const D3DLVERTEX& v : layer.vertices) EXPECT_EQ(v.z, 10.0f);
  layer.Draw(1050, texture);  // level 127
  EXPECT_FLOAT_EQ(layer.approachDepth, 10.0f - 10.0f * 127.0f / 255.0f);
  // The depth goes from 10 to 5.02 and then to 5.02 · 26 / 255 = 0.51. A lone frame at 1090 would
  // leave 10 · 26 / 255 = 1.02, so the depth depends on which frames were drawn.
  layer.Draw(1090, texture);  // level 229, from the depth the last frame left
  float expected = 10.0f - 10.0f * 127.0f / 255.0f;
  expected -= expected * 229.0f / 255.0f;
  EXPECT_FLOAT_EQ(layer.approachDepth, expected);
  layer.Draw(1250, texture);
  for (const D3DLVERTEX& v : layer.vertices) EXPECT_EQ(v.z, layer.approachDepth);
}

}  // namespace
