// The pixel work of picture loading: the display's 16-bit layouts, packing R, G, B into them,
// the in-place conversion of a decoded RGB picture, and the 16.16 nearest-neighbour shrink.
// 16-bit pixels are little-endian words, rows top first, no padding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/types/win_types.h"

constexpr uint16_t kMaxPictureSide = 2048;  // pixels, either side, of any picture the loaders take

enum class PixelLayout {
  Rgb565,  // red mask 0xF800: R in bits 11-15, G in 5-10, B in 0-4
  Rgb555,  // red mask 0x7C00: R in bits 10-14, G in 5-9, B in 0-4, bit 15 zero
  Other,   // any other mask: the loaders leave pixels unconverted
};

constexpr PixelLayout LayoutOfRedMask(DWORD redMask) {
  return redMask == 0xF800 ? PixelLayout::Rgb565 : redMask == 0x7C00 ? PixelLayout::Rgb555 : PixelLayout::Other;
}

// One pixel in a 16-bit layout, each channel keeping the top bits of its 8-bit value (0 for Other).
constexpr uint16_t PackPixel(PixelLayout layout, uint8_t r, uint8_t g, uint8_t b) {
  switch (layout) {
    case PixelLayout::Rgb565: return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    case PixelLayout::Rgb555: return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    case PixelLayout::Other: break;
  }
  return 0;
}

// Rewrites the first pixelCount R, G, B triplets of picture as 16-bit pixels, low byte first,
// the output running behind the input (so its first pixelCount * 2 bytes hold them). With
// Other the bytes are left as they are. picture must hold pixelCount * 3 bytes.
void ConvertRgbInPlace(std::span<uint8_t> picture, size_t pixelCount, PixelLayout layout);

// A destinationWidth x destinationHeight copy of a 16-bit picture, nearest neighbour in 16.16
// fixed point (steps source / destination, accumulators from 0). All sizes at least 1.
std::vector<uint8_t> Resample16(std::span<const uint8_t> source, uint32_t sourceWidth, uint32_t sourceHeight,
                                uint32_t destinationWidth, uint32_t destinationHeight);
