/*
 * Write queues images and the threads started by the constructor take them in Work, each
 * compressing one file at a time with the mutex released. The mutex guards the queue, the counts
 * and the first error, and one condition variable wakes both callers and workers when these
 * change. After an error the workers start no more files, and Finish or Abandon clears what is
 * still queued.
 */
#include "shell/png_writers.h"

#include <algorithm>
#include <chrono>

#include "platform/png/png_file.h"

PngWriters::PngWriters(unsigned threads, const volatile std::sig_atomic_t* stop)
    : stop_(stop), limit_(threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency())) {
  for (size_t i = 0; i < limit_; ++i) threads_.emplace_back([this] { Work(); });
}

PngWriters::~PngWriters() {
  Abandon();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool PngWriters::Write(std::string path, std::vector<uint8_t> rgb, int width, int height) {
  std::unique_lock lock(mutex_);
  // When no pixels are held, an image larger than kMostBytes is still let in; otherwise its Write
  // would wait for room that never comes.
  auto room = [&] { return queue_.size() < limit_ && (bytes_ == 0 || bytes_ + rgb.size() <= kMostBytes); };
  // (A signal wakes no waiter: the flag is looked at every few milliseconds.)
  while (!room() && error_.empty() && !(stop_ && *stop_)) changed_.wait_for(lock, std::chrono::milliseconds(10));
  if (!error_.empty() || (stop_ && *stop_)) return false;
  bytes_ += rgb.size();
  queue_.push_back({std::move(path), std::move(rgb), width, height});
  changed_.notify_all();
  return true;
}

bool PngWriters::Finish() {
  std::unique_lock lock(mutex_);
  // After an error the workers leave the queue as it is, so only the files already being written
  // are waited for.
  changed_.wait(lock, [&] { return (queue_.empty() || !error_.empty()) && writing_ == 0; });
  Drop();
  return error_.empty();
}

void PngWriters::Abandon() {
  std::unique_lock lock(mutex_);
  // Emptied before the wait below releases the mutex, or a worker could start another queued file.
  Drop();
  cancel_ = true;
  changed_.wait(lock, [&] { return writing_ == 0; });
  cancel_ = false;
}

void PngWriters::Drop() {
  for (const File& file : queue_) bytes_ -= file.rgb.size();
  queue_.clear();
  changed_.notify_all();
}

long PngWriters::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::string PngWriters::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void PngWriters::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || (!queue_.empty() && error_.empty()); });
    if (stopping_) return;
    File file = std::move(queue_.front());
    queue_.pop_front();
    ++writing_;
    changed_.notify_all();  // (room in the queue)
    lock.unlock();
    std::string error = WritePng(file.path, file.rgb, file.width, file.height, &cancel_);
    lock.lock();
    // The lock is held from here through the test of cancel_, so Abandon cannot see writing_ reach
    // 0 and reset the flag before a cancelled write is told from a failed one.
    --writing_;
    bytes_ -= file.rgb.size();
    if (error.empty())
      ++written_;
    else if (error_.empty() && !cancel_)
      error_ = error;
    changed_.notify_all();
  }
}
