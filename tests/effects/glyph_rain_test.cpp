// The glyph rain on the real device: its time window, the glyphs a drop draws (the draw log), the
// colour of the leading glyph, and the lifts over a whole run of the configured rain.
#include "effects/glyph_rain.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/texture.h"
#include "platform/d3d/device_rasterizer.h"
#include "scene/quad_vertices.h"
#include "tests/render/device_rig.h"

namespace {

struct RainRig {
  RainRig() {
    rig.catalogue.device.skipRasterization = true;
    device = rig.SetUp();
    for (int i = 0; i < 9; ++i)
      glyphs[i] = std::make_unique<Texture>(*device, "gfx\\matrixchr" + std::to_string(i + 1) + ".jpg", 0);
    rain.Bind(device->device);
    device->device->Rasterizer().EnableDrawLog(true);
  }
  // The rain part's timing with one drop of trail length L at depth z, visible at the hold.
  void OneDrop(int32_t length, float z) {
    rain.Configure(device.get(), 291500, 500, 1500, 500, 0.009f, 0, random);
    rain.drops.push_back(GlyphRain::Drop{0.1f, 2630, z, length, 0});
  }
  size_t Draws(uint32_t ms) {
    device->device->Rasterizer().ClearDrawLog();
    rain.Draw(ms, glyphs, random);
    return device->device->Rasterizer().DrawLog().size();
  }

  DeviceRig rig;
  std::unique_ptr<RenderDevice> device;
  RainGlyphs glyphs;
  CrtRandom random;
  GlyphRain rain{PartQuad{}};
};

}  // namespace

TEST(GlyphRain, NothingAtTheStartInstantOrOutsideTheWindowAndABlackLeadAtTheEnd) {
  RainRig r;
  r.OneDrop(8, -2);
  EXPECT_EQ(r.Draws(291499), 0u);
  EXPECT_EQ(r.Draws(291500), 0u);
  EXPECT_EQ(r.Draws(294001), 0u);
  // Mid-hold the doubled lead of a drop at depth −2 has v = 2 × 0.25 = 0.5: grey 127 in all bytes.
  EXPECT_EQ(r.Draws(292500), 11u);
  EXPECT_EQ(r.rain.vertices[0].color, 0x7F7F7F7Fu);
  // At the end the fade-out factor is 0; the lead is the brightest glyph, so the whole drop is black.
  EXPECT_EQ(r.Draws(294000), 11u);
  for (const D3DLVERTEX& v : r.rain.vertices) EXPECT_EQ(v.color, 0u);
}

TEST(GlyphRain, ADropOfLengthEightDrawsTenGlyphsTheLeadTwiceAtItsTopLeftCorner) {
  RainRig r;
  r.OneDrop(8, -1);
  ASSERT_EQ(r.Draws(292000), 11u);
  const auto& log = r.device->device->Rasterizer().DrawLog();
  for (const raster::DrawRecord& d : log) {
    EXPECT_EQ(d.type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(d.fvf, static_cast<DWORD>(D3DFVF_LVERTEX));
    EXPECT_EQ(d.vertexCount, 4u);
  }
  EXPECT_EQ(log[9].state.texture[0], log[10].state.texture[0]);
  // The lead (n = L + 1) sits 9 × 0.3 below the trail's top: y = L + y0 − 2.7 − ms × speed.
  float y = 8 + 2630.0f - 9 * 0.3f - 292000.0f * 0.009f;
  EXPECT_FLOAT_EQ(r.rain.vertices[0].y, y);
  EXPECT_FLOAT_EQ(r.rain.vertices[3].x, 0.1f - 0.2f);
  EXPECT_FLOAT_EQ(r.rain.vertices[3].y, y + 0.2f);
}

TEST(GlyphRain, TheConfiguredDropsLiftInWholeStepsThatOnlyGrow) {
  RainRig r;
  r.rain.Configure(r.device.get(), 291500, 500, 1500, 500, 0.009f, 250, r.random);
  ASSERT_EQ(r.rain.drops.size(), 250u);
  std::vector<int32_t> last(250, 0);
  for (const GlyphRain::Drop& d : r.rain.drops) {
    EXPECT_GE(d.length, 8);
    EXPECT_LE(d.length, 16);
    EXPECT_GE(d.z, -4);
    EXPECT_LE(d.z, 0);
  }
  for (uint32_t ms = 291501; ms <= 294000; ms += 47) {
    r.Draws(ms);
    for (size_t i = 0; i < 250; ++i) {
      const GlyphRain::Drop& d = r.rain.drops[i];
      EXPECT_GE(d.lift, last[i]);
      EXPECT_EQ(d.lift % (d.length + 20), 0);
      last[i] = d.lift;
    }
  }
  // The catch-up on the first frame brought every drop up from far below the view.
  for (const GlyphRain::Drop& d : r.rain.drops) EXPECT_GT(d.lift, 0);
}
