/*
 * Reads the steady clock as nanoseconds, with a matching fixed frequency, and as milliseconds.
 */
#include "platform/clock/clock.h"

#include <chrono>

bool RealClock::QueryPerformanceFrequency(int64_t* frequency) {
  *frequency = 1'000'000'000;  // nanoseconds
  return true;
}

bool RealClock::QueryPerformanceCounter(int64_t* count) {
  *count =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return true;
}

DWORD RealClock::timeGetTime() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
  // The cast keeps the low 32 bits, so the value wraps after about 49.7 days.
  return static_cast<DWORD>(ms);
}
