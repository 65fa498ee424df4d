// The viewer's show clock: it follows a real clock, can be paused, and can be sent back to zero to
// replay the show in fixed steps (a seek) before it follows real time again from where the replay
// stopped. Its counts are steps scaled by 2^20, so while stepping it reads exactly what a
// FixedStepClock of the same rate reads: a replayed frame equals the frame of a fixed-step run.
#pragma once
#include <cstdint>

#include "platform/clock/clock.h"

class ShowClock final : public Clock {
 public:
  // realTime: the clock followed outside replays (not owned; null: step forever, one step per
  // frame, as a FixedStepClock). stepsPerSecond (1 .. 1000): the replay's step rate.
  ShowClock(Clock* realTime, int stepsPerSecond);

  // stepsPerSecond * 2^20 counts a second.
  bool QueryPerformanceFrequency(int64_t* frequency) override;
  bool QueryPerformanceCounter(int64_t* count) override;
  // The real clock's milliseconds (the frame-rate count measures real frames); stepped time without one.
  DWORD timeGetTime() override;
  // While stepping and not paused: one step on.
  void FrameDone() override;

  // Count 0, stepping one step per frame from now on, paused or not as before.
  void StartReplay();
  // Goes on from the count reached, in real time (stays stepping without a real clock).
  void FollowRealTime();
  bool Stepping() const { return stepping_; }

  // A paused clock reads the same count until resumed; then it goes on from that count.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  int StepsPerSecond() const { return static_cast<int>(rate_); }

 private:
  static constexpr int kStepShift = 20;
  int64_t Now();         // the count now, whatever the mode
  int64_t RealCounts();  // the real clock's reading converted to our counts

  Clock* real_;
  int64_t rate_;
  bool stepping_;
  bool paused_ = false;
  int64_t count_ = 0;     // the count at realBase_ (following) or the stepped count (stepping)
  int64_t realBase_ = 0;  // our counts of the real clock when count_ was taken
};
