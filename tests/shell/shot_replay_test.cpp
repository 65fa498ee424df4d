// Headless shots reach their times by the replay (no pixel drawn before the shot's frame): the
// PNGs they write equal, byte for byte, those of a run that draws every frame, at one time
// inside every part of the show, all taken in one pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/demo_app.h"
#include "shell/screenshot_listener.h"
#include "tests/support/one_display.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the shots with every frame drawn (full) or replayed up to each shot (headless).
void TakeShots(const std::vector<ShotRequest>& shots, bool headless) {
  Desktop desktop(DesktopOptions{.headless = true, .messageBoxes = false});
  DisplayCatalogue catalogue = OneDisplay({{160, 120, 16}});
  AppOptions options = WindowedShow(160, 120);
  options.noAudio = true;
  options.headless = headless;
  FixedStepClock clock(5);  // coarse steps: the drawn run stays short
  ScreenshotListener listener(shots);
  DemoApp app(desktop, clock, catalogue, options);
  app.SetFrameListener(&listener);
  app.Run();
  ASSERT_TRUE(listener.Written()) << listener.Error();
}

}  // namespace

TEST(ShotReplay, ReplayedShotsEqualFullyDrawnOnesInEveryPart) {
  // One time inside each of the ten parts, in play order.
  const double times[] = {20, 45.3, 80, 130, 180.1, 225, 260, 292, 340, 420};
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  std::vector<ShotRequest> drawn, replayed;
  for (double t : times) {
    drawn.push_back({t, (dir / ("drawn-" + std::to_string(t) + ".png")).string()});
    replayed.push_back({t, (dir / ("replayed-" + std::to_string(t) + ".png")).string()});
  }
  TakeShots(drawn, false);
  TakeShots(replayed, true);
  for (size_t i = 0; i < drawn.size(); ++i) {
    std::string a = Contents(drawn[i].file), b = Contents(replayed[i].file);
    ASSERT_FALSE(a.empty()) << drawn[i].file;
    EXPECT_TRUE(a == b) << "the replayed shot at " << times[i] << " s differs from the drawn one";
  }
}
