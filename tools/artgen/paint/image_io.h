// Encoding pictures to the files of the art set (JPEG at one fixed quality, full-resolution
// colour) and the PNG of the contact sheet; decoding JPEG back for the sheet. Values are clamped
// to 0..1 and rounded to 8 bits. Encoders return the file's bytes; the decoder throws a
// std::runtime_error on bad data.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/artgen/paint/canvas.h"

namespace paint {

constexpr int kJpegQuality = 92;

std::vector<uint8_t> EncodeJpeg(const Canvas& c, int quality = kJpegQuality);
// With alpha (same size as c; 0 transparent .. 1 opaque) an RGBA PNG, else RGB.
std::vector<uint8_t> EncodePng(const Canvas& c, const Mask* alpha = nullptr);
Canvas DecodeJpeg(const std::vector<uint8_t>& bytes);

}  // namespace paint
