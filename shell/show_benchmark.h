// The whole-show benchmark: times every frame (wall clock, from one presented frame to the next)
// and reports, for each part and in all, the frames, the mean, median, 99th percentile and
// slowest frame time and frames a second; the frames themselves are kept for a CSV or a chart.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdio>

#include "app/frame_listener.h"
#include "shell/frame_times.h"

class ShowBenchmark final : public FrameListener {
 public:
  // until: seconds of show time to stop at (< 0: the whole show). stop: the Ctrl+C flag, or null.
  explicit ShowBenchmark(double until, const volatile std::sig_atomic_t* stop = nullptr) : until_(until), stop_(stop) {}
  bool FramePresented(DemoApp& app, double showTime) override;
  // The replay up to --start ends at once on Ctrl+C.
  bool FrameReplayed(DemoApp&, double) override { return !(stop_ && *stop_); }
  // Prints the table to out.
  void Report(FILE* out, unsigned threads) const;
  const FrameTimes& Times() const { return times_; }
  int FrameWidth() const { return width_; }  // pixels of the frames timed
  int FrameHeight() const { return height_; }
  bool Drawn() const { return started_; }  // whether any frame was drawn (not only replayed)

 private:
  double until_;
  const volatile std::sig_atomic_t* stop_;
  FrameTimes times_;
  std::chrono::steady_clock::time_point last_;
  bool started_ = false;
  int width_ = 0, height_ = 0;
};
