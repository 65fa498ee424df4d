// Picture files made by the tests themselves: JPEGs through libjpeg's compressor and run-length
// TGAs written byte by byte, for the loaders to read (often from a ScratchFolder).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/support/scratch_folder.h"

namespace pictures {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// A baseline JPEG of width x height; components 3 (colour) or 1 (grey, from colour's r).
inline std::vector<uint8_t> EncodeJpeg(int width, int height, int components, const std::function<Rgb(int, int)>& color,
                                       int quality = 95) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * components);
  while (info.next_scanline < info.image_height) {
    int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      Rgb c = color(x, y);
      if (components == 1) {
        row[x] = c.r;
      } else {
        row[3 * x] = c.r;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.b;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> file(bytes, bytes + size);
  std::free(bytes);
  return file;
}

inline std::vector<uint8_t> FlatJpeg(int width, int height, Rgb color, int components = 3) {
  return EncodeJpeg(width, height, components, [color](int, int) { return color; });
}

// The 18-byte header of a run-length true-colour TGA (type 10) with the given depth word
// (pixel depth, then descriptor); the packets follow.
inline std::vector<uint8_t> TgaHeader(uint16_t width, uint16_t height, uint8_t depth = 24, uint8_t descriptor = 0) {
  return {0,
          0,
          10,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          static_cast<uint8_t>(width),
          static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(height),
          static_cast<uint8_t>(height >> 8),
          depth,
          descriptor};
}

// Appends one packet header and its pixels (stored B, G, R).
inline void AddPacket(std::vector<uint8_t>& tga, uint8_t header, const std::vector<Rgb>& pixels) {
  tga.push_back(header);
  for (Rgb p : pixels) tga.insert(tga.end(), {p.b, p.g, p.r});
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

}  // namespace pictures
