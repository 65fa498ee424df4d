// The camera's matrices and their fallbacks, and the two state switches, on a set-up device.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/render/device_rig.h"

namespace {

// Gives the matrix a recognisable diagonal. Planted as a transform before ApplyCamera, it shows
// afterwards whether that transform was written or left alone.
D3DMATRIX Sentinel(float value) {
  D3DMATRIX m;
  m._11 = m._22 = m._33 = m._44 = value;
  return m;
}

}  // namespace

// Two conditions are told apart here: an eye on its target leaves both matrices as they were,
// while a field of view of 0 leaves only the projection and still sets the view. Looking straight
// along the up vector is no failure: the view is set with (0, 0, 1) as its up column instead.
TEST(ApplyCamera, DegenerateCamerasAndFallbacks) {
  constexpr float kHalfPi = 1.57079637f;
  struct Case {
    const char* name;
    D3DVECTOR eye, target;
    float roll, fieldOfView;
    bool viewSet, projectionSet;
    D3DVECTOR upColumn;  // expected (_12, _22, _32) when the view is set
  } cases[] = {
      {"eye equals target", {1, 2, 3}, {1, 2, 3}, 0, kHalfPi, false, false, {}},
      {"looking down the up vector", {0, 5, 0}, {0, 0, 0}, 0, kHalfPi, true, true, {0, 0, 1}},
      {"looking up the up vector", {0, -5, 0}, {0, 0, 0}, 0, kHalfPi, true, true, {0, 0, 1}},
      {"field of view 0", {0, 0, -2.5f}, {0, 0, 0}, 0, 0, true, false, {0, 1, 0}},
      {"roll pi/2", {0, 0, -2.5f}, {0, 0, 0}, kHalfPi, kHalfPi, true, true, {1, 0, 0}},
  };
  DeviceRig rig;
  auto d = rig.SetUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The device is shared by the cases, so both sentinels are planted afresh each time; otherwise
    // the matrices of the case before would pass for new ones.
    D3DMATRIX oldView = Sentinel(7), oldProjection = Sentinel(9);
    d->device->SetTransform(D3DTRANSFORMSTATE_VIEW, &oldView);
    d->device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &oldProjection);
    d->SetCameraEye(c.eye.x, c.eye.y, c.eye.z);
    d->SetCameraTarget(c.target.x, c.target.y, c.target.z);
    d->SetCameraRoll(c.roll);
    d->SetFieldOfView(c.fieldOfView);
    d->ApplyCamera();
    const DeviceState& s = d->device->State();
    EXPECT_EQ(!(s.view == oldView), c.viewSet);
    EXPECT_EQ(!(s.projection == oldProjection), c.projectionSet);
    // With the view refused, the matrix is still the sentinel, and its columns say nothing about
    // the camera.
    if (!c.viewSet) continue;
    EXPECT_NEAR(s.view._12, c.upColumn.x, 1e-6f);
    EXPECT_NEAR(s.view._22, c.upColumn.y, 1e-6f);
    EXPECT_NEAR(s.view._32, c.upColumn.z, 1e-6f);
    // The eye lands at the origin of view space.
    const D3DVECTOR& e = c.eye;
    // Row vector times the third column plus the translation, so it is the eye's depth that is
    // checked. For the eye (0, 0, -2.5) facing the origin: -2.5 * 1 + 2.5 = 0.
    EXPECT_NEAR(e.x * s.view._13 + e.y * s.view._23 + e.z * s.view._33 + s.view._43, 0.0f, 1e-5f);
  }
}

// The roll needs no CreateDevice, as it only changes the up vector. At 0.5 the z part is sin *
// cos, about 0.479 * 0.878 = 0.421, so a rolled up vector leaves the xy plane.
TEST(ApplyCamera, RollFormulaTiltsOutOfThePlane) {
  DeviceRig rig;
  RenderDevice d(rig.window, rig.catalogue);
  d.SetCameraRoll(1.57079637f);
  EXPECT_FLOAT_EQ(d.up.x, 1.0f);
  EXPECT_NEAR(d.up.y, 0.0f, 1e-7f);
  EXPECT_NE(d.up.y, 0.0f) << "cos(pi/2) in single precision is not exactly 0";
  d.SetCameraRoll(0.5f);
  EXPECT_FLOAT_EQ(d.up.z, std::sin(0.5f) * std::cos(0.5f));
}

TEST(RenderDeviceStates, BlendDepthAndStrip) {
  DeviceRig rig;
  auto d = rig.SetUp();
  const DeviceState& s = d->device->State();
  // Set-up already leaves D3DBLEND_ONE here; another value first proves that the switch writes the
  // factor itself.
  d->device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
  d->SetAdditiveBlend(true);
  EXPECT_EQ(s.render[D3DRENDERSTATE_DESTBLEND], D3DBLEND_ONE);
  EXPECT_EQ(s.render[D3DRENDERSTATE_ALPHABLENDENABLE], 1u);
  d->SetAdditiveBlend(false);
  EXPECT_EQ(s.render[D3DRENDERSTATE_ALPHABLENDENABLE], 0u);
  d->SetDepthTest(false);
  EXPECT_EQ(s.render[D3DRENDERSTATE_ZENABLE], 0u);

  D3DVERTEX strip[4] = {};
  d->device->BeginScene();
  // Seeded with a failure, so D3D_OK can only come from the draw storing its own result. The four
  // vertices are all zero: nothing visible is expected of them.
  d->lastResult = E_FAIL;
  d->DrawStrip(strip, 4);
  EXPECT_EQ(d->lastResult, D3D_OK);
  d->device->EndScene();
}

// The set-up camera through the whole chain: a 16 x 16 square 20 units ahead (beyond the near plane
// at 10), seen at 90 degrees, covers the middle 40 % of the frame both ways (stretched to 4:3).
TEST(ApplyCamera, DefaultCameraFramesTheSquareInTheMiddle) {
  DeviceRig rig;
  auto d = rig.SetUp();
  // Without culling the winding of the strip does not matter, and without a texture only the
  // vertex and light colours count.
  d->device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  d->device->SetTexture(0, nullptr);
  D3DVERTEX square[4] = {{-8, -8, 17.5f, 0, 0, -1, 0, 0},
                         {-8, 8, 17.5f, 0, 0, -1, 0, 0},
                         {8, -8, 17.5f, 0, 0, -1, 0, 0},
                         {8, 8, 17.5f, 0, 0, -1, 0, 0}};
  d->ClearFrame(false);
  d->device->BeginScene();
  d->DrawStrip(square, 4);
  d->device->EndScene();
  d->Present();
  const OffscreenPresenter& screen = rig.Screen();
  auto lit = [&](int x, int y) { return screen.Rgb()[(static_cast<size_t>(y) * 640 + x) * 3 + 1] > 128; };
  EXPECT_TRUE(lit(320, 240));
  // Half the square over its depth is 8 / 20 = 0.4, so the edges fall at 320 ± 128 (192 and 448)
  // and 240 ± 96 (144 and 336). The probes lie 6 to 12 pixels to either side of them.
  EXPECT_TRUE(lit(200, 240) && lit(440, 240) && lit(320, 150) && lit(320, 330));
  EXPECT_FALSE(lit(180, 240) || lit(460, 240) || lit(320, 135) || lit(320, 345));
}
