// The first half of the show played headless on the fixed-step clock: the show time of every
// part switch from the opening to the tower, at two step rates.
#include <gtest/gtest.h>

#include <vector>

#include "app/demo_app.h"
#include "shell/entry.h"
#include "show/show_director.h"
#include "tests/support/one_display.h"

namespace {

struct Switch {
  int from, to;
  double time;  // show time of the frame whose run switched
};

// Records every change of the director's current part, and ends the show on reaching part 12.
class SwitchRecorder final : public FrameListener {
 public:
  bool FramePresented(DemoApp& app, double) override {
    ShowDirector& d = *app.Director();
    // The clock steps after this call: the show time now is the one the frame was drawn for.
    if (d.currentPart != part_) switches.push_back({part_, d.currentPart, d.ShowTime()});
    part_ = d.currentPart;
    return part_ != 12;
  }
  std::vector<Switch> switches;

 private:
  int part_ = 10;
};

// The show time of the first step k of the clock (k / rate, as the director reads it) past bound.
double FirstStepPast(double bound, int rate) {
  for (int64_t k = 0;; ++k)
    if (static_cast<double>(k) * (1.0 / rate) > bound) return static_cast<double>(k) * (1.0 / rate);
}

std::vector<Switch> PlayToTheTower(int rate) {
  Desktop desktop{DesktopOptions{.headless = true}};
  FixedStepClock clock{rate};
  DisplayCatalogue catalogue = OneDisplay({{160, 120, 16}});
  catalogue.device.threads = 1;
  catalogue.device.skipRasterization = true;
  AppOptions options = WindowedShow(160, 120);
  DemoApp app(desktop, clock, catalogue, options);
  SwitchRecorder recorder;
  app.SetFrameListener(&recorder);
  g_application = &app;
  app.Run();
  g_application = nullptr;
  return recorder.switches;
}

}  // namespace

TEST(ShowSwitches, TheFirstHalfHandsOverOnTheFirstFramePastEachBound) {
  for (int rate : {60, 24}) {
    SCOPED_TRACE(rate);
    std::vector<Switch> s = PlayToTheTower(rate);
    ASSERT_EQ(s.size(), 4u);
    const int order[5] = {10, 8, 6, 3, 12};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(s[i].from, order[i]);
      EXPECT_EQ(s[i].to, order[i + 1]);
    }
    EXPECT_EQ(s[0].time, FirstStepPast(34, rate));
    // The cave ends on the first frame whose animation frame, counted from its start, exceeds 1548.
    const float caveStart = static_cast<float>(s[0].time);
    double caveEnd = s[0].time;
    while (static_cast<int32_t>((caveEnd - caveStart) * 66) <= 1548) caveEnd = FirstStepPast(caveEnd, rate);
    EXPECT_EQ(s[1].time, caveEnd);
    EXPECT_NEAR(s[1].time, 57.5, 0.1);
    EXPECT_EQ(s[2].time, FirstStepPast(107, rate));
    EXPECT_EQ(s[3].time, FirstStepPast(156, rate));
  }
}
