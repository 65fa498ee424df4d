// Reading the PNG files the program and the tests write (the one writer is render/screenshot.h's
// WritePng): RGB pixels, 3 bytes each, rows top first.
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

struct PngPicture {
  int width = 0, height = 0;  // pixels
  std::vector<uint8_t> rgb;   // width * height * 3 bytes; empty when the file could not be read
};

inline PngPicture ReadPng(const std::filesystem::path& file) {
  PngPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return PngPicture{};
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}
