// A RenderDevice whose 3D object and 3D device are a TestDevice's, for tests of show code that
// takes the render device (vertex buffers, overlays, blank textures) without setting up a display.
// The test device keeps ownership: the render device's references are cleared before it goes.
#pragma once
#include <memory>

#include "render/render_device.h"
#include "tests/support/test_device.h"
#include "tests/support/test_window.h"

struct TestRenderDevice {
  explicit TestRenderDevice(int width = 64, int height = 48, DeviceSettings settings = {})
      : test(width, height, settings), render(std::make_unique<RenderDevice>(screen.window, test.catalogue)) {
    render->device = test.device;
    render->d3d = test.d3d;
    render->ddraw4 = test.ddraw;
    render->redMask = 0xF800;  // the test target's 5-6-5
  }
  ~TestRenderDevice() {
    render->device = nullptr;
    render->d3d = nullptr;
    render->ddraw4 = nullptr;
  }
  TestRenderDevice(const TestRenderDevice&) = delete;
  TestRenderDevice& operator=(const TestRenderDevice&) = delete;

  TestWindow screen;
  TestDevice test;
  std::unique_ptr<RenderDevice> render;
};
