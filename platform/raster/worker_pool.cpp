// Worker threads that share each Run's jobs through one atomic word. Between Runs a worker first
// spins a little (a frame's Runs often follow one another within microseconds: geometry, then
// tiles), then sleeps on the Run number until the next Run wakes it; the caller likewise spins
// before it sleeps waiting for the last jobs. A Run wakes, in one system call, as many sleepers as
// it has ranges for beyond the threads still awake: woken one by one, each by the last, the
// threads of a 15-thread pool took the better part of a millisecond to come.
#include "platform/raster/worker_pool.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace raster {

namespace {

// How long a thread polls before it sleeps; a worker whose last sleep was short enough that the
// longer poll would have seen its end polls longer (frames drawn one after the other, as in a
// capture), one that slept long (a frame waiting for the display) polls briefly.
constexpr auto kSpin = std::chrono::microseconds(50);
constexpr auto kLongSpin = std::chrono::microseconds(200);

// Polls done() until it holds or spin is over; whether it held.
template <class Done>
bool SpinUntil(Done done, std::chrono::microseconds spin = kSpin) {
  auto end = std::chrono::steady_clock::now() + spin;
  for (int i = 0;; ++i) {
    if (done()) return true;
    WorkerPool::Pause();
    if ((i & 63) == 63 && std::chrono::steady_clock::now() > end) return done();
  }
}

// Sleeps while word holds value (or until woken; it may also return for no reason).
void SleepWhile(const std::atomic<uint32_t>& word, uint32_t value) {
  syscall(SYS_futex, reinterpret_cast<const uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}
// Wakes up to count threads sleeping on word.
void Wake(const std::atomic<uint32_t>& word, int count) {
  syscall(SYS_futex, reinterpret_cast<const uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

uint32_t RunNumber(uint64_t work) { return static_cast<uint32_t>(work >> 32); }
uint32_t JobsLeft(uint64_t work) { return static_cast<uint32_t>(work); }

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
  if (threads == 0) threads = std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  for (Part& part : parts_) part.ranges = std::make_unique<Range[]>(threads);
  for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this, i] { WorkerLoop(i); });
}

WorkerPool::~WorkerPool() {
  stopping_.store(true);
  run_.fetch_add(1);  // a worker going to sleep sees it and does not
  Wake(run_, INT_MAX);
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::TakeJobs(uint32_t generation, unsigned thread) {
  unsigned threads = Threads();
  // The Run's own jobs, then the appended ones, which so are taken only once all of its own are.
  for (Part& part : parts_) {
    // (Its range of the caller is published first: the leading count read after it is this Run's.)
    if (RunNumber(part.ranges[0].work.load(std::memory_order_acquire)) != generation) continue;
    // The leading jobs first: those of the Run itself are the caller's, which does other work
    // meanwhile, so the workers take them; the appended ones everybody.
    int leading = thread > 0 || &part != &parts_[0] ? part.leading.load(std::memory_order_relaxed) : 0;
    for (unsigned k = leading > 0 ? 0 : 1; k <= threads; ++k) {  // k: the leading ones, then thread's range, then the others'
      Range& range = part.ranges[k == 0 ? 0 : (thread + k - 1) % threads];
      uint64_t work = range.work.load(std::memory_order_acquire);
      while (RunNumber(work) == generation && JobsLeft(work) > 0) {
        // (If this Run is over, end may already be the next one's: no job of this one is left to take.)
        if (k == 0 && range.end.load(std::memory_order_relaxed) - static_cast<int>(JobsLeft(work)) >= leading) break;
        if (!range.work.compare_exchange_weak(work, work - 1, std::memory_order_acq_rel)) continue;
        // The job taken keeps this Run (and so its jobs and the range's end) alive until it has returned.
        (*part.job)(range.end.load(std::memory_order_relaxed) - static_cast<int>(JobsLeft(work)), thread);
        // The count is read after: an Append may have raised it meanwhile (before its jobs could
        // be taken, and so before the last job of the Run returns). A Run over by then may read
        // the next one's, and wake its caller for nothing.
        if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_.load(std::memory_order_acquire)) {
          std::lock_guard lock(mutex_);
          if (callerWaiting_) done_.notify_one();
        }
        work = range.work.load(std::memory_order_acquire);
      }
    }
  }
}

bool WorkerPool::AppendedLeft(uint32_t generation) const {
  for (unsigned t = 0; t < Threads(); ++t) {
    uint64_t work = parts_[1].ranges[t].work.load(std::memory_order_acquire);
    if (RunNumber(work) == generation && JobsLeft(work) > 0) return true;
  }
  return false;
}

void WorkerPool::Publish(Part& part, int count, const ThreadJob& job, int leading, unsigned threads) {
  part.job = &job;
  part.leading.store(leading, std::memory_order_relaxed);
  for (unsigned t = 0; t < Threads(); ++t) {
    unsigned u = std::min(t, threads);  // the threads past the first threads get empty ranges
    int first = t == 0 ? 0 : leading + RangeStart(count - leading, u, threads);
    int end = leading + RangeStart(count - leading, std::min(t + 1, threads), threads);
    part.ranges[t].end.store(end, std::memory_order_relaxed);
    part.ranges[t].work.store(uint64_t{generation_} << 32 | static_cast<uint32_t>(end - first),
                              std::memory_order_release);
  }
}

void WorkerPool::Begin(int count, const ThreadJob& job, int leading, unsigned threads) {
  count_.store(count, std::memory_order_relaxed);
  finished_.store(0, std::memory_order_relaxed);
  ++generation_;
  Publish(parts_[0], count, job, leading, threads);
  // (Both sequentially consistent, as a worker's count of itself as a sleeper and its look at
  // the Run number before it sleeps: either it sees this Run or it is counted here.)
  run_.store(generation_);
  int sleepers = sleepers_.load();
  if (sleepers == 0) return;
  int awake = static_cast<int>(workers_.size()) - sleepers;
  int wanted = std::min(sleepers, static_cast<int>(threads) - 1 - awake);
  if (wanted > 0) Wake(run_, wanted);
}

void WorkerPool::Run(int count, const std::function<void(int)>& job, unsigned threads) {
  Run(count, ThreadJob([&job](int i, unsigned) { job(i); }), threads);
}

void WorkerPool::Run(int count, const ThreadJob& job, unsigned threads) {
  if (count <= 0) return;
  if (threads == 0 || threads > Threads()) threads = Threads();
  if (threads == 1 || count == 1) {
    for (int i = 0; i < count; ++i) job(i, 0);
    return;
  }
  Begin(count, job, 0, threads);
  Await(count);
}

void WorkerPool::Await(int count) {
  TakeJobs(generation_, 0);
  auto finished = [this, count] { return finished_.load(std::memory_order_acquire) == count; };
  if (!SpinUntil(finished)) {
    std::unique_lock lock(mutex_);
    callerWaiting_ = true;
    done_.wait(lock, finished);
    callerWaiting_ = false;
  }
  parts_[0].job = parts_[1].job = nullptr;
}

void WorkerPool::Start(int count, std::function<void(int)> job, int leading) {
  Start(count, ThreadJob([job = std::move(job)](int i, unsigned) { job(i); }), leading);
}

void WorkerPool::Start(int count, ThreadJob job, int leading) {
  started_ = std::move(job);
  count_.store(count, std::memory_order_relaxed);
  startedRun_ = count > 0 && !workers_.empty();
  if (startedRun_) Begin(count, started_, leading, Threads());
}

void WorkerPool::Append(int count, ThreadJob job, int leading) {
  if (count <= 0) return;
  appended_ = std::move(job);
  // (The count first: a job that returns counts itself against it.)
  count_.fetch_add(count, std::memory_order_acq_rel);
  Publish(parts_[1], count, appended_, leading, Threads());
}

void WorkerPool::Wait() {
  if (!started_) return;
  if (startedRun_)
    Await(count_.load(std::memory_order_relaxed));
  else
    for (int i = 0; i < count_; ++i) started_(i, 0);
  started_ = nullptr;
  appended_ = nullptr;
  startedRun_ = false;
}

void WorkerPool::WorkerLoop(unsigned thread) {
  uint32_t seen = 0;
  auto newRun = [&] {
    return stopping_.load(std::memory_order_relaxed) || run_.load(std::memory_order_acquire) != seen ||
           AppendedLeft(seen);
  };
  std::chrono::microseconds spin = kSpin;
  for (;;) {
    if (!SpinUntil(newRun, spin)) {
      auto asleep = std::chrono::steady_clock::now();
      sleepers_.fetch_add(1);
      while (run_.load() == seen) SleepWhile(run_, seen);
      sleepers_.fetch_sub(1);
      spin = std::chrono::steady_clock::now() - asleep + spin < kLongSpin ? kLongSpin : kSpin;
    }
    if (stopping_.load()) return;
    seen = run_.load(std::memory_order_acquire);
    TakeJobs(seen, thread);
  }
}

}  // namespace raster
