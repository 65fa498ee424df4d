// The process's windowing session: SDL's video (or none, headless), the main thread's message
// queue fed by SDL's events, window classes and windows, message boxes, the cursor.
// Created first on the main thread; everything of platform/win lives inside it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_icon.h"

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance = nullptr;
  HICON hIcon;  // the windows' icon; null: the desktop's default
  std::string lpszClassName;
};
constexpr UINT CS_VREDRAW = 0x1;
constexpr UINT CS_HREDRAW = 0x2;
using HCURSOR = void*;
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<intptr_t>(-3));  // parent of message-only windows

// A key message's lParam: the modifier keys held (either side), as these bits.
constexpr LPARAM kKeyShift = 0x0003;
constexpr LPARAM kKeyControl = 0x00C0;
constexpr LPARAM kKeyAlt = 0x0300;

struct DesktopOptions {
  bool headless = false;     // never open a display, even if there is one
  bool messageBoxes = true;  // show message boxes on the display (they always go to stderr too)
};

class Desktop {
 public:
  // Opens SDL's video unless headless; without a usable display the desktop is headless. Never waits.
  explicit Desktop(DesktopOptions options = {});
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  bool HasDisplay() const { return hasDisplay_; }
  // Why there is no display (SDL's words), empty when there is one.
  const std::string& NoDisplayReason() const { return noDisplayReason_; }
  MessageQueue& Queue() { return queue_; }

  // 0 if the class has no procedure or is already registered.
  int RegisterClass(const WNDCLASS& windowClass);
  // A window of a registered class; null for an unknown class. parent HWND_MESSAGE: message-only.
  HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x, int y,
                      int width, int height, HWND parent, void* menu, HINSTANCE instance, void* param);
  BOOL DestroyWindow(HWND window);

  // Writes "caption: text" to standard error and shows the box (ShowBox). Returns 1 (IDOK).
  int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
  // With a display and messageBoxes, shows an SDL message box and waits for it to be closed;
  // writes nothing to standard error (for callers that word that themselves).
  void ShowBox(const std::string& text, const std::string& caption, UINT type);
  // Null hides the mouse cursor over our windows.
  void SetCursor(HCURSOR cursor);
  int GetSystemMetrics(int index) const;

 private:
  void PumpEvents(bool wait, int timeoutMs);
  Window* FindSdlWindow(uint32_t id);

  DesktopOptions options_;
  bool hasDisplay_ = false;
  std::string noDisplayReason_;
  MessageQueue queue_;
  std::map<std::string, WNDCLASS> classes_;
  std::vector<std::unique_ptr<Window>> windows_;
};

// Default processing: WM_CLOSE (and SC_CLOSE) destroy the window; everything else returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
