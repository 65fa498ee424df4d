// The F1 overlay's frame rate: drawn frames over the last second of real time, apart from the
// show clock (which a seek replays and a pause stops), so it reads true right after a seek.
#pragma once
#include <chrono>
#include <deque>

class FrameRateMeter {
 public:
  using Clock = std::chrono::steady_clock;

  // A frame was drawn at `at`.
  void FrameDrawn(Clock::time_point at = Clock::now());
  // Frames a second over the frames drawn in the second before the last one; < 0 while fewer
  // than two frames are known (nothing to say yet).
  double Rate() const;

 private:
  std::deque<Clock::time_point> drawn_;  // the last second's frames, oldest first
};
