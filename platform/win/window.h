// A window of ours: a window procedure that receives messages, a caption, a size, and when the
// desktop has a display an SDL window with a presenter for finished frames (off-screen otherwise).
// Hidden message-only windows (the soundtrack player's) have neither. Main thread only, except
// that any thread may post to a window's queue.
#pragma once
#include <memory>
#include <string>

#include "platform/win/frame_presenter.h"
#include "platform/win/message_queue.h"
#include "platform/types/win_types.h"

struct SDL_Window;
struct Icon;
class Desktop;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

class Window {
 public:
  // Made by Desktop::CreateWindowEx, which owns it and hands it the desktop's queue: an SDL window
  // when onScreen, else off-screen (a message-only window, or a desktop with no display).
  Window(Desktop& owner, MessageQueue& queue, std::string className, std::string title, DWORD style, int width,
         int height, WNDPROC proc, bool onScreen);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Calls the window procedure now (SendMessage); 0 once the window is destroyed.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
  MessageQueue& Queue() { return queue_; }
  Desktop& Owner() { return owner_; }

  void Show(int command);
  // The picture of the title bar and task bar, kept through full screen and back (WM_SETICON).
  void SetIcon(std::shared_ptr<const Icon> icon);
  bool Visible() const { return visible_; }
  // Resizes the client area to width x height (outer size given as Win32 does, frame metrics are 0).
  void SetSize(int width, int height);
  void GetWindowRect(RECT* rect) const;  // screen position and outer size
  // Keeps a window on the usable area of its display (the screen without panels): a client area
  // larger than that is scaled down keeping its shape, and a window sticking out is moved in.
  // Returns false when it already fitted (nothing changed) or there is no display.
  bool FitOnScreen();
  void GetClientRect(RECT* rect) const;  // (0, 0, width, height)
  const std::string& Title() const { return title_; }
  const std::string& ClassName() const { return className_; }

  // Full screen at the given render size (the picture is scaled to the display): the desktop's
  // own mode, or with SetModeSwitch a real switch to width x height. Opens on the display chosen by
  // SetFullScreenDisplay, else on the one the window is on.
  void EnterFullScreen(int width, int height);
  void LeaveFullScreen();
  bool FullScreen() const { return fullScreen_; }
  // Between full screen and window, keeping the render size (the viewer's Alt+Enter).
  void ToggleFullScreen();
  // display: SDL's display index (0 .. displays - 1), -1: the one the window is on.
  void SetFullScreenDisplay(int display) { fullScreenDisplay_ = display; }
  void SetModeSwitch(bool modeSwitch) { modeSwitch_ = modeSwitch; }
  // Whether presents wait for the vertical blank: unset or 1, always (a window is paced to the
  // display as full screen is); 0, never.
  void SetVsyncChoice(int vsync);  // -1 unset, 0 never, 1 always

  // Sends WM_DESTROY once and closes the SDL window. Further messages to it are ignored.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

  // Where frames presented into this window go; never null for a top-level window.
  FramePresenter* Presenter() { return presenter_.get(); }
  void SetPresenter(std::unique_ptr<FramePresenter> presenter) { presenter_ = std::move(presenter); }
  SDL_Window* Sdl() const { return sdl_; }
  uint32_t SdlId() const { return sdlId_; }
  // Called by the desktop when SDL reports a move or resize.
  void NoteMoved(int x, int y);
  void NoteResized(int width, int height);

  void* userData = nullptr;  // the owner's object (GWLP_USERDATA)

 private:
  void CreateSdlWindow();
  bool Vsync() const { return vsyncChoice_ != 0; }

  Desktop& owner_;  // never called from here: the desktop calls its windows, not the other way
  MessageQueue& queue_;
  std::string className_, title_;
  DWORD style_;
  WNDPROC proc_;
  int x_ = 0, y_ = 0, width_, height_;
  bool visible_ = false, fullScreen_ = false, destroyed_ = false;
  int fullScreenDisplay_ = -1;
  bool modeSwitch_ = false;
  int vsyncChoice_ = -1;
  SDL_Window* sdl_ = nullptr;
  uint32_t sdlId_ = 0;
  std::unique_ptr<FramePresenter> presenter_;
};

// The largest width x height of the same shape (pixels, rounded down) inside room; the size
// itself when it fits.
void FitInside(int width, int height, int roomWidth, int roomHeight, int* fitWidth, int* fitHeight);
