#include "shell/yuv_frames.h"

#include <cstring>

#include "platform/win/presenters.h"

namespace {

// One pixel's 16-bit value, read without alignment.
inline unsigned Pixel(const uint8_t* row, int x) {
  uint16_t p;
  std::memcpy(&p, row + x * 2, 2);
  return p;
}

// The rounded mean of 2^countShift terms (each 256 times the value), offset by 128.
inline uint8_t MeanChroma(int sum, int countShift) {
  int shift = 8 + countShift;
  int value = ((sum + (1 << (shift - 1))) >> shift) + 128;
  return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

YuvConverter::YuvConverter(bool rgb565) : rgb565_(rgb565), luma_(65536), chroma_(65536) {
  for (unsigned p = 0; p < 65536; ++p) {
    uint8_t rgb[3];
    Expand16(static_cast<uint16_t>(p), rgb565, rgb);
    int r = rgb[0], g = rgb[1], b = rgb[2];
    luma_[p] = static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    chroma_[p] = {static_cast<int16_t>(-38 * r - 74 * g + 112 * b), static_cast<int16_t>(112 * r - 94 * g - 18 * b)};
  }
}

size_t YuvConverter::PictureBytes(int width, int height) {
  size_t cw = (static_cast<size_t>(width) + 1) / 2, ch = (static_cast<size_t>(height) + 1) / 2;
  return static_cast<size_t>(width) * height + 2 * cw * ch;
}

YuvPlanes YuvPlanes::Packed(uint8_t* out, int width, int height) {
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  uint8_t* u = out + static_cast<size_t>(width) * height;
  return YuvPlanes{out, u, u + static_cast<size_t>(cw) * ch, width, cw, cw};
}

void YuvConverter::Convert(const uint8_t* pixels, int pitch, int width, int height, const YuvPlanes& out) const {
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  for (int cy = 0; cy < ch; ++cy) {
    // A last odd row or column is a block of its own pixels only.
    const int rows = 2 * cy + 1 < height ? 2 : 1;
    const uint8_t* source[2] = {pixels + static_cast<size_t>(2 * cy) * pitch,
                                pixels + static_cast<size_t>(2 * cy + rows - 1) * pitch};
    uint8_t* luma[2] = {out.y + static_cast<size_t>(2 * cy) * out.yPitch,
                        out.y + static_cast<size_t>(2 * cy + rows - 1) * out.yPitch};
    uint8_t* u = out.u + static_cast<size_t>(cy) * out.uPitch;
    uint8_t* v = out.v + static_cast<size_t>(cy) * out.vPitch;
    int cx = 0;
    if (rows == 2)  // whole 2 x 2 blocks: most of the picture
      for (; 2 * cx + 1 < width; ++cx) {
        const int x = 2 * cx;
        unsigned a = Pixel(source[0], x), b = Pixel(source[0], x + 1), c = Pixel(source[1], x),
                 d = Pixel(source[1], x + 1);
        luma[0][x] = luma_[a];
        luma[0][x + 1] = luma_[b];
        luma[1][x] = luma_[c];
        luma[1][x + 1] = luma_[d];
        u[cx] = MeanChroma(chroma_[a].u + chroma_[b].u + chroma_[c].u + chroma_[d].u, 2);
        v[cx] = MeanChroma(chroma_[a].v + chroma_[b].v + chroma_[c].v + chroma_[d].v, 2);
      }
    for (; cx < cw; ++cx) {
      const int x = 2 * cx, columns = x + 1 < width ? 2 : 1;
      int uSum = 0, vSum = 0;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
          unsigned p = Pixel(source[r], x + c);
          luma[r][x + c] = luma_[p];
          uSum += chroma_[p].u;
          vSum += chroma_[p].v;
        }
      // Blocks of 1, 2 or 4 pixels: 2^0, 2^1, 2^2 terms.
      int countShift = (rows == 2) + (columns == 2);
      u[cx] = MeanChroma(uSum, countShift);
      v[cx] = MeanChroma(vSum, countShift);
    }
  }
}
