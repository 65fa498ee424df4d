// The F1 frame rate: nothing until two frames are known, the drawn frames of the last second,
// and the overlay's line for it (blank, measured, or standing while paused).
#include "app/frame_rate_meter.h"

#include <gtest/gtest.h>

#include "app/info_overlay.h"

TEST(FrameRateMeter, CountsTheLastSecondOfDrawnFrames) {
  using namespace std::chrono_literals;
  const FrameRateMeter::Clock::time_point t0 = FrameRateMeter::Clock::time_point{} + 50s;
  FrameRateMeter meter;
  EXPECT_LT(meter.Rate(), 0);
  meter.FrameDrawn(t0);
  EXPECT_LT(meter.Rate(), 0) << "one frame says no rate";
  for (int i = 1; i <= 120; ++i) meter.FrameDrawn(t0 + i * 20ms);  // two seconds at 50 a second
  EXPECT_NEAR(meter.Rate(), 50.0, 0.5);
  meter.FrameDrawn(t0 + 2400ms + 100ms);  // a seek's replay held the drawing for a tenth of a second
  for (int i = 1; i <= 100; ++i) meter.FrameDrawn(t0 + 2500ms + i * 10ms);  // then 100 a second
  EXPECT_NEAR(meter.Rate(), 100.0, 1.0) << "the frames before the last second no longer count";
}

TEST(InfoOverlay, TheRateLineIsBlankUntilMeasuredAndStandsWhilePaused) {
  struct Case {
    double rate;
    bool paused;
    const char* line;
  } cases[] = {{-1, false, ""}, {59.94, false, "59.9 fps"}, {59.94, true, "59.9 fps (before the pause)"}};
  for (const Case& c : cases) {
    OverlayFacts facts;
    facts.partId = 8;
    facts.framesPerSecond = c.rate;
    facts.paused = c.paused;
    EXPECT_EQ(OverlayLines(facts).at(2), c.line);
  }
}
