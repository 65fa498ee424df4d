// The whole-show benchmark: times every frame (wall clock, from one presented frame to the next)
// and reports frames, mean and slowest frame time and frames a second for each part and in all.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include "app/frame_listener.h"

class ShowBenchmark final : public FrameListener {
 public:
  // until: seconds of show time to stop at (< 0: the whole show). stop: the Ctrl+C flag, or null.
  explicit ShowBenchmark(double until, const volatile std::sig_atomic_t* stop = nullptr) : until_(until), stop_(stop) {}
  bool FramePresented(DemoApp& app, double showTime) override;
  // Prints the table to out.
  void Report(FILE* out, unsigned threads) const;

 private:
  struct PartTimes {
    int part = 0;
    long frames = 0;
    double total = 0, slowest = 0;  // seconds
  };
  double until_;
  const volatile std::sig_atomic_t* stop_;
  std::vector<PartTimes> parts_;  // in play order
  std::chrono::steady_clock::time_point last_;
  bool started_ = false;
};
