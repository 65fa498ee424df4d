/*
 * Reads and writes single pixels straight in a surface's memory, converting between 0x00BBGGRR
 * colours and the surface's own channel masks. SetPixel packs the three channels, stores them and
 * ends in GetPixel, so both widen channels back to 8 bits in one way. The two setters only change
 * context state, which text output reads later.
 */
#include "platform/win/gdi.h"

#include <bit>
#include <cstring>

namespace {

// Puts an 8-bit channel into a mask's bits (the top bits of the channel, as GDI does).
DWORD Pack(int value, DWORD mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  // Red 200 in mask 0xF800 (5 bits from bit 11): 200 >> 3 is 25, stored as 0xC800.
  return (static_cast<DWORD>(value) >> (8 - bits) << shift) & mask;
}

// Fills the low bits with the channel's own top bits, so full 5-bit 31 widens to 255, not 248; 25
// gives 200 | 6 = 206.
int Unpack(DWORD pixel, DWORD mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  DWORD v = (pixel & mask) >> shift;
  return static_cast<int>((v << (8 - bits)) | (v >> (2 * bits - 8 > 0 ? 2 * bits - 8 : 0)));
}

bool Inside(HDC dc, int x, int y) { return dc && x >= 0 && y >= 0 && x < dc->width && y < dc->height; }

}  // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  if (!Inside(dc, x, y)) return static_cast<COLORREF>(-1);
  const DDPIXELFORMAT& f = dc->format;
  DWORD value = Pack(color & 0xFF, f.dwRBitMask) | Pack((color >> 8) & 0xFF, f.dwGBitMask) |
                Pack((color >> 16) & 0xFF, f.dwBBitMask);
  uint8_t* at = dc->pixels + static_cast<size_t>(y) * dc->pitch + static_cast<size_t>(x) * (f.dwRGBBitCount / 8);
  if (f.dwRGBBitCount == 16) {
    uint16_t v = static_cast<uint16_t>(value);
    std::memcpy(at, &v, 2);
  } else {
    std::memcpy(at, &value, 4);
  }
  // Read back, because narrow masks lose low bits.
  return GetPixel(dc, x, y);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!Inside(dc, x, y)) return CLR_INVALID;
  const DDPIXELFORMAT& f = dc->format;
  const uint8_t* at = dc->pixels + static_cast<size_t>(y) * dc->pitch + static_cast<size_t>(x) * (f.dwRGBBitCount / 8);
  DWORD value = 0;
  if (f.dwRGBBitCount == 16) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    value = v;
  } else {
    std::memcpy(&value, at, 4);
  }
  return RGB(Unpack(value, f.dwRBitMask), Unpack(value, f.dwGBitMask), Unpack(value, f.dwBBitMask));
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  COLORREF old = dc->textColor;
  dc->textColor = color;
  return old;
}

int SetBkMode(HDC dc, int mode) {
  int old = dc->backgroundMode;
  dc->backgroundMode = mode;
  return old;
}
