// libpng's simplified interface: pictures in memory, files read whole, and files compressed
// straight into a partial file that is renamed into place.
#include "platform/png/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/files/partial_file.h"

namespace {

png_uint_32 FormatOf(int channels) { return channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB; }

// What libpng's writers are told of width x height pixels of channels each.
png_image ImageOf(int width, int height, int channels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = FormatOf(channels);
  return image;
}

// A stream that writes into out until *cancel is set, and then fails every write: libpng writes
// as it compresses, so its compression stops at the next write.
struct CancellableOutput {
  std::FILE* out;
  const std::atomic<bool>* cancel;
};

std::FILE* CancellableStream(CancellableOutput* output) {
  cookie_io_functions_t io{};
  io.write = [](void* cookie, const char* bytes, size_t size) -> ssize_t {  // (0 for a failed write)
    auto* o = static_cast<CancellableOutput*>(cookie);
    if (o->cancel->load(std::memory_order_relaxed)) {
      errno = ECANCELED;
      return 0;
    }
    return static_cast<ssize_t>(std::fwrite(bytes, 1, size, o->out));
  };
  return fopencookie(output, "wb", io);
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels) {
  if (pixels == nullptr || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
  png_image image = ImageOf(width, height, channels);
  // Room for the largest file these pixels can make, so that they are compressed once (asked for
  // its size first, libpng compresses them twice).
  std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = out.size();
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return {};
  out.resize(size);
  out.shrink_to_fit();
  return out;
}

PngPicture DecodePng(const void* bytes, size_t size, int channels, int maxSide) {
  if (bytes == nullptr || (channels != 3 && channels != 4)) return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) return {};
  const auto largest = static_cast<png_uint_32>(maxSide);
  if (image.width == 0 || image.height == 0 || image.width > largest || image.height > largest) {
    png_image_free(&image);
    return {};
  }
  image.format = FormatOf(channels);
  PngPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.channels = channels;
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return picture;
}

PngPicture ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodePng(bytes.data(), bytes.size(), 3);
}

std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                     const std::atomic<bool>* cancel) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
    return "there is no frame to write";
  PartialFile file(path);
  std::FILE* out = file.Stream();
  if (out == nullptr) return "cannot write " + path + ": " + file.Why();
  CancellableOutput output{out, cancel};
  std::FILE* through = cancel ? CancellableStream(&output) : out;
  if (through == nullptr) return "cannot write " + path + ": " + std::strerror(errno);
  png_image image = ImageOf(width, height, 3);
  errno = 0;
  bool written = png_image_write_to_stdio(&image, through, 0, rgb.data(), 0, nullptr);
  int error = errno;
  if (through != out && std::fclose(through) != 0 && written) written = false, error = errno;
  if (!written) return "cannot write " + path + ": " + (error != 0 ? std::strerror(error) : image.message);
  if (!file.PutInPlace()) return "cannot write " + path + ": " + file.Why();
  return "";
}
