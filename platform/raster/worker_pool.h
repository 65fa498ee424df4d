// The rasterizer's worker threads. Run hands out numbered jobs (tiles) to the workers and to the
// calling thread until all are done; which thread takes a job never changes what the job does.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace raster {

class WorkerPool {
 public:
  // threads: how many threads work on a Run, the caller included; 0 = one per hardware thread.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Threads() const { return static_cast<unsigned>(workers_.size()) + 1; }
  // Calls job(i) once for every i in [0, count); returns when all calls have returned.
  // Called from one thread at a time (the device's).
  void Run(int count, const std::function<void(int)>& job);

 private:
  void WorkerLoop();
  void TakeJobs();

  std::vector<std::thread> workers_;
  std::mutex mutex_;  // guards sleeping and waking; the counters below are atomic
  std::condition_variable wake_, done_;
  std::atomic<uint64_t> generation_{0};  // counts Runs; a worker joins each new one once
  std::atomic<bool> stopping_{false};
  int sleeping_ = 0;         // workers waiting on wake_ (under mutex_)
  bool callerWaiting_ = false;  // Run waits on done_ (under mutex_)
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  std::atomic<int> busy_{0};  // workers still inside the current Run
};

}  // namespace raster
