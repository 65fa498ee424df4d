/*
 * Delivers finished 16-bit frames to memory or to an SDL window. The off-screen presenter funnels
 * both ways of presenting into PresentSharedFrame, which only records the frame; Rgb widens it on
 * demand. The window presenter uploads each frame to a streaming texture, places it with
 * PlaceFrame, waits in the pacer if vsync is on, and then presents.
 */
#include "platform/win/presenters.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

void OffscreenPresenter::PresentFrame(const FrameView& frame) {
  // Dropped first because held_ may share ownership of copy_; otherwise the count below would stay
  // above 1 and each frame would allocate a new buffer.
  held_.reset();
  if (!copy_ || copy_.use_count() > 1) copy_ = std::make_shared<std::vector<uint16_t>>();
  size_t row = static_cast<size_t>(frame.width) * 2;
  copy_->resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  // Copied row by row, since the source pitch may exceed the width or, being signed, run upwards.
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(copy_->data() + static_cast<size_t>(frame.width) * static_cast<size_t>(y),
                frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch, row);
  const auto* pixels = reinterpret_cast<const uint8_t*>(copy_->data());
  // This pointer addresses the bytes but shares ownership of the whole vector, so a holder keeps
  // the buffer alive.
  PresentSharedFrame(FrameView{pixels, frame.width, frame.height, static_cast<int>(row), frame.rgb565},
                     std::shared_ptr<const uint8_t>(copy_, pixels));
}

// frame.pixels must point into memory that pixels keeps alive, as nothing is copied here. Clearing
// rgbCurrent_ makes the next Rgb call widen the new frame.
bool OffscreenPresenter::PresentSharedFrame(const FrameView& frame, const std::shared_ptr<const uint8_t>& pixels) {
  held_ = pixels;
  frame_ = frame;
  rgbCurrent_ = false;
  ++frames_;
  return true;
}

// Caches its result until the next present. The reference is to that cache, so a later call after
// a present overwrites what it shows.
const std::vector<uint8_t>& OffscreenPresenter::Rgb() const {
  if (rgbCurrent_) return rgb_;
  rgbCurrent_ = true;
  rgb_.resize(static_cast<size_t>(frame_.width) * static_cast<size_t>(frame_.height) * 3);
  // Every 16-bit value widened once per format; a frame is then one look-up per pixel.
  if (expanded_.empty() || expanded565_ != frame_.rgb565) {
    expanded_.resize(65536 * 3);
    for (unsigned p = 0; p < 65536; ++p) Expand16(static_cast<uint16_t>(p), frame_.rgb565, &expanded_[p * 3]);
    expanded565_ = frame_.rgb565;
  }
  const uint8_t* table = expanded_.data();
  uint8_t* out = rgb_.data();
  for (int y = 0; y < frame_.height; ++y) {
    const uint8_t* row = frame_.pixels + static_cast<ptrdiff_t>(y) * frame_.pitch;
    for (int x = 0; x < frame_.width; ++x) {
      uint16_t p;
      std::memcpy(&p, row + x * 2, 2);
      // Entry p starts at byte p * 3; for 5-6-5, 0x8410 holds 132, 130, 132.
      std::memcpy(out, table + p * 3, 3);
      out += 3;
    }
  }
  return rgb_;
}

// A 640 x 480 frame on 1920 x 1080: fit gives 1440 x 1080 at (240, 0), integer gives 1280 x 960 at
// (320, 60). A frame larger than the target stays at 1x in integer mode, so its offsets turn
// negative and its edges are cut evenly.
FrameRect PlaceFrame(int width, int height, int targetWidth, int targetHeight, FrameScaling scaling) {
  FrameRect r{0, 0, targetWidth, targetHeight};
  if (scaling == FrameScaling::kStretch || width <= 0 || height <= 0) return r;
  if (scaling == FrameScaling::kInteger) {
    int times = std::max(1, std::min(targetWidth / width, targetHeight / height));
    r.width = width * times;
    r.height = height * times;
  } else if (static_cast<int64_t>(targetWidth) * height > static_cast<int64_t>(targetHeight) * width) {
    r.width = static_cast<int>(static_cast<int64_t>(targetHeight) * width / height);
  } else {
    r.height = static_cast<int>(static_cast<int64_t>(targetWidth) * height / width);
  }
  r.x = (targetWidth - r.width) / 2;
  r.y = (targetHeight - r.height) / 2;
  return r;
}

SdlWindowPresenter::SdlWindowPresenter(SDL_Window* window, bool vsync) : window_(window), vsync_(vsync) {
  // Made now, while the window is still hidden: an OpenGL renderer may recreate the window, which
  // would undo its size and place if that came after they were set.
  CreateRenderer();
}

void SdlWindowPresenter::CreateRenderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
  // The software renderer is the fallback when SDL's first choice fails.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

SdlWindowPresenter::~SdlWindowPresenter() {
  // The texture goes first, because destroying a renderer also frees its textures.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlWindowPresenter::SetVsync(bool vsync) {
  vsync_ = vsync;
  if (renderer_) SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
}

void SdlWindowPresenter::PresentFrame(const FrameView& frame) {
  // Tries again if the constructor got no renderer; without one the frame is dropped.
  if (renderer_ == nullptr) CreateRenderer();
  if (renderer_ == nullptr) return;
  if (texture_ == nullptr || textureWidth_ != frame.width || textureHeight_ != frame.height ||
      texture565_ != frame.rgb565) {
    if (texture_) SDL_DestroyTexture(texture_);
    // Whole multiples stay sharp; other scales are smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, scaling_ == FrameScaling::kInteger ? "nearest" : "linear");
    texture_ = SDL_CreateTexture(renderer_, frame.rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555,
                                 SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
    texture565_ = frame.rgb565;
    // A null texture_ makes the next frame try again.
    if (texture_ == nullptr) return;
  }
  SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  FrameRect place = PlaceFrame(frame.width, frame.height, outW, outH, scaling_);
  SDL_Rect dst{place.x, place.y, place.width, place.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing the whole target paints the black bars around dst.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  if (vsync_) {
    // Held to the display's rate where the driver's vsync does not wait.
    SDL_DisplayMode mode;
    // If the mode can't be read, 0 makes the pacer use 60 Hz.
    pacer_.Wait(SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0);
  }
  SDL_RenderPresent(renderer_);
}
