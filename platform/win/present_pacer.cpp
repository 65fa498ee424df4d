/*
 * Spaces presents one refresh apart by sleeping until each one's due time.
 */
#include "platform/win/present_pacer.h"

#include <thread>

PresentPacer::Clock::time_point PresentPacer::Due(Clock::time_point lastDue, Clock::time_point now,
                                                  Clock::duration refresh) {
  // At a 16 ms refresh with the last due at 100, a present at 105 waits until 116; one at 140 goes
  // at once.
  if (lastDue == Clock::time_point{}) return now;
  Clock::time_point next = lastDue + refresh;
  return now > next + refresh ? now : std::max(now, next);  // steady steps, but never catching up a backlog
}

void PresentPacer::Wait(double refreshHz) {
  const auto refresh = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : 60.0)));
  lastDue_ = Due(lastDue_, Clock::now(), refresh);
  std::this_thread::sleep_until(lastDue_);
}
