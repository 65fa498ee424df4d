#include "render/render_device.h"

RenderDevice::RenderDevice(HWND window, const DisplayCatalogue& catalogue) : window_(window), catalogue_(catalogue) {}

RenderDevice::~RenderDevice() = default;
