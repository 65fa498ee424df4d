// The viewer's clock: it follows real time, a pause holds it and it resumes from where it stood,
// and its replay steps read exactly as a fixed-step clock's, then real time carries on from there.
#include "platform/clock/show_clock.h"

#include <gtest/gtest.h>

namespace {

// Real time the test sets: nanosecond counts.
class ManualClock final : public Clock {
 public:
  bool QueryPerformanceFrequency(int64_t* frequency) override {
    *frequency = 1'000'000'000;
    return true;
  }
  bool QueryPerformanceCounter(int64_t* count) override {
    *count = nanoseconds;
    return true;
  }
  DWORD timeGetTime() override { return static_cast<DWORD>(nanoseconds / 1'000'000); }
  int64_t nanoseconds = 5'000'000'000;  // not zero: the show clock starts at its own zero
};

double Seconds(Clock& clock, int64_t start = 0) {
  int64_t frequency = 0, count = 0;
  clock.QueryPerformanceFrequency(&frequency);
  clock.QueryPerformanceCounter(&count);
  return static_cast<double>(count - start) * (1.0 / static_cast<double>(frequency));
}

constexpr int64_t kSecond = 1'000'000'000;

}  // namespace

TEST(ShowClock, FollowsRealTimeAndAPauseHoldsItUntilResumed) {
  ManualClock real;
  ShowClock clock(&real, 60);
  EXPECT_DOUBLE_EQ(Seconds(clock), 0.0);
  real.nanoseconds += 2 * kSecond;
  clock.FrameDone();  // frames do not move a clock that follows real time
  EXPECT_NEAR(Seconds(clock), 2.0, 1e-6);

  clock.SetPaused(true);
  real.nanoseconds += 7 * kSecond;
  EXPECT_NEAR(Seconds(clock), 2.0, 1e-6);
  clock.SetPaused(false);
  EXPECT_NEAR(Seconds(clock), 2.0, 1e-6);
  real.nanoseconds += kSecond / 2;
  EXPECT_NEAR(Seconds(clock), 2.5, 1e-6);
  EXPECT_EQ(clock.timeGetTime(), real.timeGetTime());  // the frame rate is measured in real time
}

TEST(ShowClock, AReplayStepsExactlyAsAFixedStepClockThenRealTimeGoesOnFromThere) {
  ManualClock real;
  ShowClock clock(&real, 60);
  FixedStepClock fixed(60);
  real.nanoseconds += 100 * kSecond;
  clock.StartReplay();
  int64_t showStart = 0, fixedStart = 0;
  for (int frame = 0; frame < 1000; ++frame) {
    if (frame == 7) {  // the opening part takes its start a few frames in
      clock.QueryPerformanceCounter(&showStart);
      fixed.QueryPerformanceCounter(&fixedStart);
    }
    if (frame >= 7) {
      ASSERT_EQ(Seconds(clock, showStart), Seconds(fixed, fixedStart)) << "frame " << frame;
    }
    clock.FrameDone();
    fixed.FrameDone();
    real.nanoseconds += kSecond;  // real time does not reach a replay
  }
  double replayed = Seconds(clock);
  EXPECT_DOUBLE_EQ(replayed, 1000.0 / 60.0);
  clock.FollowRealTime();
  real.nanoseconds += 3 * kSecond;
  EXPECT_NEAR(Seconds(clock), replayed + 3.0, 1e-6);
}

TEST(ShowClock, WithoutARealClockItStepsAndAPauseHoldsTheSteps) {
  ShowClock clock(nullptr, 4);
  clock.FrameDone();
  clock.SetPaused(true);
  clock.FrameDone();
  EXPECT_DOUBLE_EQ(Seconds(clock), 0.25);
  clock.SetPaused(false);
  clock.FollowRealTime();  // nothing to follow: still stepping
  clock.FrameDone();
  EXPECT_DOUBLE_EQ(Seconds(clock), 0.5);
}
