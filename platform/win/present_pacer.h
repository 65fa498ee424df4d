// Caps presents at the display's refresh rate where the driver's vsync does not wait (a virtual
// X server, some compositors): a present that comes sooner than one refresh after the last is
// held until its refresh is due. Where vsync does wait, presents are already due and pass.
#pragma once
#include <chrono>

class PresentPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // When a present asked for at `now` may happen, the previous one having been due at `lastDue`
  // (a default time point: none yet). A present late by more than a refresh starts afresh.
  static Clock::time_point Due(Clock::time_point lastDue, Clock::time_point now, Clock::duration refresh);

  // Sleeps until the next present is due at refreshHz (<= 0: 60 Hz) and remembers it.
  void Wait(double refreshHz);

 private:
  Clock::time_point lastDue_{};
};
