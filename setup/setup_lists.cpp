/*
 * Keeps three dependent lists in which a selection refills what lies below it: a driver its
 * devices and modes, a device its modes. An index outside a list selects nothing (-1) and empties
 * the lists below, so Missing can name the topmost gap and Choose returns null pointers for
 * whatever is not selected. The items hold plain pointers into the catalogue, which must outlive
 * them.
 */
#include "setup/setup_lists.h"

#include <cstdio>

SetupLists::SetupLists(const DriverList& drivers) {
  for (int i = 0; i < drivers.Count(); ++i) drivers_.push_back({drivers.Driver(i)->description, drivers.Driver(i)});
  SelectDriver(0);
}

void SetupLists::SelectDriver(int index) {
  driver_ = index >= 0 && index < static_cast<int>(drivers_.size()) ? index : -1;
  // Devices come first: FillModes reads the device that FillDevices selects.
  FillDevices();
  FillModes();
}

void SetupLists::SelectDevice(int index) {
  device_ = index >= 0 && index < static_cast<int>(devices_.size()) ? index : -1;
  FillModes();
}

void SetupLists::SelectMode(int index) { mode_ = index >= 0 && index < static_cast<int>(modes_.size()) ? index : -1; }

void SetupLists::FillDevices() {
  devices_.clear();
  device_ = -1;
  if (driver_ < 0) return;
  DriverInfo* driver = drivers_[driver_].data;
  for (int i = 0; i < driver->DeviceCount(); ++i)
    devices_.push_back({driver->Device(i)->description, driver->Device(i)});
  if (!devices_.empty()) device_ = 0;
}

void SetupLists::FillModes() {
  modes_.clear();
  mode_ = -1;
  if (device_ < 0) return;
  DeviceInfo* device = devices_[device_].data;
  int vga = -1;
  for (int i = 0; i < device->ModeCount(); ++i) {
    ModeInfo* m = device->Mode(i);
    if (m->bits != 16) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%dx%dx%d", m->width, m->height, 16);
    modes_.push_back({text, m});
    // The index counts the kept 16-bit modes, not the device's: with 640x480x8, 640x480x16 and
    // 800x600x16 it is 0.
    if (m->width == 640 && m->height == 480) vga = static_cast<int>(modes_.size()) - 1;
  }
  if (!modes_.empty()) mode_ = vga >= 0 ? vga : 0;
}

std::string SetupLists::Missing() const {
  if (driver_ < 0) return "No display driver is available.";
  if (device_ < 0) return "This driver has no 3D device: choose another driver.";
  if (mode_ < 0) return "This device offers no 16-bit display mode: choose another driver.";
  return "";
}

SetupChoice SetupLists::Choose(bool fullScreen, bool loop, bool fixVoodoo) const {
  SetupChoice c;
  c.fullScreen = fullScreen;
  c.loop = loop;
  c.fixVoodoo = fixVoodoo;
  c.mode = mode_ >= 0 ? modes_[mode_].data : nullptr;
  c.device = device_ >= 0 ? devices_[device_].data : nullptr;
  c.driver = driver_ >= 0 ? drivers_[driver_].data : nullptr;
  return c;
}
