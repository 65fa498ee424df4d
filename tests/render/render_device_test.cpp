// The render device's set-up over our DirectDraw layer: the surfaces, states and flags it leaves,
// what it presents, and every failure a test can provoke, as the user would read it.
#include "render/render_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/crt/message_text.h"
#include "tests/render/device_rig.h"

namespace {

// The entry function's report of a thrown text.
std::string AsReported(const MessageText& e) {
  // The format adds its own full stop, so a text that already ends in one is reported with two, as
  // the expected strings below show. Anything beyond 399 characters would be cut.
  char text[400];
  std::snprintf(text, sizeof text, "Error : %s.\n", e.what());
  return text;
}

// Runs the action and returns its failure as the user would read it, or a fixed text when nothing
// is thrown, so both outcomes compare as strings. Only MessageText is caught; another exception
// fails the test.
template <typename Action>
std::string FailureOf(Action action) {
  try {
    action();
  } catch (const MessageText& e) {
    return AsReported(e);
  }
  return "(no failure)";
}

DWORD RenderState(RenderDevice& d, D3DRENDERSTATETYPE state) {
  DWORD value = 0;
  d.device->GetRenderState(state, &value);
  return value;
}

}  // namespace

TEST(RenderDeviceSetUp, WindowedLeavesSurfacesStatesAndCamera) {
  DeviceRig rig;
  auto d = rig.SetUp();
  EXPECT_EQ(d->width, 640);
  EXPECT_EQ(d->height, 480);
  // Two bytes a pixel: 640 * 480 * 2 = 614400.
  EXPECT_EQ(d->frameSize, 640 * 480 * 2);
  EXPECT_EQ(d->backSurface->Format().dwRGBBitCount, 16u);
  EXPECT_EQ(d->greenMask, 0x07E0u);
  EXPECT_TRUE(d->hasZBuffer);
  EXPECT_EQ(d->device->ZBuffer(), d->zBuffer);
  EXPECT_EQ(d->device->CurrentViewport(), d->viewport);
  EXPECT_EQ(d->viewport->value.dwWidth, 640u);
  EXPECT_EQ(d->viewport->lights.size(), 1u);

  EXPECT_EQ(RenderState(*d, D3DRENDERSTATE_DITHERENABLE), 1u);
  EXPECT_EQ(RenderState(*d, D3DRENDERSTATE_SPECULARENABLE), 1u);
  EXPECT_EQ(RenderState(*d, D3DRENDERSTATE_DESTBLEND), D3DBLEND_ONE);
  EXPECT_EQ(RenderState(*d, D3DRENDERSTATE_CULLMODE), D3DCULL_CW);
  EXPECT_EQ(RenderState(*d, D3DRENDERSTATE_ALPHABLENDENABLE), 0u);
  const DeviceState& s = d->device->State();
  EXPECT_EQ(s.stage[0][D3DTSS_COLORARG2], D3DTA_DIFFUSE);
  EXPECT_EQ(s.stage[0][D3DTSS_MAGFILTER], D3DTFG_LINEAR);
  EXPECT_EQ(s.light[D3DLIGHTSTATE_AMBIENT], 0x00FFFFFFu);
  // The light state holds a material handle, not the material, so it has to be looked up; the null
  // check stops the test before the pointer is used.
  const D3DMATERIAL* white = d->device->MaterialOf(s.light[D3DLIGHTSTATE_MATERIAL]);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->diffuse.g, 1.0f);
  EXPECT_EQ(white->dwRampSize, 16u);

  // The set-up camera: eye (0, 0, -2.5) looking at the origin, 90 degrees, planes 10 and 500.
  EXPECT_FLOAT_EQ(s.view._43, 2.5f);
  EXPECT_FLOAT_EQ(s.view._22, 1.0f);
  EXPECT_FLOAT_EQ(s.projection._11, 1.0f);
  // Far / (far - near) = 500 / 490, about 1.0204, with -10.204 as the offset. A point at depth 10
  // gets 10.204 - 10.204 = 0, and one at 500 gets (510.2 - 10.2) / 500 = 1.
  EXPECT_FLOAT_EQ(s.projection._33, 500.0f / 490.0f);
  EXPECT_FLOAT_EQ(s.projection._43, -500.0f / 490.0f * 10.0f);
}

// The flags come from the catalogue's device settings, which therefore have to be replaced before
// SetUp creates the device. The classic device is left with vertex fog alone.
TEST(RenderDeviceSetUp, CapabilityFlagsFollowTheDevice) {
  struct Case {
    DeviceSettings settings;
    bool multitexture, tableFog, vertexFog, rangeFog;
  } cases[] = {
      {DeviceSettings{}, true, true, true, true},
      {DeviceSettings::Classic(), false, false, true, false},
  };
  for (const Case& c : cases) {
    DeviceRig rig;
    rig.catalogue.device = c.settings;
    auto d = rig.SetUp();
    EXPECT_EQ(d->canMultitexture, c.multitexture);
    EXPECT_EQ(d->hasTableFog, c.tableFog);
    EXPECT_EQ(d->hasVertexFog, c.vertexFog);
    EXPECT_EQ(d->hasRangeFog, c.rangeFog);
  }
}

TEST(RenderDeviceFrames, ClearTextAndPresentReachTheWindow) {
  for (bool windowed : {true, false}) {
    DeviceRig rig;
    auto d = rig.SetUp(windowed);
    EXPECT_EQ(rig.window->FullScreen(), !windowed);
    // Clear colours are 0x00RRGGBB, so this is red, while the RGB macro used for text keeps red in
    // the lowest byte.
    d->clearColor = 0x00FF0000;
    d->ClearFrame(false);
    EXPECT_EQ(d->lastResult, D3D_OK);
    // Green is set only to be ignored: if the depth-only clear touched the picture, the green byte
    // checked at (300, 300) would no longer be 0.
    d->clearColor = 0x0000FF00;
    d->ClearFrame(true);                                 // depth only: the red stays
    d->DrawText(10, 10, RGB(255, 255, 255), "%s", "I");  // a vertical bar in column 2 of the cell
    d->Present();
    EXPECT_EQ(d->lastDDResult, DD_OK);
    const OffscreenPresenter& screen = rig.Screen();
    ASSERT_EQ(screen.Width(), 640);
    ASSERT_EQ(screen.Height(), 480);
    auto pixel = [&](int x, int y) { return &screen.Rgb()[(static_cast<size_t>(y) * 640 + x) * 3]; };
    EXPECT_EQ(pixel(300, 300)[0], 255);
    EXPECT_EQ(pixel(300, 300)[1], 0);
    // The text starts at x = 10 and the bar is in column 2 of its cell, hence 12. The background
    // is pure red, so a full green byte can only come from the white text.
    EXPECT_EQ(pixel(12, 15)[1], 255) << "text pixel";
    EXPECT_EQ(pixel(11, 15)[1], 0) << "beside the text the clear colour stays";
  }
}

// A presented frame is handed to the off-screen presenter, not copied: what is drawn after it
// must not reach the frame shown, and the back buffer must still hold it for what comes next.
TEST(RenderDeviceFrames, PresentedFramesStayAsDrawn) {
  for (bool windowed : {true, false}) {
    DeviceRig rig;
    auto d = rig.SetUp(windowed);
    const OffscreenPresenter& screen = rig.Screen();
    // Reads the presenter's current picture at each call, so the same lambda serves before and
    // after every Present.
    auto green = [&](int x, int y) { return screen.Rgb()[(static_cast<size_t>(y) * 640 + x) * 3 + 1]; };
    d->clearColor = 0x0000FF00;
    d->ClearFrame(false);
    d->Present();
    EXPECT_EQ(green(300, 300), 255);
    d->clearColor = 0x000000FF;
    d->ClearFrame(true);  // depth only: the back buffer keeps the green frame
    d->DrawText(10, 10, RGB(255, 0, 0), "%s", "I");
    // Byte 0 of a pixel is red. The shown frame is pure green, so red text leaking into it would
    // turn this 0 into 255.
    EXPECT_EQ(screen.Rgb()[(15 * 640 + 12) * 3], 0) << "drawn after the present: not on the screen";
    d->Present();
    // Presenting must not use up the back buffer: a second call without drawing shows the same
    // picture and still counts as a frame, the third of this round.
    d->Present();  // again, nothing drawn between
    EXPECT_EQ(screen.FramesPresented(), 3u);
    EXPECT_EQ(green(300, 300), 255) << "the frame before, kept under the text";
    EXPECT_EQ(screen.Rgb()[(15 * 640 + 12) * 3], 255) << "the text";

    DDSURFACEDESC2 desc{};
    ASSERT_EQ(d->backSurface->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    uint16_t pixel = 0;
    // Rows are lPitch bytes apart, which need not be the width times two; each pixel takes two
    // bytes. Pure green in the 5-6-5 layout is 0x07E0.
    std::memcpy(&pixel, static_cast<uint8_t*>(desc.lpSurface) + 300 * desc.lPitch + 300 * 2, 2);
    EXPECT_EQ(pixel, 0x07E0) << "the back buffer still holds the frame";
    d->backSurface->Unlock(nullptr);

    d->ClearFrame(false);  // the whole frame: blue
    d->Present();
    EXPECT_EQ(green(300, 300), 0);
    EXPECT_EQ(screen.Rgb()[(300 * 640 + 300) * 3 + 2], 255);
    EXPECT_EQ(screen.Rgb()[(15 * 640 + 12) * 3], 0) << "cleared with the rest";

    // The cast holds only because the rig's window presents off screen; with another presenter it
    // would be invalid.
    auto* presenter = static_cast<OffscreenPresenter*>(rig.window->Presenter());
    std::shared_ptr<const uint8_t> taken = presenter->HeldPixels();  // as a capture takes each frame
    FrameView frame = presenter->Frame();
    ASSERT_TRUE(taken);
    ASSERT_EQ(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height), 640u * 480u);
    uint16_t taken565;
    std::memcpy(&taken565, taken.get() + 300 * frame.pitch + 300 * 2, 2);
    // The held pixels are the 16-bit frame itself, not the 24-bit picture Rgb() gives, so blue
    // reads as the low five bits, 0x001F.
    EXPECT_EQ(taken565, 0x001F);
  }
}

// The two modes recover differently. In a window one Present restores both surfaces and still
// shows its frame; in full screen the call that meets the loss reports DDERR_SURFACELOST, and it
// takes another Present to succeed.
TEST(RenderDeviceFrames, PresentRestoresLostSurfaces) {
  DeviceRig rig;
  auto d = rig.SetUp();
  d->backSurface->MarkLost();
  d->frontSurface->MarkLost();
  d->Present();
  EXPECT_EQ(d->lastDDResult, DD_OK);
  EXPECT_EQ(rig.Screen().FramesPresented(), 1u);

  DeviceRig fullScreenRig;
  auto full = fullScreenRig.SetUp(false);
  full->frontSurface->MarkLost();
  full->Present();  // refused, and the front surface restored for the next one
  EXPECT_EQ(full->lastDDResult, DDERR_SURFACELOST);
  full->Present();
  EXPECT_EQ(full->lastDDResult, DD_OK);
}

// Each case spoils one condition of an otherwise working rig. The constructor already refuses a
// null window, too old a DirectX and a machine without displays; the desktop depth and the display
// mode matter only once CreateDevice runs.
TEST(RenderDeviceFailures, ReportedAsTheUserReadsThem) {
  DeviceRig rig;
  EXPECT_EQ(FailureOf([&] { RenderDevice d(nullptr, rig.catalogue); }),
            "Error : DDraw : Invalid Window handle (0x0).\n");
  EXPECT_EQ(FailureOf([&] { RenderDevice d(rig.window, rig.catalogue, [] {
                              return DirectXVersion{0x500, 1};
                            }); }),
            "Error : Found DirectX 5, DirectX 6 or higher required..\n");
  DisplayCatalogue empty;
  EXPECT_EQ(FailureOf([&] { RenderDevice d(rig.window, empty); }),
            "Error : Could not find any suitable D3D driver..\n");

  DeviceRig deepDesktop;
  // A 32-bit desktop matters only in a window, which has to live with the desktop's depth. The
  // same rig is used again below: the first SetUp threw, so its device is already destroyed when
  // the second starts.
  deepDesktop.catalogue.displays[0].desktopFormat = {32, DDPF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
  EXPECT_EQ(FailureOf([&] { deepDesktop.SetUp(); }),
            "Error : Please set your desktop Color depth to 16 bits per pixel..\n");
  EXPECT_EQ(FailureOf([&] { deepDesktop.SetUp(false); }), "(no failure)") << "full screen sets its own depth";

  DeviceRig badMode;
  EXPECT_EQ(FailureOf([&] {
              RenderDevice d(badMode.window, badMode.catalogue);
              // Must be set before CreateDevice: the display mode is changed only for full screen,
              // and 1234 x 567 is not among the rig's modes.
              d.windowed = false;
              d.CreateDevice(1234, 567, 16);
            }),
            "Error : DirectDraw Init Failed -> SetDisplayMode\nDescription : DirectDraw does not support the requested "
            "mode. .\n");

  DeviceRig no3D;
  // The display stays listed as a driver without devices, so the message is not the one for a
  // machine with no driver.
  no3D.catalogue.displays[0].has3DDevice = false;
  EXPECT_EQ(FailureOf([&] {
              RenderDevice d(no3D.window, no3D.catalogue);
              d.CreateDevice(640, 480, 16);
            }),
            "Error : Can't create Query Direct3D.\n[D3D : Unknown Error.].\n");
}

TEST(RenderDeviceSetUp, SecondDriverSetsUpOnItsOwnDisplay) {
  DeviceRig rig;
  DisplayInfo second;
  second.identifier.data1 = 7;
  second.description = "Second display";
  second.modes = {{1024, 768, 16}};
  rig.catalogue.displays.push_back(second);
  RenderDevice d(rig.window, rig.catalogue);
  ASSERT_EQ(d.drivers.Count(), 2);
  // Driver, device and mode are chosen from the top down, each from the one before, and all before
  // CreateDevice. Its three zeros mean the chosen mode, which is why the width becomes 1024.
  d.chosenDriver = d.drivers.Driver(1);
  d.chosenDevice = d.chosenDriver->Device(0);
  d.chosenMode = d.chosenDevice->Mode(0);
  d.windowed = false;
  d.CreateDevice(0, 0, 0);
  // Compares addresses: the device refers to the entry in the caller's catalogue, so the catalogue
  // must outlive it, and its display list must not grow once the device is made.
  EXPECT_EQ(&d.ddraw4->display, &rig.catalogue.displays[1]);
  EXPECT_EQ(d.width, 1024);
}
