// Threads that write PNG files side by side: a frame sequence spends nearly all its time
// compressing, one frame a thread, while the show draws the next frames. A few frames wait in
// a queue; Write waits only when it is full, or when the frames queued and being written hold
// as many pixels as the writers may keep (a few 4K frames: each is 25 MB).
#pragma once
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PngWriters {
 public:
  // threads: how many files are compressed at once (0: one per hardware thread). stop: a flag
  // (Ctrl+C) on which a Write waiting for room gives up at once, or null.
  explicit PngWriters(unsigned threads, const volatile std::sig_atomic_t* stop = nullptr);
  ~PngWriters();  // as Abandon
  PngWriters(const PngWriters&) = delete;
  PngWriters& operator=(const PngWriters&) = delete;

  // Queues width x height RGB pixels to be written to path (waiting while the queue is full).
  // False once a write has failed, or stop is set: nothing more is queued.
  bool Write(std::string path, std::vector<uint8_t> rgb, int width, int height);
  // Waits for every file queued; false if one could not be written (Error says why).
  bool Finish();
  // Drops the files not started yet, and stops those being written (none of them is left).
  void Abandon();
  long Written() const;       // files written whole so far
  std::string Error() const;  // the first failure's text, or empty

 private:
  struct File {
    std::string path;
    std::vector<uint8_t> rgb;
    int width, height;
  };
  void Work();
  void Drop();  // the files not started yet (under mutex_)

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<File> queue_;
  static constexpr size_t kMostBytes = size_t{256} << 20;
  const volatile std::sig_atomic_t* stop_;
  size_t limit_;      // files waiting in the queue at most
  size_t bytes_ = 0;  // of the pixels queued and being written
  int writing_ = 0;   // files being written
  long written_ = 0;
  std::string error_;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};  // set while Abandon stops the files being written
  std::vector<std::thread> threads_;
};
