// The cave flight's turning mask: drawn with the mask blend over the first two seconds, brighter
// as it opens, and gone from the frame at exactly c = 1.
#include <gtest/gtest.h>

#include "assets/texture.h"
#include "tests/parts/part_rig.h"

namespace {

// The draws of a frame made with the mask picture.
std::vector<raster::DrawRecord> MaskDraws(const std::vector<raster::DrawRecord>& draws, IDirect3DTexture2* mask) {
  std::vector<raster::DrawRecord> found;
  for (const raster::DrawRecord& d : draws)
    if (d.state.texture[0] == mask) found.push_back(d);
  return found;
}

}  // namespace

TEST(CaveFlight, TheMaskOpensOverTwoSecondsAndIsGoneAtCOne) {
  PartRig rig;
  rig.Enter(8, 34.0);  // the part starts at 34 s exactly: c = (t - 34) / 2
  IDirect3DTexture2* mask = rig.director->caveFlight.mask->d3dTexture;
  struct Case {
    double t;
    bool drawn;
    uint32_t grey;
  } cases[] = {{34.0, true, 0}, {35.0, true, 127}, {35.99, true, 253}, {36.0, false, 0}, {40.0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    std::vector<raster::DrawRecord> found = MaskDraws(rig.FrameAt(c.t), mask);
    ASSERT_EQ(found.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const raster::DrawRecord& d = found[0];
    EXPECT_EQ(d.fvf, static_cast<DWORD>(D3DFVF_MESHVERTEX));
    EXPECT_EQ(d.flags, static_cast<DWORD>(D3DDP_DONOTLIGHT));
    EXPECT_EQ(d.state.render[D3DRENDERSTATE_SRCBLEND], static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(d.state.render[D3DRENDERSTATE_DESTBLEND], static_cast<DWORD>(D3DBLEND_SRCCOLOR));
    EXPECT_EQ(d.state.render[D3DRENDERSTATE_ALPHABLENDENABLE], static_cast<DWORD>(TRUE));
    MeshVertex v = PartRig::VertexOf<MeshVertex>(d, 0);
    EXPECT_EQ(v.diffuse, c.grey * 0x010101u);
    EXPECT_FLOAT_EQ(v.x, 0.2f * (static_cast<float>((c.t - 34) * 0.5) + 2.2f));
  }
  // The frame ends opaque and z-buffered for the next frame's scene.
  DWORD blend = 0, z = 0;
  rig.D3d().GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, &blend);
  rig.D3d().GetRenderState(D3DRENDERSTATE_ZENABLE, &z);
  EXPECT_EQ(blend, static_cast<DWORD>(FALSE));
  EXPECT_EQ(z, static_cast<DWORD>(TRUE));
}
