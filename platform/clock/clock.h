// The clocks the show reads: the performance counter (64-bit counts and their frequency) for the
// show clock, and timeGetTime (milliseconds) for the frame-rate count. A real clock reads the
// monotonic system time; a fixed-step clock advances by exactly one step per finished frame, so a
// frame's pictures depend only on its number (tests, screenshots, capture).
#pragma once
#include <cstdint>

#include "platform/types/win_types.h"

class Clock {
 public:
  virtual ~Clock() = default;
  // Counts per second; false if there is no counter.
  virtual bool QueryPerformanceFrequency(int64_t* frequency) = 0;
  virtual bool QueryPerformanceCounter(int64_t* count) = 0;
  // Milliseconds since some fixed start, wrapping at 2^32.
  virtual DWORD timeGetTime() = 0;
  // Called once after every presented frame.
  virtual void FrameDone() {}
};

class RealClock final : public Clock {
 public:
  bool QueryPerformanceFrequency(int64_t* frequency) override;
  bool QueryPerformanceCounter(int64_t* count) override;
  DWORD timeGetTime() override;
};

// Counts frames: the frequency is the step rate, so after k frames the counter reads k and a
// clock started at frame 0 reads exactly k / N seconds.
class FixedStepClock final : public Clock {
 public:
  explicit FixedStepClock(int stepsPerSecond) : rate_(stepsPerSecond) {}
  bool QueryPerformanceFrequency(int64_t* frequency) override {
    *frequency = rate_;
    return true;
  }
  bool QueryPerformanceCounter(int64_t* count) override {
    *count = frames_;
    return true;
  }
  DWORD timeGetTime() override { return static_cast<DWORD>(frames_ * 1000 / rate_); }
  void FrameDone() override { ++frames_; }
  int StepsPerSecond() const { return rate_; }
  int64_t Frames() const { return frames_; }

 private:
  int64_t rate_;
  int64_t frames_ = 0;
};
