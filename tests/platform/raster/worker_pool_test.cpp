// The worker pool: every job of a Run is done exactly once, whatever the thread count and however
// the jobs fall into the threads' ranges (fewer jobs than threads, uneven ranges, runs of one
// size after another, runs split over fewer threads, runs after the workers fell asleep), and
// Start lets the caller go on until Wait, with or without jobs the workers take first; a job
// is told a thread of its own.
#include "platform/raster/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// How often each job of a Run of count was called.
std::vector<int> RunCounts(raster::WorkerPool& pool, int count, unsigned threads = 0) {
  std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
  pool.Run(
      count, [&](int job) { calls[static_cast<size_t>(job)].fetch_add(1); }, threads);
  std::vector<int> counts;
  for (auto& c : calls) counts.push_back(c.load());
  return counts;
}

TEST(RasterWorkerPool, EveryJobRunsOnceAtAnyThreadCount) {
  for (unsigned threads : {1u, 2u, 5u, 16u}) {
    raster::WorkerPool pool(threads);
    ASSERT_EQ(pool.Threads(), threads);
    EXPECT_EQ(pool.RangeStart(100, 0), 0);
    EXPECT_EQ(pool.RangeStart(100, threads), 100);
    for (int count : {1, 2, 3, 4, 7, 16, 17, 150, 510}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " jobs");
      for (int repeat = 0; repeat < 20; ++repeat)
        EXPECT_EQ(RunCounts(pool, count), std::vector<int>(static_cast<size_t>(count), 1));
      // Split over fewer threads (a light Run), or asked for more than there are.
      for (unsigned part : {1u, 2u, threads + 3})
        EXPECT_EQ(RunCounts(pool, count, part), std::vector<int>(static_cast<size_t>(count), 1))
            << part << " taking part";
    }
  }
}

TEST(RasterWorkerPool, RunsAfterTheWorkersSleptAreAllDone) {
  // Long enough a pause for every worker to stop spinning and sleep; a Run that failed to wake
  // them would still be done by the caller, so each job also waits for the others to come.
  for (unsigned threads : {2u, 3u, 8u}) {
    raster::WorkerPool pool(threads);
    for (int round = 0; round < 4; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::atomic<int> arrived{0};
      std::atomic<bool> allCame{false};
      int count = static_cast<int>(threads);
      pool.Run(count, [&](int) {
        if (arrived.fetch_add(1) + 1 == count) allCame = true;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!allCame && std::chrono::steady_clock::now() < end) std::this_thread::yield();
      });
      EXPECT_TRUE(allCame) << threads << " threads, round " << round;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (unsigned part : {1u, 2u, threads})
        EXPECT_EQ(RunCounts(pool, 7, part), std::vector<int>(7, 1))
            << threads << " threads, " << part << " taking part";
    }
  }
}

TEST(RasterWorkerPool, StartedJobsAreAllDoneByWait) {
  for (unsigned threads : {1u, 3u, 8u}) {
    raster::WorkerPool pool(threads);
    for (int count : {1, 5, 64})
      for (int leading : {0, 1, count / 2, count}) {  // jobs the workers take first
        std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
        pool.Start(
            count, [&](int job) { calls[static_cast<size_t>(job)].fetch_add(1); }, leading);
        pool.Wait();
        EXPECT_FALSE(pool.Busy());
        for (int i = 0; i < count; ++i)
          EXPECT_EQ(calls[static_cast<size_t>(i)].load(), 1)
              << threads << " threads, " << leading << " leading, job " << i;
        EXPECT_EQ(RunCounts(pool, count), std::vector<int>(static_cast<size_t>(count), 1));
      }
  }
}

TEST(RasterWorkerPool, AJobIsToldItsThreadWhichRunsNoOtherAtOnce) {
  // Jobs may keep memory of their own per thread: the thread they are told must be one of the
  // pool's, and never running another job at the same time, in Runs and in Starts alike.
  for (unsigned threads : {1u, 3u, 8u}) {
    raster::WorkerPool pool(threads);
    std::vector<std::atomic<bool>> busy(threads);
    std::atomic<int> wrong{0}, calls{0};
    raster::WorkerPool::ThreadJob job = [&](int, unsigned thread) {
      calls.fetch_add(1);
      if (thread >= threads || busy[thread].exchange(true)) {
        wrong.fetch_add(1);
        return;
      }
      std::this_thread::yield();  // (long enough for another job to come along)
      busy[thread] = false;
    };
    for (int round = 0; round < 20; ++round) {
      pool.Run(64, job);
      pool.Start(64, job, 8);
      pool.Wait();
    }
    EXPECT_EQ(calls.load(), 20 * 128) << threads << " threads";
    EXPECT_EQ(wrong.load(), 0) << threads << " threads";
  }
}

}  // namespace
