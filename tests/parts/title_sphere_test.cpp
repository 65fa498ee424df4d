// The title part's finale and its spheres, on the real device at chosen show times: the light
// streaks (their random layout, bands and speeds), the 18-picture loop's index, and the mirror
// sphere that follows the line sphere, or collapses on the compatibility variant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/texture.h"
#include "parts/parts.h"
#include "platform/crt/crt_random.h"
#include "scene/mesh.h"
#include "tests/parts/single_part_rig.h"

namespace {

constexpr PartEntry kTitleSphere[] = {{5, TitleSphereRun, TitleSphereInit, TitleSphereFree}};

// The part entered at 209.9 s with the shared assets it uses.
struct TitleRig {
  explicit TitleRig(bool fixVoodoo) {
    r.director.loopShow = true;
    r.director.fixVoodoo = fixVoodoo;
    r.director.metaballScene = r.LoadScene("MetaBall.mdl", true);
    for (int i = 0; i < 18; ++i)
      r.director.pictures[i] = std::make_unique<Texture>(*r.device, "pic" + std::to_string(i + 1) + ".jpg", 0);
    line = r.director.metaballScene->FindMesh("Sphere02");
    mirror = r.director.metaballScene->FindMesh("Sphere01");
    mirrorFileFlags = mirror->flags;
    r.Start(5, 209.9);
    r.Raster().EnableDrawLog(true);
  }
  const std::vector<raster::DrawRecord>& FrameAt(double t) {
    r.Raster().ClearDrawLog();
    r.Frame(t);
    return r.Raster().DrawLog();
  }
  SinglePartRig r{kTitleSphere};
  Mesh* line = nullptr;
  Mesh* mirror = nullptr;
  uint32_t mirrorFileFlags = 0;
};

D3DVERTEX VertexOf(const raster::DrawRecord& draw, size_t i) {
  D3DVERTEX v;
  std::memcpy(&v, draw.vertices.data() + i * sizeof v, sizeof v);
  return v;
}

// A ShadedQuad draw's corners: x_a (vertices 0, 1), x_b (2, 3), y_lo (0, 2), y_hi (1, 3).
struct Quad {
  float xa, xb, ylo, yhi;
};
Quad QuadOf(const raster::DrawRecord& draw) {
  return {VertexOf(draw, 0).x, VertexOf(draw, 2).x, VertexOf(draw, 0).y, VertexOf(draw, 1).y};
}

std::vector<Quad> QuadsWith(const std::vector<raster::DrawRecord>& draws, const IDirect3DTexture2* texture) {
  std::vector<Quad> quads;
  for (const raster::DrawRecord& d : draws)
    if (d.state.texture[0] == texture) quads.push_back(QuadOf(d));
  return quads;
}

}  // namespace

TEST(TitleSphere, TheStreaksFlyOnThreeBandsAtTheirOwnSpeedsTheMiddleOneTheOtherWay) {
  TitleRig rig(false);
  const TitleSphereState& s = rig.r.director.titleSphere;
  // The layout is the C runtime's first 202 numbers: speed first, then offset, streak by streak.
  CrtRandom random;
  for (const auto& streak : s.streaks) {
    float speed = static_cast<float>(random.rand()) / 32767.0f;
    float offset = static_cast<float>(4 * std::sin(2 * (random.rand() / 32767.0) * 3.14159265359) - 6);
    EXPECT_EQ(streak.speed, speed);
    EXPECT_EQ(streak.offset, offset);
  }
  const IDirect3DTexture2* light = s.streak->d3dTexture;
  EXPECT_TRUE(QuadsWith(rig.FrameAt(219.1), light).empty());  // before the finale
  const double t1 = 221.0, t2 = 222.0;
  std::vector<Quad> at1 = QuadsWith(rig.FrameAt(t1), light), at2 = QuadsWith(rig.FrameAt(t2), light);
  ASSERT_EQ(at1.size(), 303u);
  ASSERT_EQ(at2.size(), 303u);
  for (size_t k = 0; k < 101; ++k) {
    SCOPED_TRACE(k);
    const float b = s.streaks[k].speed;
    for (int band = 0; band < 3; ++band) {
      const double t[2] = {t1, t2};
      const Quad q[2] = {at1[3 * k + band], at2[3 * k + band]};
      float lead[2];
      for (int i = 0; i < 2; ++i) {
        const float c3 = std::cos(3 * static_cast<float>(t[i])), s3 = std::sin(3 * static_cast<float>(t[i]));
        // Bands: 2.5 .. 3.5 above the shake, -0.5 .. 0.5 about it, 2.5 .. 3.5 below it.
        const float low[3] = {2.5f, -0.5f, -3.5f};
        EXPECT_NEAR(q[i].ylo - s3, low[band], 1e-4);
        EXPECT_NEAR(q[i].yhi - q[i].ylo, 1.0f, 1e-4);
        // Lengths 2.5 x 0.45 and 2.5 x 0.3; the middle band mirrored.
        const float length[3] = {1.125f, -0.75f, 0.75f};
        EXPECT_NEAR(q[i].xa - q[i].xb, length[band], 1e-4);
        lead[i] = q[i].xa - c3;
      }
      // 2.5 x b units a second, to the left above and below, to the right in the middle.
      EXPECT_NEAR(lead[1] - lead[0], (band == 1 ? -2.5f : 2.5f) * b, 1e-3);
    }
  }
}

TEST(TitleSphere, ThePictureLoopStartsAtItsSecondPictureAndWrapsAfterTheLast) {
  TitleRig rig(false);
  struct Case {
    double t;
    int picture;
  } cases[] = {{219.2, 1}, {219.5, 2}, {226.8, 17}, {226.9, 0}, {235.0, 17}};  // (t - 219.2 + 0.85) x 2.1134
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const std::vector<raster::DrawRecord>& draws = rig.FrameAt(c.t);
    for (int n = 0; n < 18; ++n)
      EXPECT_EQ(QuadsWith(draws, rig.r.director.pictures[n]->d3dTexture).size(), n == c.picture ? 1u : 0u) << n;
  }
}

TEST(TitleSphere, TheMirrorSphereFollowsTheLineSphereOrCollapsesOnOldCards) {
  for (bool fixVoodoo : {false, true}) {
    SCOPED_TRACE(fixVoodoo);
    TitleRig rig(fixVoodoo);
    const TitleSphereState& s = rig.r.director.titleSphere;
    ASSERT_EQ(rig.line->vertices.size(), rig.mirror->vertices.size());
    EXPECT_EQ(rig.mirror->flags,
              fixVoodoo ? rig.mirrorFileFlags : rig.mirrorFileFlags | EnvironmentMap | RecomputeNormals);
    for (double t : {213.0, 230.0}) {  // phase B, the finale: the spheres as the frame drew them
      rig.FrameAt(t);
      size_t moved = 0;
      for (size_t i = 0; i < rig.mirror->vertices.size(); ++i) {
        const MeshVertex &p = rig.line->vertices[i], &p0 = s.lineSaved[i];
        const MeshVertex &q = rig.mirror->vertices[i], &q0 = s.mirrorSaved[i];
        moved += p.x != p0.x;
        if (fixVoodoo) {
          ASSERT_EQ(q.x, 0) << i;
          ASSERT_EQ(q.y, 0) << i;
          ASSERT_EQ(q.z, 0) << i;
        } else {
          ASSERT_NEAR(q.x - q0.x, p.x - p0.x, 1e-2) << i;
          ASSERT_NEAR(q.y - q0.y, p.y - p0.y, 1e-2) << i;
          ASSERT_NEAR(q.z - q0.z, p.z - p0.z, 1e-2) << i;
        }
      }
      EXPECT_GT(moved, rig.line->vertices.size() / 2);  // the wobble moved the line sphere
    }
  }
}
