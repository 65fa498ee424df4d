// The whole-show benchmark: times every frame (wall clock, from one presented frame to the next)
// and reports frames, mean and slowest frame time and frames a second for each part and in all.
#pragma once
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/frame_listener.h"

class ShowBenchmark final : public FrameListener {
 public:
  explicit ShowBenchmark(double until) : until_(until) {}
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
  std::vector<PartTimes> parts_;  // in play order
  std::chrono::steady_clock::time_point last_;
  bool started_ = false;
};
