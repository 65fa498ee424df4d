// Per-frame operations of the render device: clearing, presenting the back buffer (into the
// window, or by flipping in full screen), the one-line text output through the back buffer's
// drawing context, and whether draws touch pixels at all. Results are stored, never reported: a
// refused frame is just not shown.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "render/render_device.h"

#include "platform/d3d/device_rasterizer.h"

void RenderDevice::ClearFrame(bool zOnly) {
  DWORD flags = zOnly ? D3DCLEAR_ZBUFFER : D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
  lastResult = viewport->Clear2(1, &clearRect, flags, clearColor, 1.0f, 0);
}

void RenderDevice::Present() {
  if (windowed) {
    if (backSurface->IsLost() == DDERR_SURFACELOST) backSurface->Restore();
    if (frontSurface->IsLost() == DDERR_SURFACELOST) frontSurface->Restore();
    lastDDResult = frontSurface->Blt(&destRect, backSurface, &sourceRect, DDBLT_ASYNC, nullptr);
  } else {
    lastDDResult = frontSurface->Flip(nullptr, 0);
  }
  if (lastDDResult == DDERR_SURFACELOST) frontSurface->Restore();
}

void RenderDevice::DrawText(int x, int y, DWORD color, const char* format, ...) {
  char text[300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);

  HDC dc = nullptr;
  if (FAILED(backSurface->GetDC(&dc))) return;
  HFONT previous = SelectObject(dc, font);
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::strlen(text)), nullptr);
  SelectObject(dc, previous);
  backSurface->ReleaseDC(dc);
}

void RenderDevice::SetDrawPixels(bool draw) { device->Rasterizer().SetSkipRasterization(!draw); }

void RenderDevice::UpdateWindowRects(const RECT& source, const RECT& destination) {
  sourceRect = source;
  destRect = destination;
  halfWidth = width / 2;
  halfHeight = height / 2;
}
