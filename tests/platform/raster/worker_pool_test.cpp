// The worker pool: every job of a Run is done exactly once, whatever the thread count and however
// the jobs fall into the threads' ranges (fewer jobs than threads, uneven ranges, runs of one
// size after another, runs split over fewer threads, runs after the workers fell asleep), and
// Start lets the caller go on until Wait, with or without jobs the workers take first, and jobs
// appended to it come after all of its own; a job is told a thread of its own.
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

TEST(RasterWorkerPool, AppendedJobsRunOnceEachAfterEveryJobOfTheStartIsTaken) {
  // The Start's jobs hold on until the Append is made, so it is made while they run; each
  // appended job then waits for "its" job of the Start to return, as a tile of an appended pass
  // waits for the same tile of the pass before (had one been taken before all of the Start's
  // were, the threads could all end up waiting). A job a worker takes at once (the first of the
  // last thread's range) returns last of all, well after every appended job, when the caller
  // has stopped polling and sleeps: its return must still wake it.
  for (unsigned threads : {2u, 3u, 8u}) {
    raster::WorkerPool pool(threads);
    for (int leading : {0, 3}) {
      constexpr int kCount = 24, kAppended = 30;
      std::atomic<bool> appended{false};
      std::atomic<int> appendedDone{0};
      std::vector<std::atomic<int>> calls(kCount), appendedCalls(kAppended);
      std::vector<std::atomic<bool>> returned(kCount);
      const int late = pool.RangeStart(kCount, threads - 1);
      pool.Start(kCount, [&](int job, unsigned) {
        while (!appended) std::this_thread::yield();
        if (job == late) {
          while (appendedDone < kAppended) std::this_thread::yield();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        calls[static_cast<size_t>(job)].fetch_add(1);
        returned[static_cast<size_t>(job)] = true;
      });
      pool.Append(
          kAppended,
          [&](int job, unsigned) {
            int own = job % kCount;
            if (own != late)
              while (!returned[static_cast<size_t>(own)]) std::this_thread::yield();
            appendedCalls[static_cast<size_t>(job)].fetch_add(1);
            appendedDone.fetch_add(1);
          },
          leading);
      appended = true;
      pool.Wait();
      EXPECT_FALSE(pool.Busy());
      for (auto& c : calls) EXPECT_EQ(c.load(), 1) << threads << " threads, " << leading << " leading";
      for (auto& c : appendedCalls) EXPECT_EQ(c.load(), 1) << threads << " threads, " << leading << " leading";
      EXPECT_EQ(RunCounts(pool, 17), std::vector<int>(17, 1));  // and the next Run is a Run of its own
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
