// The machine as SDL reports it (the dummy video driver in tests) and without any display.
#include "platform/win/display_catalogue.h"

#include <gtest/gtest.h>

namespace {

bool Has(const std::vector<DisplayMode>& modes, int width, int height) {
  for (const DisplayMode& m : modes)
    if (m.width == width && m.height == height && m.bits == 16) return true;
  return false;
}

}  // namespace

TEST(DisplayCatalogue, SdlDisplaysBecomeDriversWithTheClassicSizes) {
  Desktop desktop{DesktopOptions{.headless = false, .messageBoxes = false}};
  if (!desktop.HasDisplay()) GTEST_SKIP() << "SDL has no video driver here: " << desktop.NoDisplayReason();
  DisplayCatalogue machine = BuildDisplayCatalogue(desktop, DeviceSettings::Classic());
  ASSERT_GE(machine.displays.size(), 1u);
  EXPECT_EQ(machine.displays[0].identifier, GUID{});
  EXPECT_FALSE(machine.device.multitexture);
  for (size_t i = 0; i < machine.displays.size(); ++i) {
    const auto& modes = machine.displays[i].modes;
    EXPECT_TRUE(Has(modes, 640, 480) && Has(modes, 1600, 1200));
    if (i > 0) {
      EXPECT_NE(machine.displays[i].identifier, GUID{});
    }
  }
}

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
