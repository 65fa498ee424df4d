// PNG pictures over libpng's simplified interface, the one encoder and decoder of the program, its
// tests and its tools: 8-bit pixels of 3 (RGB) or 4 (RGBA) channels, rows top first, no padding.
// Nothing here throws: a failure gives an empty result, or a text saying why.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
  int width = 0, height = 0;    // pixels
  int channels = 0;             // 3 or 4
  std::vector<uint8_t> pixels;  // width * height * channels bytes; empty when nothing was decoded
};

// The PNG file's bytes for width x height pixels of channels (3 or 4) each; empty on failure.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels);
// The pixels of PNG bytes as channels (3 or 4) each; empty for what is not a PNG, or a picture
// wider or taller than maxSide pixels.
PngPicture DecodePng(const void* bytes, size_t size, int channels, int maxSide = 16384);
// The pixels of a PNG file as RGB; empty when it cannot be read.
PngPicture ReadPng(const std::string& path);

// Writes width x height RGB pixels (a screenshot: each 16-bit pixel widened to 8 bits a channel)
// to path. The file is written beside it first and renamed into place, so a failure leaves no
// partial file. Returns an empty text on success, else why it failed (for the user). Once *cancel
// (if given) is set, the writing stops within a few thousand bytes and leaves no file.
std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                     const std::atomic<bool>* cancel = nullptr);
