// A window and a hand-made machine (one display with two 16-bit modes), ready for a RenderDevice.
// Tests change the catalogue before they create the device.
#pragma once
#include <memory>

#include "render/render_device.h"
#include "tests/support/test_window.h"

struct DeviceRig {
  TestWindow screen;
  HWND window = screen.window;
  DisplayCatalogue catalogue;

  DeviceRig() {
    DisplayInfo display;
    display.description = "Primary display";
    display.name = "display1";
    display.modes = {{320, 240, 16}, {640, 480, 16}};
    catalogue.displays.push_back(display);
    catalogue.device.threads = 1;
  }

  // A device set up for the chosen (640 x 480) mode.
  std::unique_ptr<RenderDevice> SetUp(bool windowed = true) {
    auto device = std::make_unique<RenderDevice>(window, catalogue);
    device->windowed = windowed;
    device->CreateDevice(0, 0, 0);
    return device;
  }

  const OffscreenPresenter& Screen() { return screen.Screen(); }
};
