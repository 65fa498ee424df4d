/*
 * Keeps a sliding queue of draw times and rates the gaps between them.
 */
#include "app/frame_rate_meter.h"

// The newest two times are never dropped, so one frame every two seconds still reads 0.5.
void FrameRateMeter::FrameDrawn(Clock::time_point at) {
  drawn_.push_back(at);
  while (drawn_.size() > 2 && at - drawn_.front() > std::chrono::seconds(1)) drawn_.pop_front();
}

double FrameRateMeter::Rate() const {
  if (drawn_.size() < 2) return -1;
  const double span = std::chrono::duration<double>(drawn_.back() - drawn_.front()).count();
  return span > 0 ? static_cast<double>(drawn_.size() - 1) / span : -1;
}
