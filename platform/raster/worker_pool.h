// The rasterizer's worker threads. Run hands out numbered jobs (tiles) to the workers and to the
// calling thread until all are done; which thread takes a job never changes what the job does.
// The jobs are split into one range per thread, the caller's first: a thread does its own range
// in order, then helps with the others'. Runs of the same count so give each thread the same jobs
// as before, where it can, and so the same data, still in its caches.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace raster {

class WorkerPool {
 public:
  // A job that is also told which thread runs it: 0 the caller, 1 .. Threads() - 1 the workers
  // (a thread may keep memory of its own for the jobs it runs: no other runs on it at once).
  using ThreadJob = std::function<void(int job, unsigned thread)>;

  // threads: how many threads work on a Run, the caller included; 0 = one per hardware thread.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Threads() const { return static_cast<unsigned>(workers_.size()) + 1; }
  // The first job of thread's range in a Run of count jobs over threads threads
  // (RangeStart(count, threads, threads) = count).
  static int RangeStart(int count, unsigned thread, unsigned threads) {
    return static_cast<int>(int64_t{count} * thread / threads);
  }
  int RangeStart(int count, unsigned thread) const { return RangeStart(count, thread, Threads()); }
  // Calls job(i) once for every i in [0, count); returns when all calls have returned.
  // threads: how many threads the jobs are split over, the caller's first (0 or more than
  // Threads(): all); a light Run so wakes fewer workers (the others may still help, if awake).
  // Called from one thread at a time (the device's), never between Start and Wait.
  void Run(int count, const ThreadJob& job, unsigned threads = 0);
  void Run(int count, const std::function<void(int)>& job, unsigned threads = 0);
  // Hands the jobs [0, count) to the workers and returns at once, so the caller can go on with
  // other work; Wait takes the jobs still left and returns when all have returned (without
  // workers, Wait does them all). One Start at a time, each followed by a Wait.
  // The first leading jobs are the caller's (and so, while it does other work, the first the
  // workers take); the others are split as in a Run of count - leading jobs, each thread's range
  // shifted by leading, so they give each thread the same jobs as such a Run.
  void Start(int count, ThreadJob job, int leading = 0);
  void Start(int count, std::function<void(int)> job, int leading = 0);
  // Adds count more jobs, job(0 .. count - 1), to the Start not yet waited for, while its own may
  // still be running: they are taken only once every job of the Start has been (so one may wait
  // for any of those), by the workers still polling and by Wait; the first leading ones by every
  // thread first, the others split as in a Start's. At most one Append a Start, and only while Busy.
  void Append(int count, ThreadJob job, int leading = 0);
  void Wait();
  // Tells the processor this thread is polling.
  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  // Polls done() until it holds: for a job that waits on others of its Run already taken. It
  // spins, then yields its core, in case the thread it waits for is not running.
  template <class Done>
  static void WaitUntil(Done done) {
    for (int spins = 0; !done();) {
      if (spins < 4096) {
        ++spins;
        Pause();
      } else {
        std::this_thread::yield();
      }
    }
  }
  // Whether the workers are still doing jobs of the last Start (Wait would wait for them).
  bool Busy() const { return startedRun_ && finished_.load(std::memory_order_acquire) != count_; }

 private:
  void WorkerLoop(unsigned thread);
  struct Part;
  // Publishes a Run's jobs, split over the first threads threads.
  void Begin(int count, const ThreadJob& job, int leading, unsigned threads);
  // Splits part's count jobs into its ranges for the current Run.
  void Publish(Part& part, int count, const ThreadJob& job, int leading, unsigned threads);
  void Await(int count);  // takes jobs with the workers until all count have returned

  // Takes jobs of Run number generation, thread's range first (a worker: the Run's leading jobs
  // before that), then the appended ones, until none is left (or another Run has begun).
  void TakeJobs(uint32_t generation, unsigned thread);
  // Whether jobs appended to Run number generation are left to take.
  bool AppendedLeft(uint32_t generation) const;

  // One thread's range of a Run's jobs: the Run's number (high 32 bits) and how many of the
  // range's jobs nobody has taken yet (low 32 bits). A job is taken by lowering the count while
  // the number is still that of the Run it belongs to, so a worker that arrives late never takes
  // a job of a later Run by mistake, and a Run needs no worker that is not there (one the system
  // has not scheduled holds nothing up: the others take its range).
  struct alignas(64) Range {
    std::atomic<uint64_t> work{0};
    std::atomic<int> end{0};  // one past the range's last job (read before a job is taken, to skip it)
  };

  std::vector<std::thread> workers_;
  // A Run's own jobs, or those appended to it: one range per thread, and the jobs taken first.
  struct Part {
    std::unique_ptr<Range[]> ranges;
    const ThreadJob* job = nullptr;
    std::atomic<int> leading{0};
  };
  Part parts_[2];
  std::mutex mutex_;                 // guards the caller's sleep on done_
  std::condition_variable done_;
  std::atomic<uint32_t> run_{0};  // the latest Run's number, published once its ranges are; workers sleep on it
  std::atomic<int> finished_{0};  // jobs of the current Run that have returned
  std::atomic<bool> stopping_{false};
  std::atomic<int> sleepers_{0};  // workers asleep on run_, or about to be
  uint32_t generation_ = 0;       // the current Run's number (device thread)
  bool callerWaiting_ = false;    // Run waits on done_ (under mutex_)
  std::atomic<int> count_{0};  // of the current Run, the appended jobs included
  ThreadJob started_;            // the job of a Start, until its Wait
  ThreadJob appended_;           // the job of an Append to it
  bool startedRun_ = false;      // a Start's jobs were published (the pool has workers)
};

}  // namespace raster
