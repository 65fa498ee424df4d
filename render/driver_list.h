// The catalogue of what the machine offers, built once when the render device is constructed:
// DirectDraw drivers, the hardware 3D devices of each, and the display modes of each device.
// The setup dialog shows it; the chosen driver, device and mode drive the display set-up.
// Each level owns its children and deletes them in order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d/ddraw.h"

class ModeInfo {
 public:
  virtual ~ModeInfo() = default;
  int width = 0, height = 0;  // pixels
  int bits = 0;               // bits per pixel; every depth is kept, the dialog offers the 16-bit ones
};

class DeviceInfo {
 public:
  static constexpr int kMaxModes = 100;  // further modes are not stored
  virtual ~DeviceInfo();
  // Stores the modes EnumDisplayModes reports on ddraw4 (the driver's), in report order.
  void EnumerateModes(IDirectDraw4* ddraw4);
  int ModeCount() const { return static_cast<int>(modes.size()); }
  ModeInfo* Mode(int index) const { return modes[index].get(); }  // index 0..ModeCount()-1

  GUID identifier;  // passed to IDirect3D3::CreateDevice; all zero when none was given
  std::string description, name;
  bool hardware = true;  // every listed device is a hardware device
  std::vector<std::unique_ptr<ModeInfo>> modes;
};

class DriverInfo {
 public:
  static constexpr int kMaxDevices = 10;  // further devices are not stored
  virtual ~DriverInfo();
  // Stores the hardware 3D devices of this driver with their modes. A driver whose DirectDraw or
  // Direct3D cannot be had keeps no devices.
  void EnumerateDevices(const DisplayCatalogue& catalogue);
  int DeviceCount() const { return static_cast<int>(devices.size()); }
  DeviceInfo* Device(int index) const { return devices[index].get(); }  // index 0..DeviceCount()-1

  std::vector<std::unique_ptr<DeviceInfo>> devices;
  GUID identifier;  // all zero for the primary display driver
  std::string description, name;
};

class DriverList {
 public:
  static constexpr int kMaxDrivers = 10;  // further drivers are not stored
  virtual ~DriverList();
  // Fills the list with every driver of the catalogue (with or without devices).
  // Throws "Could not find any suitable D3D driver." when none is found.
  void Enumerate(const DisplayCatalogue& catalogue);
  int Count() const { return static_cast<int>(drivers.size()); }
  DriverInfo* Driver(int index) const { return drivers[index].get(); }  // index 0..Count()-1

  std::vector<std::unique_ptr<DriverInfo>> drivers;
};
