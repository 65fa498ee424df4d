// The render device's life: construction (window check, version probe, driver catalogue, camera
// values), the failure channel, and the release of everything it created, in the order the
// objects depend on each other.
#include "render/render_device.h"

#include <cstdarg>
#include <cstdio>

#include "platform/crt/message_text.h"

namespace {

template <typename T>
void ReleaseObject(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

RenderDevice::RenderDevice(HWND window, const DisplayCatalogue& catalogue, DirectXProbe probe)
    : window_(window), catalogue_(catalogue) {
  if (window == nullptr) Fail("DDraw : Invalid Window handle (0x%X)", 0u);
  DirectXVersion found = probe();
  if (found.version < 0x600)
    Fail("Found DirectX %d, DirectX 6 or higher required.", static_cast<int>(found.version / 256));
  drivers.Enumerate(catalogue_);
  ChooseFirst();
}

RenderDevice::~RenderDevice() {
  if (font) DeleteObject(font);
  ReleaseObject(viewport);
  ReleaseObject(device);
  ReleaseObject(material);  // after the device, which keeps a table of the materials it knows
  ReleaseObject(light);
  ReleaseObject(zBuffer);
  ReleaseObject(backSurface);
  ReleaseObject(backClipper);
  ReleaseObject(d3d);
  transformStack.Clear();
  ReleaseObject(windowClipper);
  ReleaseObject(frontSurface);
  ReleaseObject(ddraw4);  // an exclusive DirectDraw gives the display mode back here
  ReleaseObject(ddraw);
}

void RenderDevice::Fail(const char* format, ...) {
  char text[300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw MessageText(text);
}

void RenderDevice::AttachDevice(IDirect3DDevice3* device3d) {
  if (device3d) device3d->AddRef();
  ReleaseObject(device);
  device = device3d;
}

// The setup dialog's initial selection: first driver, its first device, the 640 x 480 16-bit
// mode or else the first 16-bit one. A run without the dialog sets up with this choice.
void RenderDevice::ChooseFirst() {
  chosenDriver = drivers.Driver(0);
  chosenDevice = chosenDriver->DeviceCount() > 0 ? chosenDriver->Device(0) : nullptr;
  chosenMode = nullptr;
  if (chosenDevice == nullptr) return;
  for (int i = 0; i < chosenDevice->ModeCount(); ++i) {
    ModeInfo* mode = chosenDevice->Mode(i);
    if (mode->bits != 16) continue;
    if (chosenMode == nullptr || (mode->width == 640 && mode->height == 480)) chosenMode = mode;
  }
}
