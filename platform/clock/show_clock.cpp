/*
 * Keeps one count fed either by real time elapsed since realBase_ or by a fixed step per finished
 * frame; count_ holds what was gathered before, so pausing and changing source rewrite these two.
 */
#include "platform/clock/show_clock.h"

ShowClock::ShowClock(Clock* realTime, int stepsPerSecond)
    : real_(realTime), rate_(stepsPerSecond), stepping_(realTime == nullptr) {
  if (real_) realBase_ = RealCounts();
}

bool ShowClock::QueryPerformanceFrequency(int64_t* frequency) {
  *frequency = rate_ << kStepShift;
  return true;
}

bool ShowClock::QueryPerformanceCounter(int64_t* count) {
  *count = Now();
  return true;
}

DWORD ShowClock::timeGetTime() {
  if (real_) return real_->timeGetTime();
  return static_cast<DWORD>((count_ >> kStepShift) * 1000 / rate_);
}

void ShowClock::FrameDone() {
  // At 60 steps per second, 60 frames add 60 << kStepShift, which is the frequency: exactly one
  // second.
  if (stepping_ && !paused_) count_ += int64_t{1} << kStepShift;
}

void ShowClock::StartReplay() {
  stepping_ = true;
  count_ = 0;
}

void ShowClock::FollowRealTime() {
  if (real_ == nullptr) return;
  stepping_ = false;
  realBase_ = RealCounts();
}

void ShowClock::SetPaused(bool paused) {
  if (paused == paused_) return;
  if (!stepping_) {
    // Banks the elapsed time while paused_ still has its old value; on resuming, the new base
    // leaves the pause out.
    count_ = Now();
    realBase_ = RealCounts();
  }
  paused_ = paused;
}

int64_t ShowClock::Now() {
  if (stepping_ || paused_) return count_;
  return count_ + (RealCounts() - realBase_);
}

int64_t ShowClock::RealCounts() {
  int64_t frequency = 0, count = 0;
  if (!real_->QueryPerformanceFrequency(&frequency) || frequency <= 0 || !real_->QueryPerformanceCounter(&count))
    return 0;
  // 128 bits: nanosecond counts times our rate overflow 64 bits after a few minutes.
  return static_cast<int64_t>(static_cast<__int128>(count) * (rate_ << kStepShift) / frequency);
}
