// The capture's conversion to yuv420p: BT.601 limited range as ffmpeg makes it from RGB, the
// chroma of each 2 x 2 block the mean of its pixels, and a last odd row or column its own block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/win/presenters.h"
#include "shell/yuv_frames.h"

namespace {

struct Yuv {
  int y, u, v;
};

std::vector<uint8_t> Convert(const std::vector<uint16_t>& pixels, int width, int height) {
  YuvConverter converter(true);
  std::vector<uint8_t> out(YuvConverter::PictureBytes(width, height));
  converter.Convert(reinterpret_cast<const uint8_t*>(pixels.data()), width * 2, width, height,
                    YuvPlanes::Packed(out.data(), width, height));
  return out;
}

}  // namespace

TEST(YuvFrames, ColorsOfWholeBlocks) {
  struct Case {
    uint16_t rgb565;
    Yuv expected;
  } cases[] = {
      {0x0000, {16, 128, 128}},   // black
      {0xFFFF, {235, 128, 128}},  // white
      {0xF800, {82, 90, 240}},    // red
      {0x07E0, {144, 54, 34}},    // green
      {0x001F, {41, 240, 110}},   // blue
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb565);
    std::vector<uint8_t> out = Convert(std::vector<uint16_t>(4, c.rgb565), 2, 2);
    ASSERT_EQ(out.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expected.y);
    EXPECT_EQ(out[4], c.expected.u);
    EXPECT_EQ(out[5], c.expected.v);
  }
}

TEST(YuvFrames, ABlockMixesItsPixelsAndAnOddEdgeIsABlockOfItsOwn) {
  // 3 x 3: the right column and the bottom row make blocks of two pixels, the corner one of one.
  const uint16_t w = 0xFFFF, k = 0x0000, r = 0xF800;
  std::vector<uint8_t> out = Convert({w, k, r,  //
                                      k, w, r,  //
                                      r, r, w},
                                     3, 3);
  ASSERT_EQ(out.size(), 9u + 2 * 4);
  const uint8_t* u = out.data() + 9;
  const uint8_t* v = u + 4;
  EXPECT_EQ(out[2], 82);   // red's Y, on the odd column
  EXPECT_EQ(out[8], 235);  // white's, in the corner
  EXPECT_EQ(u[0], 128);    // two white and two black: grey, no colour
  EXPECT_EQ(v[0], 128);
  EXPECT_EQ(u[1], 90);  // the odd column's two reds
  EXPECT_EQ(v[1], 240);
  EXPECT_EQ(u[2], 90);   // the odd row's two reds
  EXPECT_EQ(u[3], 128);  // the corner's white alone
  EXPECT_EQ(v[3], 128);
}

TEST(YuvFrames, EveryPixelOfALargerFrameIsTheFormulasInBothFormats) {
  // Wide enough for the processor's sixteen-pixel steps, with a tail after them, in padded rows
  // and planes.
  const int width = 45, height = 7, pitch = 2 * width + 6;
  const int cw = (width + 1) / 2, ch = (height + 1) / 2, yPitch = width + 3, cPitch = cw + 5;
  std::mt19937 random(25);
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * height);
  for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(random());
  for (bool rgb565 : {true, false}) {
    SCOPED_TRACE(rgb565 ? "5-6-5" : "5-5-5");
    std::vector<uint8_t> y(static_cast<size_t>(yPitch) * height), u(static_cast<size_t>(cPitch) * ch),
        v(static_cast<size_t>(cPitch) * ch);
    YuvConverter(rgb565).Convert(pixels.data(), pitch, width, height,
                                 YuvPlanes{y.data(), u.data(), v.data(), yPitch, cPitch, cPitch});
    auto rgb = [&](int px, int py, int channel) {
      uint16_t p;
      std::memcpy(&p, &pixels[static_cast<size_t>(py) * pitch + 2 * px], 2);
      uint8_t c[3];
      Expand16(p, rgb565, c);
      return static_cast<double>(c[channel]);
    };
    for (int py = 0; py < height; ++py)
      for (int px = 0; px < width; ++px) {
        double luma = 16 + (66 * rgb(px, py, 0) + 129 * rgb(px, py, 1) + 25 * rgb(px, py, 2) + 128) / 256;
        ASSERT_EQ(y[static_cast<size_t>(py) * yPitch + px], static_cast<int>(std::floor(luma))) << px << "," << py;
      }
    for (int cy = 0; cy < ch; ++cy)
      for (int cx = 0; cx < cw; ++cx) {
        double r = 0, g = 0, b = 0, n = 0;
        for (int py = 2 * cy; py < std::min(height, 2 * cy + 2); ++py)
          for (int px = 2 * cx; px < std::min(width, 2 * cx + 2); ++px, ++n) {
            r += rgb(px, py, 0);
            g += rgb(px, py, 1);
            b += rgb(px, py, 2);
          }
        double uMean = (-38 * r - 74 * g + 112 * b) / (256 * n), vMean = (112 * r - 94 * g - 18 * b) / (256 * n);
        // Means half way between two values round up.
        ASSERT_EQ(u[static_cast<size_t>(cy) * cPitch + cx], static_cast<int>(std::floor(uMean + 0.5)) + 128)
            << cx << "," << cy;
        ASSERT_EQ(v[static_cast<size_t>(cy) * cPitch + cx], static_cast<int>(std::floor(vMean + 0.5)) + 128)
            << cx << "," << cy;
      }
  }
}
