// The two presentation targets: a window on the display (an SDL renderer with a streaming
// RGB565 texture, scaled to the window as its FrameScaling says) and an off-screen target
// that keeps the last frame (headless runs, screenshots, capture).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/frame_presenter.h"
#include "platform/win/present_pacer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class OffscreenPresenter final : public FramePresenter {
 public:
  // Keeps a copy of the frame's 16-bit pixels, or holds them where they are shared (at 3840 x
  // 2160 a copy costs the main thread 2 ms a frame). They are widened when first read (most
  // headless frames, a benchmark's, are never read: widening costs more than drawing them).
  void PresentFrame(const FrameView& frame) override;
  bool PresentSharedFrame(const FrameView& frame, const std::shared_ptr<const uint8_t>& pixels) override;
  // The last presented frame as it came; no pixels before the first.
  FrameView Frame() const { return frame_; }
  // The last frame's pixels, copied or shared (Frame() points into them; nobody changes them
  // while they are held): a capture holds them until converted instead of copying. Null before
  // the first frame.
  const std::shared_ptr<const uint8_t>& HeldPixels() const { return held_; }
  // The last presented frame, expanded to 8 bits per channel (R, G, B rows, no padding).
  const std::vector<uint8_t>& Rgb() const;
  int Width() const { return frame_.width; }
  int Height() const { return frame_.height; }
  uint64_t FramesPresented() const { return frames_; }

 private:
  FrameView frame_;                      // the last frame: its pixels are held_'s
  std::shared_ptr<const uint8_t> held_;  // the last frame's pixels
  // A copied frame's pixels, rows without padding; a new buffer when a capture still holds them.
  std::shared_ptr<std::vector<uint16_t>> copy_;
  // Rgb()'s picture, widened from frame_ when read after a present.
  mutable std::vector<uint8_t> rgb_;
  mutable bool rgbCurrent_ = true;
  mutable std::vector<uint8_t> expanded_;  // R, G, B of every 16-bit value in expanded565_'s format
  mutable bool expanded565_ = true;
  uint64_t frames_ = 0;
};

class SdlWindowPresenter final : public FramePresenter {
 public:
  // vsync: wait for the display's refresh in every present (by a timer at the display's rate
  // where the driver gives no vsync).
  SdlWindowPresenter(SDL_Window* window, bool vsync);
  ~SdlWindowPresenter() override;
  SdlWindowPresenter(const SdlWindowPresenter&) = delete;
  SdlWindowPresenter& operator=(const SdlWindowPresenter&) = delete;
  void PresentFrame(const FrameView& frame) override;
  void SetVsync(bool vsync) override;
  void SetScaling(FrameScaling scaling) override { scaling_ = scaling; }

 private:
  void CreateRenderer();

  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool texture565_ = true;
  bool vsync_;
  PresentPacer pacer_;
  FrameScaling scaling_ = FrameScaling::kFit;
};

// Expands one 16-bit pixel to 8 bits per channel, replicating the high bits into the low ones.
inline void Expand16(uint16_t p, bool rgb565, uint8_t* rgb) {
  unsigned r, g, b;
  if (rgb565) {
    r = (p >> 11) & 31;
    g = (p >> 5) & 63;
    b = p & 31;
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
  } else {
    r = (p >> 10) & 31;
    g = (p >> 5) & 31;
    b = p & 31;
    rgb[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
  }
  rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
  rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}
