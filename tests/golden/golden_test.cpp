// The golden pictures: the show headless at 160 x 120 on a coarse fixed step, one pass, its frame
// at the start of each part and one inside it compared with tests/golden/*.png, within a
// tolerance. Any change to what the show draws fails here until the pictures are made anew on
// purpose: scripts/update-goldens rewrites them (QUILLON_UPDATE_GOLDENS=1) and names those that
// changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_app.h"
#include "platform/clock/clock.h"
#include "platform/win/presenters.h"
#include "platform/png/png_file.h"
#include "tests/support/one_display.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;  // pixels
constexpr int kSteps = 4;                   // clock steps a second: the whole show in ~1750 frames

// A channel may differ by this much (rounding in a changed but equivalent path) ...
constexpr int kChannelTolerance = 12;
// ... and this share of the pixels by more (an edge that moved by a pixel).
constexpr double kPixelShareTolerance = 0.002;

struct Shot {
  const char* name;  // the file under tests/golden/, without ".png"
  double seconds;    // show time: the first frame at or after it
};

// Each part near its start (past a fade from black) and once inside it.
constexpr Shot kShots[] = {
    {"00-opening-start", 0.0},   {"01-opening-inside", 17.0},  {"02-cave-start", 34.1},
    {"03-cave-inside", 45.0},    {"04-cemetery-start", 57.6},  {"05-cemetery-inside", 80.0},
    {"06-gallery-start", 108.5}, {"07-gallery-inside", 130.0}, {"08-tower-start", 158.0},
    {"09-tower-inside", 185.0},  {"10-sphere-start", 211.0},   {"11-sphere-inside", 225.0},
    {"12-water-start", 240.5},   {"13-water-inside", 265.0},   {"14-rain-start", 288.0},
    {"15-rain-inside", 292.0},   {"16-city-start", 299.0},     {"17-city-inside", 340.0},
    {"18-credits-start", 396.0}, {"19-credits-inside", 415.0},
};

struct Frames final : FrameListener {
  bool FramePresented(DemoApp& app, double showTime) override {
    if (next < std::size(kShots) && showTime >= kShots[next].seconds) {
      pictures.push_back(static_cast<OffscreenPresenter*>(app.window->Presenter())->Rgb());
      ++next;
    }
    return next < std::size(kShots);
  }
  size_t next = 0;
  std::vector<std::vector<uint8_t>> pictures;
};

// How many pixels differ beyond the channel tolerance.
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int count = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int{a[i + c]} - int{b[i + c]}) > kChannelTolerance) {
        ++count;
        break;
      }
  return count;
}

}  // namespace

TEST(Golden, ShotsOfEveryPartMatchTheirPictures) {
  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
  DisplayCatalogue catalogue = OneDisplay({{kWidth, kHeight, 16}});
  AppOptions options = WindowedShow(kWidth, kHeight);
  options.noAudio = true;
  options.threads = 2;

  FixedStepClock clock(kSteps);
  Frames frames;
  {
    DemoApp app(desktop, clock, catalogue, options);
    app.SetFrameListener(&frames);
    app.Run();
  }
  ASSERT_EQ(frames.pictures.size(), std::size(kShots)) << "the show ended before its last shot";

  const std::filesystem::path folder = std::filesystem::path(QUILLON_SOURCE_DIR) / "tests" / "golden";
  const bool update = std::getenv("QUILLON_UPDATE_GOLDENS") != nullptr;
  const int allowed = static_cast<int>(kWidth * kHeight * kPixelShareTolerance);
  for (size_t i = 0; i < std::size(kShots); ++i) {
    const std::filesystem::path file = folder / (std::string(kShots[i].name) + ".png");
    const std::vector<uint8_t>& shown = frames.pictures[i];
    PngPicture golden = ReadPng(file);
    if (update) {
      if (golden.pixels == shown) continue;
      ASSERT_EQ(WritePng(file.string(), shown, kWidth, kHeight), "") << file;
      std::printf("changed: %s\n", file.filename().c_str());
      continue;
    }
    ASSERT_EQ(golden.width, kWidth) << file << " is missing or of another size (scripts/update-goldens makes it)";
    ASSERT_EQ(golden.height, kHeight) << file;
    EXPECT_LE(DifferingPixels(golden.pixels, shown), allowed)
        << kShots[i].name << " (" << kShots[i].seconds << " s) no longer looks like " << file
        << "; if the change is meant, run scripts/update-goldens";
  }
}
