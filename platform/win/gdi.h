// GDI drawing on a surface's pixels, as much as the show uses: single pixels (the colour-key
// conversion) and one line of text in a fixed font (the device's text output).
// A context is valid between a surface's GetDC and ReleaseDC.
#pragma once
#include <string>

#include "platform/d3d/d3d_types.h"

using COLORREF = DWORD;  // 0x00BBGGRR
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

struct DeviceContext;
using HDC = DeviceContext*;

struct DeviceContext {
  DeviceContext(uint8_t* pixels, int width, int height, int pitch, const DDPIXELFORMAT& format)
      : pixels(pixels), width(width), height(height), pitch(pitch), format(format) {}
  uint8_t* pixels;
  int width, height, pitch;  // pixels, pixels, bytes
  DDPIXELFORMAT format;
  COLORREF textColor = 0;
  int backgroundMode = OPAQUE;
};

// Writes the surface value nearest to the colour; returns the colour written (-1 outside).
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// The colour at (x, y) with each channel widened to 8 bits; CLR_INVALID outside.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
