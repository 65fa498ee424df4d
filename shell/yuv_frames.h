// A presented 16-bit frame as the encoder's own picture: planar YUV 4:2:0 (yuv420p), BT.601
// limited range as ffmpeg's own conversion from RGB makes it, the chroma of each 2 x 2 block from
// the average of its pixels. Converting here lets the encoder spend its threads on encoding alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Where a picture's three planes go: Y of width x height, U and V of ceil(w / 2) x ceil(h / 2).
struct YuvPlanes {
  uint8_t *y, *u, *v;
  int yPitch, uPitch, vPitch;  // bytes from one row to the next

  // The planes one after the other, without padding, in a buffer of PictureBytes.
  static YuvPlanes Packed(uint8_t* out, int width, int height);
};

class YuvConverter {
 public:
  // rgb565: the frames' layout (false: 5-5-5).
  explicit YuvConverter(bool rgb565);
  bool Rgb565() const { return rgb565_; }

  // Bytes of a width x height yuv420p picture without padding.
  static size_t PictureBytes(int width, int height);
  // Converts width x height pixels (rows pitch bytes apart) into the planes.
  void Convert(const uint8_t* pixels, int pitch, int width, int height, const YuvPlanes& out) const;

 private:
  bool rgb565_;
  bool avx2_ = false;  // sixteen pixels a step where the processor has AVX2
  struct Chroma {
    int16_t u, v;  // the value's U and V before the 128 offset, times 256
  };
  std::vector<uint8_t> luma_;   // Y of every 16-bit value
  std::vector<Chroma> chroma_;  // of every 16-bit value
};
