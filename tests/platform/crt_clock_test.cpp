/*
 * Pins the first five numbers of a default-constructed CrtRandom and checks that FixedStepClock
 * advances by one frame's time per FrameDone.
 */
#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "platform/crt/crt_random.h"

TEST(CrtRandom, FirstValuesFromSeedOne) {
  CrtRandom r;
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(r.rand(), expected);
}

TEST(FixedStepClock, ReadsExactlyKOverNAfterKFrames) {
  for (int rate : {10, 30, 60, 144}) {
    FixedStepClock clock(rate);
    int64_t freq = 0, start = 0, now = 0;
    ASSERT_TRUE(clock.QueryPerformanceFrequency(&freq));
    clock.QueryPerformanceCounter(&start);
    double secondsPerTick = 1.0 / static_cast<double>(freq);
    // Three seconds of frames, measured from the first reading: at rate 30, frame 45 must read 1.5
    // s.
    for (int k = 1; k <= 3 * rate; ++k) {
      clock.FrameDone();
      clock.QueryPerformanceCounter(&now);
      EXPECT_DOUBLE_EQ(static_cast<double>(now - start) * secondsPerTick, static_cast<double>(k) / rate)
          << rate << " " << k;
    }
  }
}
