/*
 * Holds posted messages under one mutex and hands them out in order. Posting appends and wakes a
 * waiting GetMessage; reading first runs the event source, then takes from the queue through
 * TakeLocked. DispatchMessage passes a taken message to its window.
 */
#include "platform/win/message_queue.h"

#include <chrono>

#include "platform/win/window.h"

BOOL MessageQueue::PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(MSG{hwnd, message, wParam, lParam});
  }
  posted_.notify_one();
  return TRUE;
}

void MessageQueue::PostQuitMessage(int exitCode) {
  {
    std::lock_guard lock(mutex_);
    quitPosted_ = true;
    quitCode_ = exitCode;
  }
  posted_.notify_one();
}

// Call with mutex_ held. Quit is a flag, not a queue entry, so it waits until messages_ is empty,
// and a second quit posted before delivery just replaces the exit code.
bool MessageQueue::TakeLocked(MSG* msg, bool remove) {
  if (!messages_.empty()) {
    *msg = messages_.front();
    if (remove) messages_.pop_front();
    return true;
  }
  if (quitPosted_) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0};
    if (remove) quitPosted_ = false;
    return true;
  }
  return false;
}

BOOL MessageQueue::PeekMessage(MSG* msg, UINT removeFlags) {
  // Run before locking: a source that posts messages takes mutex_ itself and would deadlock.
  if (source_) source_(false, 0);
  std::lock_guard lock(mutex_);
  return TakeLocked(msg, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL MessageQueue::GetMessage(MSG* msg) {
  for (;;) {
    if (source_) source_(false, 0);
    {
      std::unique_lock lock(mutex_);
      if (TakeLocked(msg, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
      if (!source_) {
        // With no source only a post can bring work, so no timeout is needed.
        posted_.wait(lock, [&] { return !messages_.empty() || quitPosted_; });
        continue;
      }
      // Input arrives through the event source: wake up often enough to pump it.
      posted_.wait_for(lock, std::chrono::milliseconds(10), [&] { return !messages_.empty() || quitPosted_; });
    }
  }
}

size_t MessageQueue::Pending() {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return msg->hwnd->Send(msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == nullptr) return FALSE;
  return hwnd->Queue().PostMessage(hwnd, message, wParam, lParam);
}
