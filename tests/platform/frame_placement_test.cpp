// Where the window's presenter puts a frame on a larger target, for each --scale choice, and the
// size a window too large for the screen is scaled down to.
#include <gtest/gtest.h>

#include "platform/win/frame_presenter.h"
#include "platform/win/window.h"

TEST(PlaceFrame, EachScalingOnWideTallAndSmallTargets) {
  struct Case {
    int targetWidth, targetHeight;
    FrameScaling scaling;
    FrameRect expected;
  } cases[] = {
      {1920, 1080, FrameScaling::kFit, {240, 0, 1440, 1080}},      // bars left and right
      {1024, 1024, FrameScaling::kFit, {0, 128, 1024, 768}},       // bars above and below
      {1920, 1080, FrameScaling::kInteger, {320, 60, 1280, 960}},  // 2x, centred
      {600, 400, FrameScaling::kInteger, {-20, -40, 640, 480}},    // never below 1x
      {1920, 1080, FrameScaling::kStretch, {0, 0, 1920, 1080}},
  };
  for (const Case& c : cases) {
    FrameRect r = PlaceFrame(640, 480, c.targetWidth, c.targetHeight, c.scaling);
    EXPECT_EQ(r.x, c.expected.x) << c.targetWidth << "x" << c.targetHeight;
    EXPECT_EQ(r.y, c.expected.y) << c.targetWidth << "x" << c.targetHeight;
    EXPECT_EQ(r.width, c.expected.width) << c.targetWidth << "x" << c.targetHeight;
    EXPECT_EQ(r.height, c.expected.height) << c.targetWidth << "x" << c.targetHeight;
  }
}

TEST(FitInside, KeepsTheShapeAndLeavesWhatFitsAlone) {
  struct Case {
    int width, height, roomWidth, roomHeight, fitWidth, fitHeight;
  } cases[] = {
      {1600, 1200, 1280, 1024, 1280, 960},   // width decides
      {1600, 1200, 1920, 1000, 1333, 1000},  // height decides
      {800, 600, 1024, 768, 800, 600},      {1024, 768, 1024, 768, 1024, 768},
      {640, 480, 0, 0, 640, 480},  // no room known
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    FitInside(c.width, c.height, c.roomWidth, c.roomHeight, &w, &h);
    EXPECT_EQ(w, c.fitWidth) << c.width << "x" << c.height << " in " << c.roomWidth << "x" << c.roomHeight;
    EXPECT_EQ(h, c.fitHeight) << c.width << "x" << c.height << " in " << c.roomWidth << "x" << c.roomHeight;
  }
}
