// Worker threads that share each Run's jobs through one atomic counter. Between Runs a worker
// first spins a little (a frame's Runs often follow one another within microseconds: geometry,
// then tiles), then sleeps until the next Run wakes it; the caller likewise spins before it sleeps
// waiting for the last jobs.
#include "platform/raster/worker_pool.h"

#include <chrono>

namespace raster {

namespace {

// How long a thread polls before it sleeps.
constexpr auto kSpin = std::chrono::microseconds(50);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Polls done() until it holds or the spin time is over; whether it held.
template <class Done>
bool SpinUntil(Done done) {
  auto end = std::chrono::steady_clock::now() + kSpin;
  for (int i = 0;; ++i) {
    if (done()) return true;
    Pause();
    if ((i & 63) == 63 && std::chrono::steady_clock::now() > end) return done();
  }
}

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
  if (threads == 0) threads = std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::TakeJobs() {
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_; i = next_.fetch_add(1, std::memory_order_relaxed))
    (*job_)(i);
}

void WorkerPool::Run(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  if (workers_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  job_ = &job;
  count_ = count;
  next_.store(0, std::memory_order_relaxed);
  busy_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
  bool wake;
  {
    std::lock_guard lock(mutex_);  // a worker about to sleep either sees the new Run or is woken
    generation_.fetch_add(1, std::memory_order_release);
    wake = sleeping_ > 0;
  }
  if (wake) wake_.notify_all();
  TakeJobs();
  auto finished = [this] { return busy_.load(std::memory_order_acquire) == 0; };
  if (!SpinUntil(finished)) {
    std::unique_lock lock(mutex_);
    callerWaiting_ = true;
    done_.wait(lock, finished);
    callerWaiting_ = false;
  }
  job_ = nullptr;
}

void WorkerPool::WorkerLoop() {
  uint64_t seen = 0;
  auto newRun = [&] { return stopping_.load(std::memory_order_relaxed) || generation_.load(std::memory_order_acquire) != seen; };
  for (;;) {
    if (!SpinUntil(newRun)) {
      std::unique_lock lock(mutex_);
      ++sleeping_;
      wake_.wait(lock, newRun);
      --sleeping_;
    }
    if (stopping_.load()) return;
    seen = generation_.load(std::memory_order_acquire);
    TakeJobs();
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard lock(mutex_);
      if (callerWaiting_) done_.notify_one();
    }
  }
}

}  // namespace raster
