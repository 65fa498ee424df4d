// 24-bit run-length TGA pictures read through ResourceFile: the size, and the decoding into
// 16-bit pixels of the display's layout. Failures are thrown as message texts naming the file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "assets/texture_pixels.h"

struct TgaSize {
  uint16_t width = 0, height = 0;  // pixels
};

// The width and height stored at offset 12 (0 where the file is too short). Throws
// "Can't open file [%s]".
TgaSize ReadTgaSize(const std::string& name);

// Decodes the packets (from offset 18, pixels B, G, R, file rows bottom first) into destination
// as rows top first, 2 bytes a pixel in layout (nothing is written for Other). Never writes past
// the picture's last pixel or destination's end; a file ending early leaves the rest as it was.
// Returns the size read again from the header. Throws "Can't open file [%s]", "Can't load TGA
// (Maximum ...)", "Please forget 16Bit TGA depth ..." or "Unsupported TGA Sub-Type ...".
TgaSize DecodeTga(const std::string& name, PixelLayout layout, std::span<uint8_t> destination);
