// GDI drawing on a surface's pixels, as much as the show uses: single pixels (the colour-key
// conversion) and one line of text in our bitmap font (the device's text output).
// A context is valid between a surface's GetDC and ReleaseDC; fonts live until DeleteObject.
#pragma once
#include <string>

#include "platform/types/d3d_types.h"

using COLORREF = DWORD;  // 0x00BBGGRR
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

struct DeviceContext;
using HDC = DeviceContext*;

// A font: every face is drawn with the bitmap font of platform/win/bitmap_font.h, scaled by whole
// pixels to the height asked for (14 and less: the font as designed).
struct Font {
  int height = 14;  // pixels, cell height
  int scale = 1;    // pixels per font pixel
};
using HFONT = Font*;

struct DeviceContext {
  DeviceContext(uint8_t* pixels, int width, int height, int pitch, const DDPIXELFORMAT& format)
      : pixels(pixels), width(width), height(height), pitch(pitch), format(format) {}
  uint8_t* pixels;
  int width, height, pitch;  // pixels, pixels, bytes
  DDPIXELFORMAT format;
  COLORREF textColor = 0;
  COLORREF backgroundColor = RGB(255, 255, 255);  // fills the text cells when OPAQUE
  int backgroundMode = OPAQUE;
  HFONT font = nullptr;  // selected font; null draws with the font as designed
};

// Writes the surface value nearest to the colour; returns the colour written (-1 outside).
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// The colour at (x, y) with each channel widened to 8 bits; CLR_INVALID outside.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);

// Font creation as GDI takes it; only the height (pixels, its magnitude) changes what is drawn.
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_CHARACTER_PRECIS = 2;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD PROOF_QUALITY = 2;
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face);
// Makes font the context's font; returns the one selected before (null at first).
HFONT SelectObject(HDC dc, HFONT font);
BOOL DeleteObject(HFONT font);
// Draws count characters of text with the top-left of the first cell at (x, y) pixels, in the text
// colour, clipped to the surface. Characters outside ' '..'~' advance as blanks. options and clip
// are not used (the show passes none); dx null. FALSE for a null context or text.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* clip, const char* text, UINT count, const int* dx);
