// The capture's conversion to yuv420p: BT.601 limited range as ffmpeg makes it from RGB, the
// chroma of each 2 x 2 block the mean of its pixels, and a last odd row or column its own block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
