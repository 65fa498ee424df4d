// A thread-safe record of a player's notifications for tests: the player's thread appends, the
// test waits for the one it expects (never longer than ten seconds).
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/player_messages.h"

class NotificationLog {
 public:
  void Add(const xaudio::Notification& n) {
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(n);
    }
    changed_.notify_all();
  }

  // The first notification from index `from` on that matches; nullopt after `seconds`.
  std::optional<xaudio::Notification> WaitFor(std::function<bool(const xaudio::Notification&)> match,
                                              double seconds = 10.0, size_t from = 0) {
    std::unique_lock lock(mutex_);
    std::optional<xaudio::Notification> found;
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
      for (size_t i = from; i < seen_.size(); ++i)
        if (match(seen_[i])) return found = seen_[i], true;
      return false;
    });
    return found;
  }
  std::optional<xaudio::Notification> WaitFor(int code, int64_t value, double seconds = 10.0, size_t from = 0) {
    return WaitFor([=](const xaudio::Notification& n) { return n.code == code && n.value == value; }, seconds, from);
  }

  std::vector<xaudio::Notification> All() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<xaudio::Notification> seen_;
};
