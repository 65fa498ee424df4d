// What a window test looks at on an X server (a private Xvfb): windows by title, the screen's
// pixels, and a key pressed in a window. Xlib stays inside x_screen.cpp: its Window would clash
// with ours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class XScreen {
 public:
  // Connects to the display (":N"), waiting up to 5 s for it; Connected() is false if that fails.
  explicit XScreen(const std::string& display);
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // A mapped top-level window whose title starts with prefix; 0 if none (yet).
  unsigned long FindWindow(const std::string& prefix) const;
  // Where a window is on the screen, pixels.
  bool Placement(unsigned long window, int* x, int* y, int* width, int* height) const;
  // The screen's pixels in a rectangle, rows top first, as 0xRRGGBB.
  std::vector<uint32_t> Grab(int x, int y, int width, int height) const;
  // The window's icon (_NET_WM_ICON, its first picture) as 0xAARRGGBB, rows top first; empty if none.
  std::vector<uint32_t> Icon(unsigned long window, int* width, int* height) const;
  // Sends a press and release of Escape to the window, as the keyboard would.
  void PressEscape(unsigned long window) const;

 private:
  void* display_ = nullptr;  // Display*
};
