// Which pixels primitives cover: the fill rule, strips and fans, culling, clipping, lines, points.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/raster/raster_fixture.h"

using raster_test::Rgb565;
using raster_test::TestFrame;

namespace {

constexpr D3DCOLOR kGrey = 0xFF404040;

void Additive(TestFrame& f) {
  f.state.render[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE;
  f.state.render[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
  f.state.render[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ONE;
  f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
  f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;  // diffuse only
}

// Every pixel is background or drawn exactly once; returns how many were drawn.
int CountSingleCoverage(TestFrame& f) {
  uint16_t once = Rgb565(0x40, 0x40, 0x40);
  int n = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      uint16_t p = f.At(x, y);
      EXPECT_TRUE(p == 0 || p == once) << "pixel " << x << "," << y << " drawn more than once\n" << f.Picture();
      n += p == once;
    }
  return n;
}

}  // namespace

TEST(RasterCoverage, SharedEdgesAreDrawnOnce) {
  // A square split on its diagonal: exactly its 8 x 8 pixels, none twice.
  TestFrame square;
  Additive(square);
  square.Draw(D3DPT_TRIANGLELIST,
              {square.Vertex(2, 2, 0, kGrey), square.Vertex(10, 2, 0, kGrey), square.Vertex(2, 10, 0, kGrey),
               square.Vertex(10, 2, 0, kGrey), square.Vertex(10, 10, 0, kGrey), square.Vertex(2, 10, 0, kGrey)});
  EXPECT_EQ(CountSingleCoverage(square), 64);
  EXPECT_EQ(square.At(2, 2), Rgb565(0x40, 0x40, 0x40));
  EXPECT_EQ(square.At(10, 2), 0);
  EXPECT_EQ(square.At(2, 10), 0);

  // A polygon with sub-pixel corners, cut into fans from two different corners: both cover the
  // same pixels, each once, so neither cut leaves a seam or a gap.
  const float corners[6][2] = {{3.3f, 1.7f},   {12.6f, 2.2f},  {14.9f, 8.5f},
                               {11.1f, 14.8f}, {4.25f, 13.5f}, {1.5f, 7.5f}};
  std::vector<int> counts;
  std::vector<std::vector<uint16_t>> pictures;
  for (int start : {0, 3}) {
    TestFrame f;
    Additive(f);
    std::vector<D3DLVERTEX> fan;
    for (int i = 0; i < 6; ++i)
      fan.push_back(f.Vertex(corners[(start + i) % 6][0], corners[(start + i) % 6][1], 0, kGrey));
    f.Draw(D3DPT_TRIANGLEFAN, fan);
    counts.push_back(CountSingleCoverage(f));
    pictures.push_back(f.color);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_GT(counts[0], 100);
}

TEST(RasterCoverage, StripAndFanOfFourVertices) {
  TestFrame strip, fan;
  Additive(strip);
  Additive(fan);
  strip.Draw(D3DPT_TRIANGLESTRIP, {strip.Vertex(1, 1, 0, kGrey), strip.Vertex(9, 1, 0, kGrey),
                                   strip.Vertex(1, 5, 0, kGrey), strip.Vertex(9, 5, 0, kGrey)});
  fan.Draw(D3DPT_TRIANGLEFAN, {fan.Vertex(1, 1, 0, kGrey), fan.Vertex(9, 1, 0, kGrey), fan.Vertex(9, 5, 0, kGrey),
                               fan.Vertex(1, 5, 0, kGrey)});
  EXPECT_EQ(CountSingleCoverage(strip), 32);
  EXPECT_EQ(CountSingleCoverage(fan), 32);
  EXPECT_EQ(strip.color, fan.color);
}

TEST(RasterCoverage, CullModes) {
  // A clockwise (on screen) and a counter-clockwise triangle, side by side.
  struct Case {
    DWORD cull;
    bool left, right;
  } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
  for (const Case& c : cases) {
    TestFrame f;
    f.state.render[D3DRENDERSTATE_CULLMODE] = c.cull;
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
    f.Draw(D3DPT_TRIANGLELIST,
           {f.Vertex(0, 0, 0, ~0u), f.Vertex(7, 0, 0, ~0u), f.Vertex(0, 7, 0, ~0u),     // clockwise
            f.Vertex(8, 0, 0, ~0u), f.Vertex(8, 7, 0, ~0u), f.Vertex(15, 0, 0, ~0u)});  // counter-clockwise
    EXPECT_EQ(f.At(1, 1) != 0, c.left) << c.cull;
    EXPECT_EQ(f.At(9, 1) != 0, c.right) << c.cull;
  }
}

TEST(RasterCoverage, TriangleAcrossNearAndFarPlanesIsCut) {
  // A floor at y = -1 from behind the eye (z 0.5) to beyond the far plane (z 10), seen with a
  // 90-degree projection, near 1, far 5: it shows from the bottom row (near) up to the row where
  // its depth reaches 5 (y = -1/5 in the picture, row 19.2 of 32).
  TestFrame f(32, 32);
  float nearZ = 1, farZ = 5, q = farZ / (farZ - nearZ);
  f.state.projection = D3DMATRIX{};
  f.state.projection._11 = f.state.projection._22 = 1;
  f.state.projection._33 = q;
  f.state.projection._34 = 1;
  f.state.projection._43 = -q * nearZ;
  f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
  std::vector<D3DLVERTEX> floor = {
      {-100, -1, 0.5f, 0, ~0u, 0, 0, 0}, {100, -1, 0.5f, 0, ~0u, 0, 0, 0}, {0, -1, 10, 0, ~0u, 0, 0, 0}};
  f.Draw(D3DPT_TRIANGLELIST, floor);
  for (int y = 0; y < 32; ++y) EXPECT_EQ(f.At(16, y) != 0, y >= 20) << "row " << y << "\n" << f.Picture();
  for (int x = 0; x < 32; ++x) EXPECT_NE(f.At(x, 31), 0) << x;
  // Depth along the centre column grows towards the far cut and stays within 0..1.
  EXPECT_LT(f.DepthAt(16, 31), f.DepthAt(16, 20));
}

TEST(RasterCoverage, LinesLeaveOutTheirLastPixelAndPointsLightOne) {
  TestFrame f;
  Additive(f);
  // Two joined segments of a line list: the shared endpoint is drawn once.
  f.Draw(D3DPT_LINELIST,
         {f.Vertex(2, 3, 0, kGrey), f.Vertex(8, 3, 0, kGrey), f.Vertex(8, 3, 0, kGrey), f.Vertex(8, 9, 0, kGrey)});
  EXPECT_EQ(CountSingleCoverage(f), 12);
  EXPECT_NE(f.At(2, 3), 0);
  EXPECT_NE(f.At(8, 3), 0);
  EXPECT_EQ(f.At(8, 9), 0);

  TestFrame p;
  Additive(p);
  p.Draw(D3DPT_POINTLIST, {p.Vertex(4.4f, 5.6f, 0, kGrey), p.Vertex(-3, 2, 0, kGrey)});
  EXPECT_EQ(CountSingleCoverage(p), 1);
  EXPECT_NE(p.At(4, 6), 0);
}

TEST(RasterCoverage, IndexedDrawsAndBadIndices) {
  TestFrame f;
  f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
  std::vector<D3DLVERTEX> v = {f.Vertex(0, 0, 0, ~0u), f.Vertex(8, 0, 0, ~0u), f.Vertex(0, 8, 0, ~0u),
                               f.Vertex(8, 8, 0, ~0u)};
  const WORD indices[] = {0, 1, 2, 2, 1, 3, 0, 1, 77};  // the last triangle names a vertex that is not there
  EXPECT_EQ(
      f.pipeline.Draw(f.inputs, D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, sizeof(D3DLVERTEX), v.data(), 4, indices, 9, 0),
      D3D_OK);
  EXPECT_EQ(f.CountNonZero(), 64);
  EXPECT_EQ(f.pipeline.Draw(f.inputs, static_cast<D3DPRIMITIVETYPE>(9), D3DFVF_LVERTEX, sizeof(D3DLVERTEX), v.data(), 4,
                            nullptr, 0, 0),
            D3DERR_INVALIDPRIMITIVETYPE);
}

TEST(RasterCoverage, QuadsDrawThePixelsOfTheirTwoTriangles) {
  // Two triangles that make a parallelogram with affine colours are drawn as one shape: the same
  // pixels, each once, and up to rounding the same colours. Any other pair (not a parallelogram,
  // a colour off the plane, culled) must look exactly as its two triangles drawn on their own.
  struct Case {
    const char* name;
    float corner[4][2];  // strip order: triangles 0 1 2 and 2 1 3
    bool offPlane;       // the fourth colour is not c1 + c2 - c0
    bool merges;
  } cases[] = {
      {"rectangle on pixel centres", {{2, 3}, {14, 3}, {2, 11}, {14, 11}}, false, true},
      {"rectangle with fractional corners",
       {{2.5f, 3.25f}, {13.75f, 3.25f}, {2.5f, 10.5f}, {13.75f, 10.5f}},
       false,
       true},
      {"sheared", {{4, 2}, {16, 2}, {1, 12}, {13, 12}}, false, true},
      {"turned, listed clockwise", {{10, 1}, {2.5f, 8.5f}, {17.5f, 8.5f}, {10, 16}}, false, true},
      {"turned, with fractional corners", {{9.3f, 1.1f}, {18.7f, 7.9f}, {2.2f, 9.4f}, {11.6f, 16.2f}}, false, true},
      {"trapezoid", {{4, 2}, {13, 2}, {1, 12}, {16, 12}}, false, false},
      {"fourth colour off the plane", {{2, 3}, {14, 3}, {2, 11}, {14, 11}}, true, false},
  };
  const D3DCOLOR color[4] = {0xFF202020, 0xFF602020, 0xFF202060, 0xFF602060};
  for (const Case& c : cases)
    for (DWORD cull : {D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW})
      for (bool list : {false, true}) {
        auto frame = [&](bool together) {
          TestFrame f(20, 18);
          Additive(f);
          f.state.render[D3DRENDERSTATE_CULLMODE] = cull;
          std::vector<D3DLVERTEX> v;
          for (int i = 0; i < 4; ++i)
            v.push_back(f.Vertex(c.corner[i][0], c.corner[i][1], 0, i == 3 && c.offPlane ? 0xFF206020 : color[i]));
          std::vector<D3DLVERTEX> first = {v[0], v[1], v[2]}, second = {v[2], v[1], v[3]};
          if (!together) {
            f.Draw(D3DPT_TRIANGLELIST, first);
            f.Draw(D3DPT_TRIANGLELIST, second);
          } else if (list) {
            const WORD indices[] = {0, 1, 2, 1, 3, 2};  // the second triangle turned to start elsewhere
            f.pipeline.Draw(f.inputs, D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, sizeof(D3DLVERTEX), v.data(), 4, indices, 6,
                            0);
          } else {
            f.Draw(D3DPT_TRIANGLESTRIP, v);
          }
          return std::pair{f.Picture(), f.color};
        };
        auto [apartPicture, apart] = frame(false);
        auto [togetherPicture, together] = frame(true);
        std::string at = std::string(c.name) + (list ? ", indexed list" : ", strip") + ", cull " + std::to_string(cull);
        EXPECT_EQ(togetherPicture, apartPicture) << at;
        if (!c.merges || cull != D3DCULL_NONE) {
          EXPECT_TRUE(together == apart) << at;
          continue;
        }
        for (size_t i = 0; i < apart.size(); ++i) {
          int a = apart[i], t = together[i];
          for (int shift : {0, 5, 11})
            EXPECT_LE(std::abs((a >> shift & 31) - (t >> shift & 31)), 1) << at << ", pixel " << i;
        }
      }
}
