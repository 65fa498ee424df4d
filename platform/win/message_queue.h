// A thread's message queue with Win32 semantics: messages posted from any thread are taken in
// order on the owning (main) thread; a posted quit is delivered as WM_QUIT only once no other
// message is waiting. An event source (the desktop's SDL pump) turns input into messages.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/types/win_types.h"

struct MSG {
  HWND hwnd = nullptr;
  UINT message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

constexpr UINT PM_NOREMOVE = 0x0;
constexpr UINT PM_REMOVE = 0x1;

class MessageQueue {
 public:
  // Called before the queue is read: wait = false polls, wait = true may block up to timeoutMs.
  using EventSource = std::function<void(bool wait, int timeoutMs)>;
  void SetEventSource(EventSource source) { source_ = std::move(source); }

  // Any thread. Appends a message for window hwnd (which must outlive its messages).
  BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Any thread. WM_QUIT with this exit code follows the messages already posted.
  void PostQuitMessage(int exitCode);

  // Main thread. Copies the next message into *msg without waiting; PM_REMOVE also takes it.
  // Returns FALSE when there is none.
  BOOL PeekMessage(MSG* msg, UINT removeFlags);
  // Main thread. Waits for the next message and takes it; returns 0 for WM_QUIT, else nonzero.
  BOOL GetMessage(MSG* msg);

  size_t Pending();  // messages waiting, not counting a posted quit

 private:
  bool TakeLocked(MSG* msg, bool remove);

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<MSG> messages_;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  EventSource source_;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Calls the window procedure of msg->hwnd; returns its result (0 when the window is gone).
LRESULT DispatchMessage(const MSG* msg);
// Key messages need no translation on this platform; returns FALSE.
BOOL TranslateMessage(const MSG* msg);
// Posts to the queue of the thread that created hwnd. FALSE for a null window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
