// The setup dialog's three lists and its choices, apart from any drawing: the drivers of the
// catalogue, the devices of the selected driver, and the 16-bit modes of the selected device, in
// insertion order, each item carrying the catalogue object it shows.
#pragma once
#include <string>
#include <vector>

#include "render/driver_list.h"

struct SetupChoice {
  bool fullScreen = true;
  bool loop = false;
  bool fixVoodoo = false;
  DriverInfo* driver = nullptr;
  DeviceInfo* device = nullptr;
  ModeInfo* mode = nullptr;
};

class SetupLists {
 public:
  template <typename T>
  struct Item {
    std::string text;
    T* data;
  };

  // Fills the driver list and selects its first item (which fills the other two).
  explicit SetupLists(const DriverList& drivers);

  // A new driver refills the device list (first item selected) and then the mode list.
  void SelectDriver(int index);
  // A new device refills the mode list, selecting its last 640 x 480 mode or else the first.
  void SelectDevice(int index);
  void SelectMode(int index);

  const std::vector<Item<DriverInfo>>& Drivers() const { return drivers_; }
  const std::vector<Item<DeviceInfo>>& Devices() const { return devices_; }
  const std::vector<Item<ModeInfo>>& Modes() const { return modes_; }
  int SelectedDriver() const { return driver_; }  // -1: none
  int SelectedDevice() const { return device_; }
  int SelectedMode() const { return mode_; }

  // What Start would miss ("" when a driver, a device and a mode are selected).
  std::string Missing() const;
  // The selected driver, device and mode with the given check-box states.
  SetupChoice Choose(bool fullScreen, bool loop, bool fixVoodoo) const;

 private:
  void FillDevices();
  void FillModes();

  std::vector<Item<DriverInfo>> drivers_;
  std::vector<Item<DeviceInfo>> devices_;
  std::vector<Item<ModeInfo>> modes_;
  int driver_ = -1, device_ = -1, mode_ = -1;
};
