#include "shell/yuv_frames.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// Sixteen pixels of two rows a step (eight 2 x 2 blocks), with the same arithmetic as the tables:
// the sum of a block's chroma is the chroma of its summed channels, so the result is equal.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {

struct Channels {
  __m256i r, g, b;  // 8 bits each, in 16-bit lanes
};

inline Channels Expand(__m256i p, bool rgb565) {
  const __m256i five = _mm256_set1_epi16(31);
  __m256i r = _mm256_and_si256(_mm256_srli_epi16(p, rgb565 ? 11 : 10), five);
  __m256i b = _mm256_and_si256(p, five);
  __m256i g;
  if (rgb565) {
    g = _mm256_and_si256(_mm256_srli_epi16(p, 5), _mm256_set1_epi16(63));
    g = _mm256_or_si256(_mm256_slli_epi16(g, 2), _mm256_srli_epi16(g, 4));
  } else {
    g = _mm256_and_si256(_mm256_srli_epi16(p, 5), five);
    g = _mm256_or_si256(_mm256_slli_epi16(g, 3), _mm256_srli_epi16(g, 2));
  }
  r = _mm256_or_si256(_mm256_slli_epi16(r, 3), _mm256_srli_epi16(r, 2));
  b = _mm256_or_si256(_mm256_slli_epi16(b, 3), _mm256_srli_epi16(b, 2));
  return {r, g, b};
}

// ((66 r + 129 g + 25 b + 128) >> 8) + 16: at most 56228, so unsigned 16-bit lanes hold it.
inline __m256i Luma(const Channels& c) {
  __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(c.r, _mm256_set1_epi16(66)),
                                 _mm256_mullo_epi16(c.g, _mm256_set1_epi16(129)));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(c.b, _mm256_set1_epi16(25)));
  sum = _mm256_add_epi16(sum, _mm256_set1_epi16(128));
  return _mm256_add_epi16(_mm256_srli_epi16(sum, 8), _mm256_set1_epi16(16));
}

// The rounded mean of four pixels' chroma (coefficients times 256) plus 128, in 32-bit lanes.
inline __m256i MeanOfBlocks(__m256i r, __m256i g, __m256i b, int cr, int cg, int cb) {
  __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(cr)), _mm256_mullo_epi32(g, _mm256_set1_epi32(cg)));
  sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(b, _mm256_set1_epi32(cb)));
  sum = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << 9)), 10);
  return _mm256_add_epi32(sum, _mm256_set1_epi32(128));
}

// Converts the whole 16-pixel steps of a pair of rows; returns the pixels done (even).
int ConvertRowPair(const uint8_t* top, const uint8_t* bottom, int width, bool rgb565, uint8_t* lumaTop,
                   uint8_t* lumaBottom, uint8_t* u, uint8_t* v) {
  const __m256i ones = _mm256_set1_epi16(1);
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    Channels a = Expand(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 2 * x)), rgb565);
    Channels c = Expand(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + 2 * x)), rgb565);
    // Y of both rows: packed to bytes, the lanes' halves put back in order.
    __m256i y = _mm256_permute4x64_epi64(_mm256_packus_epi16(Luma(a), Luma(c)), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lumaTop + x), _mm256_castsi256_si128(y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lumaBottom + x), _mm256_extracti128_si256(y, 1));
    // Each block's summed channels: the two rows added, then neighbouring columns.
    __m256i r = _mm256_madd_epi16(_mm256_add_epi16(a.r, c.r), ones);
    __m256i g = _mm256_madd_epi16(_mm256_add_epi16(a.g, c.g), ones);
    __m256i b = _mm256_madd_epi16(_mm256_add_epi16(a.b, c.b), ones);
    __m256i us = MeanOfBlocks(r, g, b, -38, -74, 112), vs = MeanOfBlocks(r, g, b, 112, -94, -18);
    // Saturating packs clamp to 0..255; then U0-3, U4-7, V0-3, V4-7 gathered from the lanes.
    __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(us, vs), _mm256_setzero_si256());
    packed = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 3, 6, 7));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), _mm256_castsi256_si128(packed));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm_srli_si128(_mm256_castsi256_si128(packed), 8));
  }
  return x;
}

}  // namespace avx2
#pragma GCC pop_options
#endif

}  // namespace

YuvConverter::YuvConverter(bool rgb565) : rgb565_(rgb565), luma_(65536), chroma_(65536) {
#if defined(__x86_64__)
  avx2_ = __builtin_cpu_supports("avx2");
#endif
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
#if defined(__x86_64__)
    if (rows == 2 && avx2_) cx = avx2::ConvertRowPair(source[0], source[1], width, rgb565_, luma[0], luma[1], u, v) / 2;
#endif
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
