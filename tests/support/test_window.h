// A headless desktop with one plain top-level window (its frames go to an off-screen presenter),
// for tests that need a window handle: the render device refuses to live without one.
#pragma once
#include "platform/win/desktop.h"
#include "platform/win/presenters.h"

struct TestWindow {
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }

  explicit TestWindow(int width = 640, int height = 480) {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.lpszClassName = "TestWindow";
    desktop.RegisterClass(windowClass);
    window =
        desktop.CreateWindowEx(0, "TestWindow", "test", 0, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
  }

  // What was presented last into the window.
  const OffscreenPresenter& Screen() const { return *static_cast<OffscreenPresenter*>(window->Presenter()); }

  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
  HWND window = nullptr;
};
