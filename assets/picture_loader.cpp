// The loader dispatch and the JPEG and TGA branches.
#include "assets/picture_loader.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "assets/jpeg_reader.h"
#include "assets/texture_pixels.h"
#include "assets/tga_reader.h"
#include "platform/crt/message_text.h"
#include "platform/resources/resource_table.h"

namespace {

// A base name with folders still in it ('/' or "..") is only looked for among the resources:
// a disk look-up with it could leave the picture folders.
bool MayOpen(const std::string& baseName) {
  bool plain = baseName.find('/') == std::string::npos && baseName.find("..") == std::string::npos;
  return plain || ProgramResources().Find(baseName) != nullptr;
}

Picture LoadJPG(const std::string& baseName, PixelLayout layout, HWND owner) {
  if (!MayOpen(baseName)) ThrowMessageText("Error opening file : [%s]", baseName.c_str());
  JpegSize size = ReadJpegSize(baseName, owner);
  if (size.width > kMaxPictureSide || size.height > kMaxPictureSide)
    ThrowMessageText("LoadJPG : Max Size %d*%d (is %dx%d)", kMaxPictureSide, kMaxPictureSide, size.width, size.height);
  Picture picture;
  picture.width = static_cast<uint16_t>(size.width);
  picture.height = static_cast<uint16_t>(size.height);
  size_t pixels = size_t{picture.width} * picture.height;
  picture.pixels.resize(pixels * 3);  // zeros: rows a decoder error stops short of stay black
  ReadJpegRGB(baseName, picture.pixels, owner);
  ConvertRgbInPlace(picture.pixels, pixels, layout);
  picture.pixels.resize(pixels * 2);
  return picture;
}

Picture LoadTGA(const std::string& baseName, PixelLayout layout) {
  if (!MayOpen(baseName)) ThrowMessageText("Can't open file [%s]", baseName.c_str());
  TgaSize size = ReadTgaSize(baseName);
  if (size.width > kMaxPictureSide || size.height > kMaxPictureSide)
    ThrowMessageText("LoadTGA : Max Size %d*%d (is %dx%d)", kMaxPictureSide, kMaxPictureSide, size.width, size.height);
  Picture picture;
  picture.pixels.resize(size_t{size.width} * size.height * 2);  // zeros: a short file leaves black
  DecodeTga(baseName, layout, picture.pixels);
  // The size the buffer was made for (the decoder reads the same header again).
  picture.width = size.width;
  picture.height = size.height;
  return picture;
}

// What LoadPicture splits a name into.
struct PictureName {
  std::string baseName, extension;
};
PictureName SplitName(const std::string& fileName) {
  size_t dot = fileName.rfind('.');
  size_t folderEnd = fileName.rfind('\\');
  return {folderEnd == std::string::npos ? fileName : fileName.substr(folderEnd + 1),
          dot == std::string::npos ? "" : fileName.substr(dot + 1)};
}

std::optional<Picture> DecodeJpegQuietly(const std::string& fileName, PixelLayout layout) {
  PictureName name = SplitName(fileName);
  if ((name.extension != "JPG" && name.extension != "jpg") || !MayOpen(name.baseName)) return std::nullopt;
  Picture picture;
  JpegSize size;
  if (!ReadJpegQuietly(name.baseName, picture.pixels, size)) return std::nullopt;
  picture.width = static_cast<uint16_t>(size.width);
  picture.height = static_cast<uint16_t>(size.height);
  size_t pixels = size_t{picture.width} * picture.height;
  ConvertRgbInPlace(picture.pixels, pixels, layout);
  picture.pixels.resize(pixels * 2);
  return picture;
}

}  // namespace

std::vector<std::optional<Picture>> DecodePictures(const std::vector<std::string>& fileNames, DWORD redMask) {
  std::vector<std::optional<Picture>> pictures(fileNames.size());
  PixelLayout layout = LayoutOfRedMask(redMask);
  unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(fileNames.size()));
  auto decode = [&](unsigned first) {
    for (size_t i = first; i < fileNames.size(); i += threads) {
      try {
        pictures[i] = DecodeJpegQuietly(fileNames[i], layout);
      } catch (...) {  // (out of memory) left to LoadPicture
      }
    }
  };
  std::vector<std::thread> decoders;
  for (unsigned t = 0; t < threads; ++t) {
    try {
      decoders.emplace_back(decode, t);
    } catch (const std::system_error&) {  // no thread to be had: this one does its share
      decode(t);
    }
  }
  for (std::thread& decoder : decoders) decoder.join();
  return pictures;
}

Picture LoadPicture(const std::string& fileName, DWORD redMask, HWND owner) {
  auto [baseName, extension] = SplitName(fileName);
  PixelLayout layout = LayoutOfRedMask(redMask);
  if (extension == "TGA" || extension == "tga") return LoadTGA(baseName, layout);
  if (extension == "JPG" || extension == "jpg") return LoadJPG(baseName, layout, owner);
  ThrowMessageText("LoadGFX : Unable to load file [%s], unknown type [%s]", baseName.c_str(), extension.c_str());
}
