// Where a finished 16-bit frame goes: a window on the screen or an off-screen target.
// The DirectDraw layer's primary surface hands every presented frame to its window's presenter.
#pragma once
#include <cstdint>
#include <memory>

struct FrameView {
  const uint8_t* pixels = nullptr;  // first row
  int width = 0, height = 0;        // pixels
  int pitch = 0;                    // bytes per row
  bool rgb565 = true;               // false: 5-5-5
};

// How a frame fills a larger target: fit keeps its aspect with black bars, integer also keeps
// whole multiples of its pixels (centred, at least 1x), stretch fills the target.
enum class FrameScaling { kFit, kInteger, kStretch };

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Shows the frame (scaled to the target's area). Called on the main thread between frames.
  virtual void PresentFrame(const FrameView& frame) = 0;
  // As PresentFrame, for a frame whose pixels nobody changes while pixels is held: a presenter
  // that keeps its last frame may hold them instead of copying them (then it returns true).
  virtual bool PresentSharedFrame(const FrameView& frame, const std::shared_ptr<const uint8_t>& pixels) {
    (void)pixels;
    PresentFrame(frame);
    return false;
  }
  // Whether a present waits for the display's vertical blank (full screen: as a flipping chain
  // does). Targets without a display ignore it.
  virtual void SetVsync(bool) {}
  virtual void SetScaling(FrameScaling) {}
};

struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;  // pixels of the target
};
// Where a width x height frame goes on a targetWidth x targetHeight target.
FrameRect PlaceFrame(int width, int height, int targetWidth, int targetHeight, FrameScaling scaling);
