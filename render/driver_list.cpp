// Enumeration of drivers, devices and modes through the DirectDraw and Direct3D enumeration
// callbacks. Each callback stores what it is told and asks for more; the limits of each level
// only stop the storing, never the enumeration.
#include "render/driver_list.h"

#include "platform/crt/message_text.h"
#include "platform/d3d/d3d.h"

namespace {

// Destroys the children in array order (the order they were found).
template <typename T>
void DeleteInOrder(std::vector<std::unique_ptr<T>>& items) {
  // The standard does not fix the order in which a vector destroys its elements, so each one is
  // reset explicitly before the empty pointers are cleared.
  for (auto& item : items) item.reset();
  items.clear();
}

HRESULT StoreMode(DDSURFACEDESC2* desc, void* context) {
  auto* device = static_cast<DeviceInfo*>(context);
  // At the limit the mode is dropped, yet the return value still asks for the next one.
  if (device->ModeCount() < DeviceInfo::kMaxModes) {
    auto mode = std::make_unique<ModeInfo>();
    mode->width = static_cast<int>(desc->dwWidth);
    mode->height = static_cast<int>(desc->dwHeight);
    mode->bits = static_cast<int>(desc->ddpfPixelFormat.dwRGBBitCount);
    device->modes.push_back(std::move(mode));
  }
  return DDENUMRET_OK;
}

// An enumeration callback gets a single context pointer, so this bundles the two things
// StoreDevice needs. It lives on the stack of EnumerateDevices, which is enough because the
// callbacks run before EnumDevices returns.
struct DeviceEnumeration {
  DriverInfo* driver;
  IDirectDraw4* ddraw4;
};

HRESULT StoreDevice(GUID* identifier, const char* description, const char* name, D3DDEVICEDESC* hardware,
                    D3DDEVICEDESC*, void* context) {
  auto* e = static_cast<DeviceEnumeration*>(context);
  if (hardware == nullptr || hardware->dwFlags == 0) return DDENUMRET_OK;  // software-only device
  if (e->driver->DeviceCount() >= DriverInfo::kMaxDevices) return DDENUMRET_OK;
  auto device = std::make_unique<DeviceInfo>();
  if (identifier) device->identifier = *identifier;
  device->description = description ? description : "";
  device->name = name ? name : "";
  device->hardware = true;
  // Modes are read now, while EnumerateDevices still holds the DirectDraw object; it is released
  // once the enumeration ends.
  device->EnumerateModes(e->ddraw4);
  e->driver->devices.push_back(std::move(device));
  return DDENUMRET_OK;
}

struct DriverEnumeration {
  DriverList* list;
  const DisplayCatalogue* catalogue;
};

// Fills in a driver with all its devices and modes before adding it to the list. TRUE means
// continue here, unlike the DDENUMRET codes of the other two callbacks.
BOOL StoreDriver(GUID* identifier, const char* description, const char* name, void* context, void*) {
  auto* e = static_cast<DriverEnumeration*>(context);
  if (e->list->Count() >= DriverList::kMaxDrivers) return TRUE;
  auto driver = std::make_unique<DriverInfo>();
  if (identifier) driver->identifier = *identifier;
  driver->description = description ? description : "";
  driver->name = name ? name : "";
  driver->EnumerateDevices(*e->catalogue);
  e->list->drivers.push_back(std::move(driver));
  return TRUE;
}

}  // namespace

DeviceInfo::~DeviceInfo() { DeleteInOrder(modes); }

// No flags and no filter description ask for the display modes without narrowing them. The context
// is this object, which StoreMode casts back to DeviceInfo.
void DeviceInfo::EnumerateModes(IDirectDraw4* ddraw4) { ddraw4->EnumDisplayModes(0, nullptr, this, &StoreMode); }

DriverInfo::~DriverInfo() { DeleteInOrder(devices); }

// Opens the driver just long enough to list its devices. A failure returns quietly, so the driver
// stays in the list with no devices.
void DriverInfo::EnumerateDevices(const DisplayCatalogue& catalogue) {
  IDirectDraw* ddraw = nullptr;
  if (FAILED(DirectDrawCreate(catalogue, &identifier, &ddraw, nullptr))) return;
  IDirectDraw4* ddraw4 = nullptr;
  if (FAILED(ddraw->QueryInterface(&ddraw4))) {
    ddraw->Release();
    return;
  }
  IDirect3D3* d3d = nullptr;
  if (SUCCEEDED(ddraw4->QueryInterface(&d3d))) {
    DeviceEnumeration e{this, ddraw4};
    d3d->EnumDevices(&StoreDevice, &e);
    d3d->Release();
  }
  // QueryInterface added a reference of its own, so both interfaces have to be released, in either
  // order.
  ddraw->Release();
  ddraw4->Release();
}

DriverList::~DriverList() { DeleteInOrder(drivers); }

void DriverList::Enumerate(const DisplayCatalogue& catalogue) {
  // A repeated call starts afresh: the earlier entries are destroyed here, so pointers into the
  // old list must not be used afterwards.
  DeleteInOrder(drivers);
  DriverEnumeration e{this, &catalogue};
  DirectDrawEnumerateEx(catalogue, &StoreDriver, &e,
                        DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES);
  if (Count() == 0) ThrowMessageText("Could not find any suitable D3D driver.");
}
