// The machine without any display, and the modes a display offers. (SDL's own displays are read
// on a private X server: window_presentation_test.cpp.)
#include "platform/d3d/display_catalogue.h"

#include <gtest/gtest.h>

TEST(DisplayCatalogue, NoDisplayGivesOneOffscreenDriver) {
  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
  DisplayCatalogue machine = BuildDisplayCatalogue(desktop, DeviceSettings{});
  ASSERT_EQ(machine.displays.size(), 1u);
  EXPECT_EQ(machine.displays[0].identifier, GUID{});
  EXPECT_EQ(machine.displays[0].modes.size(), 5u);
}

TEST(DisplayCatalogue, DisplaySizesMergeWithTheClassicOnes) {
  auto modes = SixteenBitModes({{1920, 1080, 32}, {800, 600, 24}, {1920, 1080, 16}, {0, 0, 16}});
  ASSERT_EQ(modes.size(), 6u);
  EXPECT_EQ(modes[1].width, 800);
  EXPECT_EQ(modes.back().width, 1920);
  EXPECT_EQ(modes.back().bits, 16);
}
