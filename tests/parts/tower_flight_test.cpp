// The tower flight: the ghost turning to light on animation frame 2781, and the logo of the
// compatibility option, smaller; the fog closing at the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/texture.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "tests/parts/part_rig.h"

namespace {

// Show time in the middle of animation frame n of a part started at 156 s.
double MidFrame(int n) { return 156.0 + (n + 0.5) / 66.0; }

}  // namespace

TEST(TowerFlight, TheGhostTurnsAdditiveOnFrame2781) {
  for (bool fixVoodoo : {false, true}) {
    SCOPED_TRACE(fixVoodoo);
    PartRig rig(PartRig::Fast(), fixVoodoo);
    Mesh* ghost = rig.director->towerScene->FindMesh("Fantome");
    ASSERT_NE(ghost, nullptr);
    const uint32_t fileFlags = ghost->flags;
    rig.Enter(12, 156.0);
    rig.FrameAt(MidFrame(2780));
    EXPECT_EQ(ghost->flags, fileFlags);
    rig.FrameAt(MidFrame(2781));
    EXPECT_EQ(ghost->flags, fixVoodoo ? uint32_t{Additive | DepthTest} : uint32_t{Additive});
  }
}

TEST(TowerFlight, TheCompatibilityLogoIsSmaller) {
  struct Case {
    bool fixVoodoo;
    float left, right, bottom, top;  // the logo quad's extent in the overlay camera's units
  } cases[] = {
      {false, -1.184f, 0.416f, -1.52f, 0.08f},
      {true, -1.036f, 0.364f, -1.33f, 0.07f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixVoodoo);
    PartRig rig(PartRig::Fast(), c.fixVoodoo);
    rig.Enter(12, 156.0);
    const auto& draws = rig.FrameAt(182.0);  // the logo held
    IDirect3DTexture2* logo = rig.director->towerFlight.logo->d3dTexture;
    const raster::DrawRecord* found = nullptr;
    for (const raster::DrawRecord& d : draws)
      if (d.state.texture[0] == logo) found = &d;
    ASSERT_NE(found, nullptr);
    float xs[4], ys[4];
    for (size_t i = 0; i < 4; ++i) {
      D3DLVERTEX v = PartRig::VertexOf<D3DLVERTEX>(*found, i);
      xs[i] = v.x, ys[i] = v.y;
      EXPECT_EQ(v.color, 0xFFFFFFu);
    }
    EXPECT_FLOAT_EQ(*std::min_element(xs, xs + 4), c.left);
    EXPECT_FLOAT_EQ(*std::max_element(xs, xs + 4), c.right);
    EXPECT_FLOAT_EQ(*std::min_element(ys, ys + 4), c.bottom);
    EXPECT_FLOAT_EQ(*std::max_element(ys, ys + 4), c.top);
    EXPECT_EQ(found->state.render[D3DRENDERSTATE_ZENABLE], static_cast<DWORD>(FALSE));
    EXPECT_EQ(found->state.render[D3DRENDERSTATE_FOGENABLE], static_cast<DWORD>(FALSE));
  }
}

TEST(TowerFlight, TheFogClosesFrom207AndThePartEndsPast210) {
  PartRig rig;
  rig.Enter(12, 156.0);
  DWORD end = 0;
  rig.FrameAt(207.0);
  rig.D3d().GetRenderState(D3DRENDERSTATE_FOGTABLEEND, &end);
  EXPECT_FLOAT_EQ(BitsFloat(end), 6.0f);
  rig.FrameAt(208.0);
  rig.D3d().GetRenderState(D3DRENDERSTATE_FOGTABLEEND, &end);
  EXPECT_FLOAT_EQ(BitsFloat(end), 3.05f);
  rig.FrameAt(210.0);
  EXPECT_EQ(rig.director->currentPart, 12);
}
