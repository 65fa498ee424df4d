// The RGB to 16-bit conversion and the nearest-neighbour shrink.
#include "assets/texture_pixels.h"

#include <cstring>

// Packs RGB triplets into 16-bit pixels within their own buffer, and scales 16-bit pictures by
// copying whole pixels, so a picture must be converted before it is resampled.
void ConvertRgbInPlace(std::span<uint8_t> picture, size_t pixelCount, PixelLayout layout) {
  if (layout == PixelLayout::Other || pixelCount * 3 > picture.size()) return;
  uint8_t* pixels = picture.data();
  for (size_t i = 0; i < pixelCount; ++i) {
    // All three channels are read before either byte is written, as pixel 0 overwrites its own R
    // and G. Later writes at 2 * i stay behind the next read at 3 * (i + 1).
    uint16_t value = PackPixel(layout, pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]);
    pixels[2 * i] = static_cast<uint8_t>(value);
    pixels[2 * i + 1] = static_cast<uint8_t>(value >> 8);
  }
}

std::vector<uint8_t> Resample16(std::span<const uint8_t> source, uint32_t sourceWidth, uint32_t sourceHeight,
                                uint32_t destinationWidth, uint32_t destinationHeight) {
  std::vector<uint8_t> destination(size_t{destinationWidth} * destinationHeight * 2);
  // A source that is too short gives a picture of zeros in the full size asked for.
  if (source.size() < size_t{sourceWidth} * sourceHeight * 2) return destination;
  // From 1024 to 256 the step is 262144, or 4.0, taking columns 0, 4, 8. Rounding down keeps the
  // last index inside the source.
  const uint32_t stepX = sourceWidth * 65536u / destinationWidth;  // 16.16
  const uint32_t stepY = sourceHeight * 65536u / destinationHeight;
  uint8_t* out = destination.data();
  uint32_t rowAccumulator = 0;
  for (uint32_t y = 0; y < destinationHeight; ++y, rowAccumulator += stepY) {
    const uint8_t* row = source.data() + size_t{rowAccumulator >> 16} * sourceWidth * 2;
    uint32_t columnAccumulator = 0;
    for (uint32_t x = 0; x < destinationWidth; ++x, columnAccumulator += stepX, out += 2)
      std::memcpy(out, row + size_t{columnAccumulator >> 16} * 2, 2);
  }
  return destination;
}
