// The embossed water grid drawn on the real device: the vertex data it leaves behind and the three
// passes the draw log records.
#include "effects/embossed_water.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3d/device_rasterizer.h"
#include "tests/render/device_rig.h"

namespace {

// Builds the water on a device that skips the pixels but logs its draws, so the tests check
// numbers instead of pictures. Each draw runs inside its own scene. Two tests then read what it
// left in the grid's vertices and in the shift arrays, and the third reads the logged passes. The
// water is declared after the device it is built on, so it is destroyed first.
struct WaterRig {
  WaterRig() {
    rig.catalogue.device.skipRasterization = true;
    device = rig.SetUp();
    water = std::make_unique<EmbossedWater>(*device);
    device->device->Rasterizer().EnableDrawLog(true);
  }
  void Draw(double t) {
    device->device->BeginScene();
    water->Draw(t, 0.6f, 1, 0.4f, nullptr, nullptr, nullptr);
    device->device->EndScene();
  }
  DeviceRig rig;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<EmbossedWater> water;
};

}  // namespace

TEST(EmbossedWater, AfterEveryDrawTheTexturePairsAreBackAndTheDepthsStayInTheirBand) {
  WaterRig r;
  for (double t : {0.0, 240.4, 251.37, 263.0, 284.99}) {
    r.Draw(t);
    NormalVertex* v = r.water->grid.Lock();
    for (int row = 0; row <= 10; ++row)
      for (int c = 0; c <= 10; ++c) {
        const NormalVertex& p = v[row * 11 + c];
        // Compared exactly, over five draws of the same grid: a shift undone only approximately
        // would show up here.
        EXPECT_EQ(p.tu1, static_cast<float>(c) * 0.1f) << t << " " << row << " " << c;
        EXPECT_EQ(p.tv1, 1 - static_cast<float>(row) * 0.1f) << t << " " << row << " " << c;
        // A sine times a cosine stays within ±1; scaled by 0.404 around -1.6 it gives -2.004 to
        // -1.196.
        EXPECT_GE(p.z, -2.004f) << t;
        EXPECT_LE(p.z, -1.196f) << t;
      }
    r.water->grid.Unlock();
  }
}

TEST(EmbossedWater, AtTimeZeroTheLightStandsOverTheCentreAndItsVertexShiftsOnlyInDepth) {
  WaterRig r;
  r.Draw(0);
  const int centre = 5 * 11 + 5;
  EXPECT_EQ(r.water->du[centre], 0.0f);
  // z = sin(5) cos(5) 0.404 − 1.6 at the centre; the light stands at depth −1.4.
  float z = static_cast<float>(std::sin(5.0) * std::cos(5.0) * 0.404 - 1.6f);
  float dz = -1.4f - z;
  // In numbers: z is about -1.710, dz 0.310 and the root 2.024, so the shift is about 0.0061.
  EXPECT_NEAR(r.water->dv[centre], dz * 0.04f / std::sqrt(dz * dz + 4), 1e-6);
}

TEST(EmbossedWater, ThreePassesHeightMapThenTheShiftedInverseAddedThenTheWaterTwiceModulated) {
  WaterRig r;
  r.Draw(250);
  const auto& log = r.device->device->Rasterizer().DrawLog();
  ASSERT_EQ(log.size(), 3u);
  // The last pass computes src × dest + dest × src, twice the product, so a mid-grey relief leaves
  // the water's brightness as it is.
  struct Pass {
    DWORD blend, src, dest, colorOp;
  } passes[] = {{FALSE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DTOP_SELECTARG1},
                {TRUE, D3DBLEND_ONE, D3DBLEND_ONE, D3DTOP_MODULATE},
                {TRUE, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, D3DTOP_MODULATE}};
  for (size_t i = 0; i < 3; ++i) {
    const DeviceState& s = log[i].state;
    EXPECT_EQ(log[i].type, D3DPT_TRIANGLELIST) << i;
    // 10 × 10 cells of two triangles with three indices each.
    EXPECT_EQ(log[i].indexCount, 600u) << i;
    EXPECT_EQ(s.render[D3DRENDERSTATE_ALPHABLENDENABLE], passes[i].blend) << i;
    EXPECT_EQ(s.render[D3DRENDERSTATE_SRCBLEND], passes[i].src) << i;
    EXPECT_EQ(s.render[D3DRENDERSTATE_DESTBLEND], passes[i].dest) << i;
    EXPECT_EQ(s.stage[0][D3DTSS_COLOROP], passes[i].colorOp) << i;
  }
}
