// What the rasterizer's worker pool costs around its jobs: a Run of a few short jobs per thread,
// back to back (the workers still spinning from the last Run, as between a frame's passes), after
// a short gap (as between frames drawn one after the other, in a capture) and after a pause long
// enough for them to fall asleep (as the first Run of a frame at 60 frames a second).
// overhead_ms: the Run's time beyond its jobs' own share of each thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "platform/raster/worker_pool.h"

namespace {

constexpr int kJobsPerThread = 4;
constexpr auto kJobTime = std::chrono::microseconds(5);

void BusyFor(std::chrono::steady_clock::duration time) {
  auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
  }
}

enum class Gap { None, Short, Sleep };

void RunJobs(benchmark::State& state, Gap gap) {
  raster::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  int jobs = kJobsPerThread * static_cast<int>(pool.Threads());
  auto job = [](int) { BusyFor(kJobTime); };
  double seconds = 0;
  for (auto _ : state) {
    if (gap == Gap::Short) BusyFor(std::chrono::microseconds(120));  // the caller's own work
    if (gap == Gap::Sleep) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto start = std::chrono::steady_clock::now();
    pool.Run(jobs, job);
    double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(run);
    seconds += run;
  }
  double perRun = seconds / static_cast<double>(state.iterations());
  double jobShare = std::chrono::duration<double>(kJobTime).count() * kJobsPerThread;
  state.counters["overhead_ms"] = (perRun - jobShare) * 1e3;
  state.counters["threads"] = pool.Threads();
}

void BM_PoolRunBackToBack(benchmark::State& state) { RunJobs(state, Gap::None); }
void BM_PoolRunAfterShortGap(benchmark::State& state) { RunJobs(state, Gap::Short); }
void BM_PoolRunAfterSleep(benchmark::State& state) { RunJobs(state, Gap::Sleep); }

void Counts(benchmark::internal::Benchmark* b) {
  long all = static_cast<long>(std::thread::hardware_concurrency());
  for (long threads : {2L, 8L, all}) b->Arg(threads);
  b->ArgNames({"threads"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PoolRunBackToBack)->Apply(Counts);
BENCHMARK(BM_PoolRunAfterShortGap)->Apply(Counts);
BENCHMARK(BM_PoolRunAfterSleep)->Apply(Counts)->Iterations(300);

}  // namespace
