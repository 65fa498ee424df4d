// PNG writing over libpng: 8-bit RGB, no interlace, default compression. libpng reports errors by
// longjmp, so nothing with a destructor lives between setjmp and the end of the write.
#include "render/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Returns false with the reason in error[] on failure; the caller removes the partial file.
bool WriteRows(std::FILE* file, const uint8_t* rgb, int width, int height, char* error, size_t errorSize) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    std::snprintf(error, errorSize, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    std::snprintf(error, errorSize, "the PNG encoder failed");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
    return "there is no frame to write";
  std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return "cannot create " + partial + ": " + std::strerror(errno);
  char error[128] = "";
  bool written = WriteRows(file, rgb.data(), width, height, error, sizeof error);
  if (std::fclose(file) != 0 && written) {
    written = false;
    std::snprintf(error, sizeof error, "%s", std::strerror(errno));
  }
  if (written && std::rename(partial.c_str(), path.c_str()) != 0) {
    written = false;
    std::snprintf(error, sizeof error, "cannot rename into place: %s", std::strerror(errno));
  }
  if (!written) {
    std::remove(partial.c_str());
    return "cannot write " + path + ": " + error;
  }
  return "";
}
