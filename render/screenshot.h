// Screenshots: a presented frame, as the user saw it (each 16-bit pixel widened to 8 bits per
// channel), written as an RGB PNG file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes width x height RGB pixels (rows top first, 3 bytes a pixel, no padding) to path. The file
// is written beside it first and renamed into place, so a failure leaves no partial file.
// Returns an empty text on success, else why it failed (for the user).
std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
