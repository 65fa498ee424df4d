// TGA header reading and the run-length packet decoder.
#include "assets/tga_reader.h"

#include "assets/resource_file.h"
#include "platform/crt/message_text.h"

namespace {

// Reads a TGA front to back: the size at offset 12, the depth word after it, then the packets.
// Nothing seeks after offset 12, so the order of the reads decides what each one means.
// DecodePackets unpacks the runs and hands each pixel to a BottomUpWriter, which keeps the output
// position and tells when the picture is full. Wrong sizes and depths are thrown, while packets
// that end early just stop the decoding.
void OpenTga(ResourceFile& file, const std::string& name) {
  if (!file.Open(name)) ThrowMessageText("Can't open file [%s]", name.c_str());
}

// A little-endian 16-bit value; 0 when the file ends first.
uint16_t ReadWord(ResourceFile& file) {
  uint8_t bytes[2] = {0, 0};
  if (file.Read(bytes, 2) != 2) return 0;
  // Bytes 0x80, 0x02 give 0x0280, or 640.
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

TgaSize ReadSizeAt12(ResourceFile& file) {
  file.Seek(12);
  TgaSize size;
  size.width = ReadWord(file);
  size.height = ReadWord(file);
  return size;
}

// Where the decoded pixels go: from the start of the last row, rows upwards.
class BottomUpWriter {
 public:
  // A height of 0 makes row_ -1, but done_ is then set from the start, so the decoder writes
  // nothing.
  BottomUpWriter(TgaSize size, std::span<uint8_t> destination)
      : size_(size), destination_(destination), row_(size.height - 1), done_(size.width == 0 || size.height == 0) {}
  bool Done() const { return done_; }
  void Write(uint16_t value) {
    // In a 4x3 picture the first pixel goes to byte (2 * 4 + 0) * 2 = 16, and the fifth, one row
    // up, to byte 8.
    size_t offset = (size_t{static_cast<uint32_t>(row_)} * size_.width + column_) * 2;
    // A pixel outside a short destination is dropped, yet the position still moves on, so later
    // rows land in their places.
    if (offset + 2 <= destination_.size()) {
      destination_[offset] = static_cast<uint8_t>(value);
      destination_[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    if (++column_ < size_.width) return;
    column_ = 0;
    if (row_ == 0)
      done_ = true;
    else
      --row_;
  }

 private:
  TgaSize size_;
  std::span<uint8_t> destination_;
  int row_;
  uint32_t column_ = 0;
  bool done_;
};

// One B, G, R pixel packed in layout; false when the file ends first.
bool ReadPixel(ResourceFile& file, PixelLayout layout, uint16_t* value) {
  uint8_t bgr[3];
  if (file.Read(bgr, 3) != 3) return false;
  *value = PackPixel(layout, bgr[2], bgr[1], bgr[0]);
  return true;
}

void DecodePackets(ResourceFile& file, PixelLayout layout, BottomUpWriter& out) {
  while (!out.Done()) {
    uint8_t header;
    if (file.Read(&header, 1) != 1) return;
    uint16_t value = 0;
    // Header 128 repeats one pixel once and 255 repeats it 128 times; headers 0 to 127 are
    // followed by 1 to 128 separate pixels.
    if (header >= 128) {
      if (!ReadPixel(file, layout, &value)) return;
      // Testing Done here cuts off a run longer than the picture. A run may cross a row end, since
      // Write changes rows itself.
      for (int i = header - 127; i > 0 && !out.Done(); --i) out.Write(value);
    } else {
      for (int i = header + 1; i > 0 && !out.Done(); --i) {
        if (!ReadPixel(file, layout, &value)) return;
        out.Write(value);
      }
    }
  }
}

}  // namespace

TgaSize ReadTgaSize(const std::string& name) {
  ResourceFile file;
  OpenTga(file, name);
  TgaSize size = ReadSizeAt12(file);
  file.Close();
  return size;
}

TgaSize DecodeTga(const std::string& name, PixelLayout layout, std::span<uint8_t> destination) {
  ResourceFile file;
  OpenTga(file, name);
  TgaSize size = ReadSizeAt12(file);
  if (size.width > kMaxPictureSide || size.height > kMaxPictureSide)
    ThrowMessageText("Can't load TGA (Maximum %d*%d, is %dx%d) for file [%s]", kMaxPictureSide, kMaxPictureSide,
                     size.width, size.height, name.c_str());
  // The descriptor is the high byte, so 24 passes only with a descriptor of 0. A top-first file
  // with descriptor 0x20 reads as 8216 and is refused, which is why the writer can count on
  // bottom-first rows.
  uint16_t type = ReadWord(file);  // pixel depth, then the image descriptor
  if (type == 16)
    ThrowMessageText(
        "Please forget 16Bit TGA depth in file [%s]\nThe ONLY allowed format for loading is TGA "
        "24Bits/**Compressed**",
        name.c_str());
  if (type != 24) ThrowMessageText("Unsupported TGA Sub-Type for file [%s] (type is %d)", name.c_str(), type);
  if (layout != PixelLayout::Other) {
    BottomUpWriter out(size, destination);
    DecodePackets(file, layout, out);  // the file is at offset 18: the packets
  }
  file.Close();
  return size;
}
