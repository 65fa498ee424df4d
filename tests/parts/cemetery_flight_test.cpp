// The cemetery flight's closing fog, on devices with and without fog, and its columns with and
// without the compatibility option.
#include <gtest/gtest.h>

#include "assets/texture.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "tests/parts/part_rig.h"

namespace {

// Every test enters part 6 at 57.5 s and then looks at what the part left in the device, the draw
// log, the pixels or the scene's meshes. A frame is drawn with the fog that the frame before it
// set, so a change of fog shows in the device state at once but in the draws one frame later.
// Tests that count pixels need the drawing settings; the others skip rasterization.
constexpr const char* kColumns[6] = {"Cav_Col_Int03", "Cav_Pt_Col_Int02", "Cav_Pt_Col_Int01",
                                     "Cav_Col_Int02", "Cav_Col_Int01",    "Cav_Col_Int04"};

// Render states are DWORDs, so the float travels as its bit pattern and is turned back here. The
// value is what the last frame left for the next one.
float TableFogEnd(PartRig& rig) {
  DWORD end = 0;
  rig.D3d().GetRenderState(D3DRENDERSTATE_FOGTABLEEND, &end);
  return BitsFloat(end);
}

}  // namespace

TEST(CemeteryFlight, TheFogClosesFromOneHundredAndFiveSevenSeconds) {
  PartRig rig;
  rig.Enter(6, 57.5);
  rig.FrameAt(100.0);
  EXPECT_FLOAT_EQ(TableFogEnd(rig), 7.0f);
  // The two frames 0.01 s apart enclose the bound: the end jumps from 7 to 0 without passing
  // through values between.
  rig.FrameAt(105.69);
  EXPECT_FLOAT_EQ(TableFogEnd(rig), 7.0f);
  rig.FrameAt(105.7);
  EXPECT_FLOAT_EQ(TableFogEnd(rig), 0.0f);
  // The next frame's scene is drawn with the closed fog; the overlay quads without fog.
  const auto& draws = rig.FrameAt(105.72);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.front().state.render[D3DRENDERSTATE_FOGENABLE], static_cast<DWORD>(TRUE));
  EXPECT_EQ(draws.front().state.render[D3DRENDERSTATE_FOGTABLEMODE], static_cast<DWORD>(D3DFOG_LINEAR));
  EXPECT_EQ(BitsFloat(draws.front().state.render[D3DRENDERSTATE_FOGTABLEEND]), 0.0f);
  EXPECT_EQ(draws.back().state.render[D3DRENDERSTATE_FOGENABLE], static_cast<DWORD>(FALSE));
  // The switch needs a time strictly past 107 s; at exactly 107 the part still runs.
  rig.FrameAt(107.0);
  EXPECT_EQ(rig.director->currentPart, 6);
  rig.FrameAt(107.01);
  EXPECT_EQ(rig.director->currentPart, 3);
}

TEST(CemeteryFlight, WithoutTableOrVertexFogTheSceneStaysVisibleToTheEnd) {
  for (bool fog : {true, false}) {
    SCOPED_TRACE(fog);
    DeviceSettings settings = PartRig::Drawing();
    settings.tableFog = settings.vertexFog = settings.rangeFog = fog;
    PartRig rig(settings);
    rig.Enter(6, 57.5);
    rig.FrameAt(100.0);
    size_t before = rig.LitPixels();
    // This frame only sets the closed fog; the next one is the first to be drawn with it, and its
    // pixels are the ones counted.
    rig.FrameAt(105.8);
    rig.FrameAt(106.5);  // after the darkening, with the fog closed where there is fog
    size_t after = rig.LitPixels();
    EXPECT_GT(before, 0u);
    if (fog) {
      EXPECT_EQ(after, 0u);
    } else {
      EXPECT_GT(after, 0u);
      // The part still switches FOGENABLE on; no fog mode was ever set.
      for (const raster::DrawRecord& d : rig.Log().DrawLog()) {
        // Table fog and vertex fog have separate modes, so both must still be off. The log holds
        // only the last frame's draws, as each frame clears it.
        EXPECT_EQ(d.state.render[D3DRENDERSTATE_FOGTABLEMODE], static_cast<DWORD>(D3DFOG_NONE));
        EXPECT_EQ(d.state.light[D3DLIGHTSTATE_FOGMODE], static_cast<DWORD>(D3DFOG_NONE));
      }
    }
  }
}

TEST(CemeteryFlight, TheColumnsMirrorTheSkyUnlessTheCompatibilityOptionIsSet) {
  for (bool fixVoodoo : {false, true}) {
    SCOPED_TRACE(fixVoodoo);
    PartRig rig(PartRig::Fast(), fixVoodoo);
    Scene& cemetery = *rig.director->cemeteryScene;
    std::vector<uint32_t> fileFlags;
    // Read before the part is entered, since entering it is what changes the flags.
    for (const char* name : kColumns) fileFlags.push_back(cemetery.FindMesh(name)->flags);
    rig.Enter(6, 57.5);
    for (int i = 0; i < 6; ++i) {
      const Mesh& column = *cemetery.FindMesh(kColumns[i]);
      if (fixVoodoo) {
        EXPECT_EQ(column.flags, fileFlags[static_cast<size_t>(i)]) << kColumns[i];
        EXPECT_EQ(column.envTexture, nullptr);
      } else {
        // The flag is added to those from the file, so the column's other flags must survive.
        EXPECT_EQ(column.flags, fileFlags[static_cast<size_t>(i)] | EnvironmentMap) << kColumns[i];
        EXPECT_EQ(column.envTexture, rig.director->cemeteryFlight.envmap.get());
      }
    }
  }
}
