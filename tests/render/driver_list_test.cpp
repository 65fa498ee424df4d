// The catalogue of drivers, devices and modes against machines made by hand.
#include "render/driver_list.h"

#include <gtest/gtest.h>

#include "platform/crt/message_text.h"

namespace {

// The id fills only the first field of the identifier, so id 0 gives a display whose identifier
// equals GUID{}, as the primary one's must.
DisplayInfo Display(const char* description, uint32_t id, std::vector<DisplayMode> modes) {
  DisplayInfo d;
  d.identifier.data1 = id;
  d.description = description;
  d.name = description;
  d.modes = std::move(modes);
  return d;
}

}  // namespace

TEST(DriverList, EveryDisplayIsADriverWithItsDevicesAndModes) {
  DisplayCatalogue machine;
  machine.displays.push_back(Display("Primary", 0, {{640, 480, 16}, {800, 600, 16}}));
  machine.displays.push_back(Display("Second", 42, {{1024, 768, 16}}));
  machine.displays.push_back(Display("Deep only", 43, {{640, 480, 32}, {1024, 768, 32}}));
  machine.displays.push_back(Display("No 3D", 44, {{640, 480, 16}}));
  // Set on the stored copy, since the helper takes no such argument. The display has a 16-bit
  // mode, so the missing 3D device alone accounts for its empty device list.
  machine.displays.back().has3DDevice = false;

  DriverList list;
  list.Enumerate(machine);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Driver(0)->identifier, GUID{}) << "the primary driver is enumerated without an identifier";
  EXPECT_EQ(list.Driver(1)->identifier.data1, 42u);
  EXPECT_EQ(list.Driver(1)->description, "Second");

  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(list.Driver(i)->DeviceCount(), 1);
    const DeviceInfo* device = list.Driver(i)->Device(0);
    EXPECT_TRUE(device->hardware);
    EXPECT_EQ(device->identifier, IID_IDirect3DHALDevice);
    EXPECT_FALSE(device->description.empty());
  }
  const DeviceInfo* second = list.Driver(1)->Device(0);
  ASSERT_EQ(second->ModeCount(), 1);
  EXPECT_EQ(second->Mode(0)->width, 1024);
  EXPECT_EQ(second->Mode(0)->bits, 16);

  // Enumerating does not filter by depth: both 32-bit modes are kept, and whoever wants 16 bits
  // has to look at each mode's depth.
  const DeviceInfo* deep = list.Driver(2)->Device(0);
  ASSERT_EQ(deep->ModeCount(), 2) << "every depth is stored";
  for (int m = 0; m < deep->ModeCount(); ++m) EXPECT_NE(deep->Mode(m)->bits, 16) << "so it offers no 16-bit mode";

  EXPECT_EQ(list.Driver(3)->DeviceCount(), 0) << "a driver without 3D stays, with nothing below it";
}

// Twelve displays of 120 modes overflow both lists. What is beyond the limits is dropped without
// an error, and the entries reported first are the ones kept: mode 99 has width 320 + 99 = 419. No
// display at all, by contrast, is an error that Enumerate throws.
TEST(DriverList, LimitsAndTheEmptyMachine) {
  DisplayCatalogue machine;
  std::vector<DisplayMode> many;
  for (int i = 0; i < 120; ++i) many.push_back({320 + i, 240, 16});
  for (uint32_t i = 0; i < 12; ++i) machine.displays.push_back(Display("Display", i, many));
  DriverList list;
  list.Enumerate(machine);
  EXPECT_EQ(list.Count(), DriverList::kMaxDrivers);
  EXPECT_EQ(list.Driver(9)->Device(0)->ModeCount(), DeviceInfo::kMaxModes);
  EXPECT_EQ(list.Driver(9)->Device(0)->Mode(99)->width, 320 + 99) << "the first hundred, in report order";

  DriverList none;
  try {
    none.Enumerate(DisplayCatalogue{});
    // Reached only when nothing was thrown; an exception of another type passes the handler by and
    // fails the test as well.
    FAIL() << "an empty machine must throw";
  } catch (const MessageText& e) {
    EXPECT_STREQ(e.what(), "Could not find any suitable D3D driver.");
  }
}
