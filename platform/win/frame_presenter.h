// Where a finished 16-bit frame goes: a window on the screen or an off-screen target.
// The DirectDraw layer's primary surface hands every presented frame to its window's presenter.
#pragma once
#include <cstdint>

struct FrameView {
  const uint8_t* pixels = nullptr;  // first row
  int width = 0, height = 0;        // pixels
  int pitch = 0;                    // bytes per row
  bool rgb565 = true;               // false: 5-5-5
};

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Shows the frame (scaled to the target's area). Called on the main thread between frames.
  virtual void PresentFrame(const FrameView& frame) = 0;
  // Whether a present waits for the display's vertical blank (full screen: as a flipping chain
  // does). Targets without a display ignore it.
  virtual void SetVsync(bool) {}
};
