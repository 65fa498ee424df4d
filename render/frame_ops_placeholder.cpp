// Temporary bodies for the render device's frame operations, so the application links while the
// display set-up is being written. Delete this file when the real ones land.
#include "render/render_device.h"

int RenderDevice::CreateDevice(int, int, int) { return 1; }
void RenderDevice::ClearFrame(bool) {}
void RenderDevice::Present() {}
void RenderDevice::DrawText(int, int, DWORD, const char*, ...) {}
void RenderDevice::UpdateWindowRects(const RECT&, const RECT&) {}
