// The show looping ("Loop Demo") for ten passes at a coarse fixed step, headless: what the first
// pass leaves held must not grow over the next nine. Long (a few minutes): it runs only when
// QUILLON_SOAK is set, e.g. QUILLON_SOAK=1 build/quillon-tests --gtest_filter='Soak.*'.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/demo_app.h"
#include "shell/entry.h"
#include "tests/support/one_display.h"

namespace {

// A field of /proc/self/status in kilobytes ("VmRSS": resident now, "VmHWM": peak resident).
long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field + ":")) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

struct Memory {
  long resident = 0, peak = 0;  // kilobytes
};

// Counts passes (show time falls back when the show starts over) and ends the show after the
// tenth, noting the memory at the end of the first and of the tenth.
class PassCounter final : public FrameListener {
 public:
  bool FramePresented(DemoApp&, double showTime) override {
    if (showTime < lastTime_) {
      ++passes;
      Memory now{StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM")};
      std::printf("after pass %d: resident %ld kB, peak %ld kB\n", passes, now.resident, now.peak);
      if (passes == 1) afterFirst = now;
      if (passes == 2) afterSecond = now;
      if (passes == 10) afterTenth = now;
    }
    lastTime_ = showTime;
    return passes < 10;
  }
  int passes = 0;
  Memory afterFirst, afterSecond, afterTenth;

 private:
  double lastTime_ = 0;
};

TEST(Soak, TenLoopedPassesHoldNoMoreMemoryThanTheFirst) {
  if (std::getenv("QUILLON_SOAK") == nullptr) GTEST_SKIP() << "set QUILLON_SOAK to run the ten-pass soak";
  Desktop desktop{DesktopOptions{.headless = true}};
  FixedStepClock clock{2};
  DisplayCatalogue catalogue = OneDisplay({{320, 240, 16}});
  AppOptions options = WindowedShow(320, 240);
  options.loop = true;
  PassCounter passes;
  EXPECT_EQ(RunShow(desktop, clock, catalogue, options, &passes), 0);
  ASSERT_EQ(passes.passes, 10);
  // Allocator slack only: a texture, scene or vertex buffer kept per pass would show as megabytes.
  // The first change of pass (the end's resources still held as the start loads again) may lift
  // the peak once; from then on every pass ends where the second did.
  EXPECT_LE(passes.afterTenth.peak, passes.afterFirst.peak + 4096);
  EXPECT_LE(passes.afterTenth.resident, passes.afterFirst.resident + 4096);
  EXPECT_LE(passes.afterTenth.peak, passes.afterSecond.peak + 512);
  EXPECT_LE(passes.afterTenth.resident, passes.afterSecond.resident + 512);
}

}  // namespace
