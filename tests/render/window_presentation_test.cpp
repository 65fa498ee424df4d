// The render device on a real X display (a private Xvfb): the machine SDL reports becomes the
// catalogue, and a presented frame is what the X screen shows in the window.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/d3d/display_catalogue.h"
#include "tests/render/device_rig.h"
#include "tests/support/system_leaks.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

namespace {

LRESULT PlainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Left half red, right half blue, 16-bit 5-6-5.
void PaintHalves(IDirectDrawSurface4& surface) {
  DDSURFACEDESC2 desc;
  ASSERT_EQ(surface.Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch);
    for (DWORD x = 0; x < desc.dwWidth; ++x) row[x] = x < desc.dwWidth / 2 ? 0xF800 : 0x001F;
  }
  surface.Unlock(nullptr);
}

}  // namespace

TEST(WindowPresentation, PresentedFrameIsOnTheXScreen) {
  SystemLibraryAllocations systemLibraries;
  Xvfb server;  // points DISPLAY and SDL at itself
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not available";
  XScreen x(server.Display());
  ASSERT_TRUE(x.Connected());
  Desktop desktop{DesktopOptions{.headless = false, .messageBoxes = false}};
  ASSERT_TRUE(desktop.HasDisplay()) << desktop.NoDisplayReason();

  DisplayCatalogue machine = BuildDisplayCatalogue(desktop, DeviceSettings{});
  ASSERT_EQ(machine.displays.size(), 1u);
  EXPECT_EQ(machine.displays[0].identifier, GUID{});
  bool hasScreenSize = false, hasClassic = false;
  for (const DisplayMode& m : machine.displays[0].modes) {
    EXPECT_EQ(m.bits, 16);
    hasScreenSize |= m.width == 1024 && m.height == 768;
    hasClassic |= m.width == 1600 && m.height == 1200;
  }
  EXPECT_TRUE(hasScreenSize && hasClassic);

  WNDCLASS windowClass;
  windowClass.lpfnWndProc = &PlainProcedure;
  windowClass.lpszClassName = "PresentTest";
  desktop.RegisterClass(windowClass);
  HWND window = desktop.CreateWindowEx(0, "PresentTest", "Presentation test", 0, 0, 0, 320, 240, nullptr, nullptr,
                                       nullptr, nullptr);
  window->Show(SW_SHOWNORMAL);
  RenderDevice device(window, machine);
  device.CreateDevice(320, 240, 16);
  PaintHalves(*device.backSurface);
  device.DrawText(8, 8, RGB(255, 255, 255), "presented");

  unsigned long xWindow = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint32_t> shown;
  for (int frame = 0; frame < 200; ++frame) {  // until the window is mapped and shows the frame
    MSG msg;
    while (desktop.Queue().PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);
    device.Present();
    xWindow = x.FindWindow("Presentation test");  // SDL may replace its first X window for the renderer
    if (xWindow && x.Placement(xWindow, &left, &top, &width, &height)) {
      shown = x.Grab(left, top, width, height);
      if (!shown.empty() && shown[static_cast<size_t>(height / 2) * width + width / 4] == 0xFF0000) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(xWindow, 0u) << "the window never appeared";
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 240);
  auto at = [&](int px, int py) { return shown[static_cast<size_t>(py) * width + px]; };
  EXPECT_EQ(at(80, 120), 0xFF0000u);
  EXPECT_EQ(at(240, 120), 0x0000FFu);
  // The display's own 16-to-24-bit conversion may round a channel by one.
  auto whitish = [](uint32_t p) { return (p >> 16 & 0xFF) >= 0xF0 && (p >> 8 & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0; };
  int textPixels = 0;
  for (int py = 8; py < 22; ++py)
    for (int px = 8; px < 8 + 9 * 6; ++px) textPixels += whitish(at(px, py));
  EXPECT_GT(textPixels, 40) << "the text drawn on the back buffer";
}
