// A RenderDevice whose 3D object and 3D device are a TestDevice's, for tests of show code that
// takes the render device (vertex buffers, overlays, preload) without setting up a display.
// The test device keeps ownership: the render device's references are cleared before it goes.
#pragma once
#include <memory>

#include "platform/win/desktop.h"
#include "render/render_device.h"
#include "tests/support/test_device.h"

struct TestRenderDevice {
  explicit TestRenderDevice(int width = 64, int height = 48, DeviceSettings settings = {})
      : test(width, height, settings) {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "TestRenderDevice";
    desktop.RegisterClass(windowClass);
    window = desktop.CreateWindowEx(0, "TestRenderDevice", "test", 0, 0, 0, width, height, nullptr, nullptr, nullptr,
                                    nullptr);
    render = std::make_unique<RenderDevice>(window, test.catalogue);
    render->device = test.device;
    render->d3d = test.d3d;
  }
  ~TestRenderDevice() {
    render->device = nullptr;
    render->d3d = nullptr;
  }
  TestRenderDevice(const TestRenderDevice&) = delete;
  TestRenderDevice& operator=(const TestRenderDevice&) = delete;

  Desktop desktop{DesktopOptions{.headless = true}};
  TestDevice test;
  HWND window = nullptr;
  std::unique_ptr<RenderDevice> render;
};
