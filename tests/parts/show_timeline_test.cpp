// The whole show on the fixed-step clock, headless and without pixels: when each part of the
// second half hands over, that the show ends by itself, and that with looping on a second pass
// starts again at show time 0 and hands over at the same show times as the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/demo_app.h"
#include "shell/entry.h"
#include "show/show_director.h"
#include "tests/support/one_display.h"

namespace {

// One hand-over as the frames show it: the first frame after which `to` is the current part.
struct Handover {
  int from, to;
  double showTime;
  bool operator==(const Handover&) const = default;
};

// Records the hand-overs; ends the show when the given number of passes has begun again.
class TimelineListener final : public FrameListener {
 public:
  explicit TimelineListener(int passes) : passes_(passes) {}
  bool FramePresented(DemoApp& app, double showTime) override {
    if (done_) return false;  // the main loop takes the quit on its next turn: one more frame
    int part = app.Director()->currentPart;
    if (restarted_) restartTimes.push_back(showTime);
    restarted_ = false;
    if (part != last_) {
      handovers.push_back({last_, part, showTime});
      last_ = part;
      restarted_ = part == 10;
      if (restarted_ && ++restarts_ == passes_) done_ = true;
      return !done_;
    }
    return true;
  }
  std::vector<Handover> handovers;
  std::vector<double> restartTimes;  // show time of the first frame drawn after each restart

 private:
  bool restarted_ = false, done_ = false;
  int passes_, restarts_ = 0;
  int last_ = 10;
};

struct TimelineFixture : ::testing::Test {
  TimelineFixture() {
    catalogue = OneDisplay({{160, 120, 16}});
    catalogue.device.threads = 1;
    catalogue.device.skipRasterization = true;
    options.noSetup = true;
    options.fullScreen = false;
    options.modeWidth = 160;
    options.modeHeight = 120;
  }
  // Plays the show; returns the main loop's status.
  int Play(TimelineListener& listener) {
    DemoApp app(desktop, clock, catalogue, options);
    app.SetFrameListener(&listener);
    g_application = &app;
    int status = app.Run();
    g_application = nullptr;
    return status;
  }

  Desktop desktop{DesktopOptions{.headless = true}};
  FixedStepClock clock{4};  // frame n shows time n / 4
  DisplayCatalogue catalogue;
  AppOptions options;
};

// The second half's bounds at 4 steps a second: each part hands over on its first frame past
// its bound (at or past it for the interlude).
const Handover kSecondHalf[] = {
    {5, 7, 240.5},
    {7, 9, 287.25},
    {9, 2, 297.0},
    {2, 11, 395.25},
};

void ExpectSecondHalf(const std::vector<Handover>& pass) {
  for (const Handover& h : kSecondHalf) {
    bool found = false;
    for (const Handover& seen : pass)
      if (seen.from == h.from && seen.to == h.to) {
        EXPECT_EQ(seen.showTime, h.showTime) << h.from << " -> " << h.to;
        found = true;
      }
    EXPECT_TRUE(found) << h.from << " -> " << h.to;
  }
}

}  // namespace

TEST_F(TimelineFixture, TheShowPlaysToItsEndAndEachPartHandsOverAtItsBound) {
  TimelineListener listener(1);
  EXPECT_EQ(Play(listener), 0);
  ExpectSecondHalf(listener.handovers);
  ASSERT_FALSE(listener.handovers.empty());
  EXPECT_EQ(listener.handovers.back(), (Handover{11, 1, 437.25}));
}

TEST_F(TimelineFixture, ALoopingShowStartsAgainAtZeroAndHandsOverAtTheSameTimes) {
  options.loop = true;
  TimelineListener listener(2);
  EXPECT_EQ(Play(listener), 0);
  const std::vector<Handover>& all = listener.handovers;
  // Pass one ends with 11 -> 10 past 437 s; the frame after it is drawn at show time 0 again.
  auto restart = std::find(all.begin(), all.end(), Handover{11, 10, 437.25});
  ASSERT_NE(restart, all.end());
  std::vector<Handover> first(all.begin(), restart), second(restart + 1, all.end());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back(), (Handover{11, 10, 437.25}));
  second.pop_back();
  // The switch restarts the clock inside the last frame, so the next frame comes one step later.
  EXPECT_EQ(listener.restartTimes, std::vector<double>{0.25});
  EXPECT_EQ(first, second);
  ExpectSecondHalf(second);
}
