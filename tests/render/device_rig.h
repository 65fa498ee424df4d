// A headless desktop with one window and a hand-made machine (one display with two 16-bit modes),
// ready for a RenderDevice. Tests change the catalogue before they create the device.
#pragma once
#include <memory>

#include "platform/win/desktop.h"
#include "platform/win/presenters.h"
#include "render/render_device.h"

inline LRESULT RigWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

struct DeviceRig {
  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
  HWND window = nullptr;
  DisplayCatalogue catalogue;

  DeviceRig() {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = &RigWindowProc;
    windowClass.lpszClassName = "RenderTest";
    desktop.RegisterClass(windowClass);
    window = desktop.CreateWindowEx(0, "RenderTest", "render test", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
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

  const OffscreenPresenter& Screen() { return *static_cast<OffscreenPresenter*>(window->Presenter()); }
};
