/*
 * Ties a window procedure to an optional SDL window and to a presenter that takes finished frames.
 * The constructor settles on an SDL or an off-screen presenter; from then on x_, y_, width_ and
 * height_ are the window's own record, kept even when sdl_ is null. Full screen borrows that
 * record: entering overwrites the size, leaving gives it back to SDL and fits the window to its
 * display. Destroy ends the window early and the destructor covers whatever is left.
 */
#include "platform/win/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/win/presenters.h"
#include "platform/win/window_icon.h"

Window::Window(Desktop& owner, MessageQueue& queue, std::string className, std::string title, DWORD style, int width,
               int height, WNDPROC proc, bool onScreen)
    : owner_(owner),
      queue_(queue),
      className_(std::move(className)),
      title_(std::move(title)),
      style_(style),
      proc_(proc),
      width_(width),
      height_(height) {
  if (onScreen) CreateSdlWindow();
  // Covers both an off-screen request and an SDL window that could not be created, since
  // CreateSdlWindow then returns without setting a presenter.
  if (presenter_ == nullptr) presenter_ = std::make_unique<OffscreenPresenter>();
}

Window::~Window() {
  // The presenter was built on sdl_, so it goes first. After Destroy both are already null and
  // nothing happens here.
  presenter_.reset();
  if (sdl_) SDL_DestroyWindow(sdl_);
}

void Window::CreateSdlWindow() {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (style_ & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  sdl_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
  if (sdl_ == nullptr) return;
  sdlId_ = SDL_GetWindowID(sdl_);
  SDL_GetWindowPosition(sdl_, &x_, &y_);
  presenter_ = std::make_unique<SdlWindowPresenter>(sdl_, Vsync());
}

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  if (destroyed_ || proc_ == nullptr) return 0;
  return proc_(this, message, wParam, lParam);
}

void Window::SetIcon(std::shared_ptr<const Icon> icon) {
  if (sdl_ == nullptr || icon == nullptr) return;
  // The surface borrows the icon's pixels instead of copying them, with rows of width * 4 bytes.
  // The cast is needed because SDL takes a non-const pointer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->rgba.data()), icon->width,
                                                            icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(sdl_, surface);  // SDL copies the pixels
  SDL_FreeSurface(surface);
}

void Window::Show(int command) {
  visible_ = command != SW_HIDE;
  if (sdl_ == nullptr) return;
  if (visible_) {
    SDL_ShowWindow(sdl_);
    SDL_RaiseWindow(sdl_);
  } else {
    SDL_HideWindow(sdl_);
  }
}

void Window::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  // In full screen only the record changes; LeaveFullScreen applies it to the SDL window later.
  if (sdl_ && !fullScreen_) SDL_SetWindowSize(sdl_, width, height);
}

void Window::GetWindowRect(RECT* rect) const { *rect = RECT{x_, y_, x_ + width_, y_ + height_}; }

// Cross-multiplies in 64 bits to find the tighter side. For 1920 x 1080 in a room of 1920 x 1010,
// 1920 * 1010 is less than 1080 * 1920, so height becomes 1010 and width 1920 * 1010 / 1080 =
// 1795.
void FitInside(int width, int height, int roomWidth, int roomHeight, int* fitWidth, int* fitHeight) {
  *fitWidth = width;
  *fitHeight = height;
  // An empty size or room leaves the size as it is, which also keeps the divisions below away from
  // zero.
  if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0) return;
  if (width <= roomWidth && height <= roomHeight) return;
  // The tighter side decides: compare the two ratios without rounding.
  if (static_cast<int64_t>(width) * roomHeight >= static_cast<int64_t>(height) * roomWidth) {
    *fitWidth = roomWidth;
    *fitHeight = static_cast<int>(static_cast<int64_t>(height) * roomWidth / width);
  } else {
    *fitHeight = roomHeight;
    *fitWidth = static_cast<int>(static_cast<int64_t>(width) * roomHeight / height);
  }
}

bool Window::FitOnScreen() {
  if (sdl_ == nullptr || fullScreen_) return false;
  SDL_Rect usable;
  // SDL reports a failed display lookup as a negative index; max turns that into display 0.
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl_)), &usable) != 0) return false;
  int top = 0, left = 0, bottom = 0, right = 0;  // the window manager's frame, when it tells
  SDL_GetWindowBordersSize(sdl_, &top, &left, &bottom, &right);
  // A window manager tells its frame a moment after the window shows: where the frame may decide
  // the fit, wait for it a little (its events stay queued for the desktop).
  constexpr int kFrameAllowance = 64;  // pixels: more than any title bar and border
  // A top border of 0 is read as a frame not yet told. The wait is at most 10 * 20 = 200 ms, and
  // is skipped when the window fits even with the allowance.
  if (visible_ && top == 0 && (width_ + kFrameAllowance > usable.w || height_ + kFrameAllowance > usable.h))
    for (int tries = 0; tries < 10 && top == 0; ++tries) {
      SDL_Delay(20);
      SDL_PumpEvents();
      SDL_GetWindowBordersSize(sdl_, &top, &left, &bottom, &right);
    }
  int width = 0, height = 0;
  FitInside(width_, height_, usable.w - left - right, usable.h - top - bottom, &width, &height);
  bool changed = width != width_ || height != height_;
  if (changed) SetSize(width, height);
  int x = 0, y = 0;
  SDL_GetWindowPosition(sdl_, &x, &y);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. A window too large for the room ends up at its left and top edge.
  int inX = std::clamp(x, usable.x + left, std::max(usable.x + left, usable.x + usable.w - right - width));
  int inY = std::clamp(y, usable.y + top, std::max(usable.y + top, usable.y + usable.h - bottom - height));
  if (inX != x || inY != y) {
    SDL_SetWindowPosition(sdl_, inX, inY);
    // Records the new position at once, so GetWindowRect is right before SDL's move event is
    // handled.
    NoteMoved(inX, inY);
    changed = true;
  }
  return changed;
}

void Window::GetClientRect(RECT* rect) const { *rect = RECT{0, 0, width_, height_}; }

void Window::EnterFullScreen(int width, int height) {
  width_ = width;
  height_ = height;
  fullScreen_ = true;
  if (sdl_ == nullptr) return;
  // SDL goes full screen on the display the window is on, so the window has to move there first.
  // The range test skips -1 and a display that is no longer connected.
  if (fullScreenDisplay_ >= 0 && fullScreenDisplay_ < SDL_GetNumVideoDisplays() &&
      SDL_GetWindowDisplayIndex(sdl_) != fullScreenDisplay_) {
    int at = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(fullScreenDisplay_));
    SDL_SetWindowPosition(sdl_, at, at);
  }
  Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Zero format and refresh rate leave those to SDL. If no mode is found or it can't be set, the
  // flags stay at the desktop's own mode.
  if (modeSwitch_) {
    SDL_DisplayMode wanted{0, width, height, 0, nullptr}, closest;
    int display = SDL_GetWindowDisplayIndex(sdl_);
    if (display >= 0 && SDL_GetClosestDisplayMode(display, &wanted, &closest) &&
        SDL_SetWindowDisplayMode(sdl_, &closest) == 0)
      flags = SDL_WINDOW_FULLSCREEN;
  }
  SDL_SetWindowFullscreen(sdl_, flags);
  if (presenter_) presenter_->SetVsync(Vsync());
  SDL_ShowWindow(sdl_);
  visible_ = true;
}

void Window::LeaveFullScreen() {
  // Cleared first: FitOnScreen returns early and SetSize leaves the SDL window alone while this is
  // set.
  fullScreen_ = false;
  if (sdl_) {
    SDL_SetWindowFullscreen(sdl_, 0);
    SDL_SetWindowSize(sdl_, width_, height_);
    FitOnScreen();
  }
  if (presenter_) presenter_->SetVsync(Vsync());
}

void Window::SetVsyncChoice(int vsync) {
  vsyncChoice_ = vsync;
  if (presenter_) presenter_->SetVsync(Vsync());
}

void Window::ToggleFullScreen() {
  if (fullScreen_) {
    LeaveFullScreen();
    Show(SW_SHOWNORMAL);
  } else {
    EnterFullScreen(width_, height_);
  }
}

void Window::Destroy() {
  if (destroyed_) return;
  // Sent before destroyed_ is set, because Send drops messages from then on; the procedure still
  // finds the SDL window and presenter in place.
  Send(WM_DESTROY, 0, 0);
  destroyed_ = true;
  visible_ = false;
  presenter_.reset();
  if (sdl_) {
    SDL_DestroyWindow(sdl_);
    sdl_ = nullptr;
  }
}

void Window::NoteMoved(int x, int y) {
  x_ = x;
  y_ = y;
}

void Window::NoteResized(int width, int height) {
  if (fullScreen_) return;  // the render size stays the mode's size
  width_ = width;
  height_ = height;
}
