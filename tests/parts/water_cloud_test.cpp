// The water part's glow cloud on the real device at chosen show times: each sprite a square
// facing the sprite camera around its centre, the centres from set A or set B by the sign of the
// breathing w, the colour word from the record's colour and the part's brightness; and the base
// vertices the particles take from a knot of any size from 1 to 400 vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "assets/mdl_writer.h"
#include "assets/texture.h"
#include "parts/parts.h"
#include "scene/mesh.h"
#include "tests/parts/single_part_rig.h"
#include "tests/support/memory_mdl_source.h"

namespace {

constexpr PartEntry kWaterGreetings[] = {{7, WaterGreetingsRun, WaterGreetingsInit, WaterGreetingsFree}};

D3DLVERTEX VertexOf(const raster::DrawRecord& draw, size_t i) {
  D3DLVERTEX v;
  std::memcpy(&v, draw.vertices.data() + i * sizeof v, sizeof v);
  return v;
}

// A vector of world space in the view's axes (no translation).
D3DVECTOR InView(const D3DMATRIX& v, float x, float y, float z) {
  return {x * v._11 + y * v._21 + z * v._31, x * v._12 + y * v._22 + z * v._32, x * v._13 + y * v._23 + z * v._33};
}

}  // namespace

TEST(WaterCloud, SpritesFaceTheCameraAroundCentresOfTheSetTheSignOfWChooses) {
  SinglePartRig r(kWaterGreetings);
  r.director.loopShow = true;
  r.director.particleScene = r.LoadScene("Particle.mdl", false);
  r.director.partTime = 240.45;
  r.Start(7, 240.5);
  r.Raster().EnableDrawLog(true);
  const WaterGreetingsState& s = r.director.waterGreetings;
  struct Case {
    double t;
    float q;  // the cloud's brightness: f in the opening, 1 after 243 s
  } cases[] = {{241.7, static_cast<float>((241.7 - 240.45) / (243 - 240.45))}, {250.0, 1}, {251.5, 1}};
  bool sawA = false, sawB = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    r.Raster().ClearDrawLog();
    r.Frame(c.t);
    std::vector<const raster::DrawRecord*> sprites;
    for (const raster::DrawRecord& d : r.Raster().DrawLog())
      if (d.state.texture[0] == s.glow->d3dTexture) sprites.push_back(&d);
    ASSERT_EQ(sprites.size(), 400u);
    const float w = static_cast<float>(0.1f * std::sin(c.t) * std::cos(c.t));
    ASSERT_NE(w, 0);
    (w >= 0 ? sawA : sawB) = true;
    for (size_t i = 0; i < 400; ++i) {
      const raster::DrawRecord& draw = *sprites[i];
      const WaterGreetingsState::Particle& p = w >= 0 ? s.cloudA[i] : s.cloudB[i];
      D3DLVERTEX v[4];
      for (size_t k = 0; k < 4; ++k) v[k] = VertexOf(draw, k);
      // The centre: w times the record's position.
      EXPECT_NEAR((v[0].x + v[3].x) / 2, w * p.x, 1e-4) << i;
      EXPECT_NEAR((v[0].y + v[3].y) / 2, w * p.y, 1e-4) << i;
      EXPECT_NEAR((v[0].z + v[3].z) / 2, w * p.z, 1e-4) << i;
      // The corners in the sprite camera's axes: right and up by +-0.06, nothing along the view.
      const float right[4] = {0.06f, 0.06f, -0.06f, -0.06f}, up[4] = {0.06f, -0.06f, 0.06f, -0.06f};
      for (size_t k = 0; k < 4; ++k) {
        D3DVECTOR o = InView(draw.state.view, v[k].x - w * p.x, v[k].y - w * p.y, v[k].z - w * p.z);
        EXPECT_NEAR(o.x, right[k], 1e-4) << i << " corner " << k;
        EXPECT_NEAR(o.y, up[k], 1e-4) << i << " corner " << k;
        EXPECT_NEAR(o.z, 0, 1e-4) << i << " corner " << k;
        // Opaque alpha, then the record's red, green and blue times q.
        auto level = [&](float channel) { return static_cast<uint32_t>(static_cast<int64_t>(channel * c.q * 255.0)); };
        EXPECT_EQ(v[k].color, 0xFF000000u | level(p.r) << 16 | level(p.g) << 8 | level(p.b)) << i;
      }
    }
  }
  EXPECT_TRUE(sawA);
  EXPECT_TRUE(sawB);
}

TEST(WaterCloud, EachKnotVertexServesItsShareOfParticlesAndTheRestTakeTheLast) {
  for (int n : {1, 3, 100, 183, 400}) {  // 183: the generated knot's; 400 / n particles each, then the rest
    SCOPED_TRACE(n);
    // Vertex j of the knot at x = 100 j: a particle's base is read back from its position.
    mdl::MeshRecord knot;
    knot.name = "Torus Knot01";
    for (int j = 0; j < n; ++j) knot.positions.push_back({100.0f * j, 0, 0});
    knot.faces = {{0, 0, 0}};
    mdl::SceneFile file;
    file.frameCount = 1;
    file.meshes = {knot};
    SinglePartRig r(kWaterGreetings);
    r.director.loopShow = true;
    r.director.particleScene = LoadScene(file);
    r.Start(7, 240.5);
    const WaterGreetingsState& s = r.director.waterGreetings;
    for (int i = 0; i < 400; ++i) {
      const int base = std::min(i / (400 / n), n - 1);
      ASSERT_NEAR(s.cloudA[i].x, 100.0f * base, 2.001f) << i;
      ASSERT_NEAR(s.cloudB[i].x, 100.0f * base, 2.001f) << i;
    }
  }
}
