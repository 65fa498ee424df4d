// The TGA decoder on files written byte by byte: packet kinds, row order, the picture's end, short
// files, refused headers, and the two 16-bit layouts.
#include <gtest/gtest.h>

#include <vector>

#include "assets/tga_reader.h"
#include "platform/crt/message_text.h"
#include "tests/support/picture_files.h"

namespace {

using pictures::Rgb;

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The index counts from the top left, row by row, whatever the row order in the file. The low byte
// comes first.
uint16_t Pixel(const std::vector<uint8_t>& picture, size_t index) {
  return static_cast<uint16_t>(picture[2 * index] | picture[2 * index + 1] << 8);
}

// Writes to the current folder, so the caller must keep a ScratchFolder alive. The picture starts
// as zeros, which lets a test tell pixels that were never decoded from decoded ones.
std::vector<uint8_t> DecodeFile(const std::vector<uint8_t>& tga, size_t pixels,
                                PixelLayout layout = PixelLayout::Rgb565) {
  pictures::WriteFile("test-t.tga", tga);
  std::vector<uint8_t> picture(pixels * 2);
  DecodeTga("test-t.tga", layout, picture);
  return picture;
}

std::string DecodeError(const std::vector<uint8_t>& tga) {
  pictures::WriteFile("test-bad.tga", tga);
  // Room for 32 pixels, far less than a row of 2049, so an oversized header has to be refused
  // before pixels are written.
  std::vector<uint8_t> picture(64);
  try {
    DecodeTga("test-bad.tga", PixelLayout::Rgb565, picture);
  } catch (const MessageText& e) {
    return e.what();
  }
  return "";
}

TEST(TgaReader, HeaderBytes128And0And255AreARunOfOneARawPixelAndARunOf128) {
  ScratchFolder scratch;
  // The top bit of a packet header marks a run and the low 7 bits hold the count less one: 128 is
  // a run of 1, 0 is one raw pixel, 255 is a run of 128. Together they fill the 130 pixels
  // exactly.
  std::vector<uint8_t> tga = pictures::TgaHeader(130, 1);
  pictures::AddPacket(tga, 128, {kRed});
  pictures::AddPacket(tga, 0, {kGreen});
  pictures::AddPacket(tga, 255, {kBlue});
  std::vector<uint8_t> picture = DecodeFile(tga, 130);
  EXPECT_EQ(Pixel(picture, 0), 0xF800);
  EXPECT_EQ(Pixel(picture, 1), 0x07E0);
  for (size_t i = 2; i < 130; ++i) ASSERT_EQ(Pixel(picture, i), 0x001F) << i;
}

TEST(TgaReader, FileRowsRunBottomUpAndAPacketStopsAtThePicturesEnd) {
  ScratchFolder scratch;
  std::vector<uint8_t> tga = pictures::TgaHeader(2, 2);
  pictures::AddPacket(tga, 1, {kRed, kGreen});        // the bottom row
  pictures::AddPacket(tga, 255, {kWhite});            // 128 pixels for the two left
  std::vector<uint8_t> picture(2 * 2 * 2 + 2, 0xAB);  // one guard pixel
  pictures::WriteFile("test-t.tga", tga);
  // The span covers only the 4 pixels of the picture, 8 bytes, although the last packet announces
  // 126 more pixels than there is room for.
  EXPECT_EQ(DecodeTga("test-t.tga", PixelLayout::Rgb565, std::span(picture).first(8)).width, 2);
  // The second packet belongs to the top row, so white comes first in memory, and the red and
  // green written first in the file follow it.
  EXPECT_EQ(Pixel(picture, 0), 0xFFFF);
  EXPECT_EQ(Pixel(picture, 1), 0xFFFF);
  EXPECT_EQ(Pixel(picture, 2), 0xF800);
  EXPECT_EQ(Pixel(picture, 3), 0x07E0);
  EXPECT_EQ(Pixel(picture, 4), 0xABAB);
}

TEST(TgaReader, AShortFileKeepsTheRowsDecodedSoFar) {
  ScratchFolder scratch;
  std::vector<uint8_t> tga = pictures::TgaHeader(4, 3);
  pictures::AddPacket(tga, 128 + 3, {kWhite});  // the bottom row
  pictures::AddPacket(tga, 3, {kRed});          // a raw packet of four, cut after one pixel and a half
  // The header announces four pixels of 3 bytes. After the red one only these 2 bytes remain, too
  // few for another, so the second pixel must stay undecoded.
  tga.insert(tga.end(), {0, 0});
  std::vector<uint8_t> picture = DecodeFile(tga, 12);
  // The first row in the file is the bottom one, pixels 8 to 11. The next fills 4 to 7 and gets
  // only its first pixel, and the top row, 0 to 3, is never reached.
  for (size_t i = 8; i < 12; ++i) EXPECT_EQ(Pixel(picture, i), 0xFFFF) << i;
  EXPECT_EQ(Pixel(picture, 4), 0xF800);
  for (size_t i : {0, 1, 2, 3, 5, 6, 7}) EXPECT_EQ(Pixel(picture, i), 0) << i;
  // Cut inside the header: no pixels, no failure beyond the header's own.
  EXPECT_EQ(DecodeError(std::vector<uint8_t>(tga.begin(), tga.begin() + 13)),
            "Unsupported TGA Sub-Type for file [test-bad.tga] (type is 0)");
}

TEST(TgaReader, RefusesSixteenBitsOtherSubTypesAndOversizedPictures) {
  ScratchFolder scratch;
  EXPECT_EQ(DecodeError(pictures::TgaHeader(2, 2, 16)),
            "Please forget 16Bit TGA depth in file [test-bad.tga]\nThe ONLY allowed format for loading is TGA "
            "24Bits/**Compressed**");
  // The type in the message joins two header bytes, the descriptor above the depth: 0x20 * 256 +
  // 24 = 8216. With a descriptor of 0 and a depth of 32 it is just 32.
  EXPECT_EQ(DecodeError(pictures::TgaHeader(2, 2, 24, 0x20)),
            "Unsupported TGA Sub-Type for file [test-bad.tga] (type is 8216)");
  EXPECT_EQ(DecodeError(pictures::TgaHeader(2, 2, 32)),
            "Unsupported TGA Sub-Type for file [test-bad.tga] (type is 32)");
  EXPECT_EQ(DecodeError(pictures::TgaHeader(2049, 1)),
            "Can't load TGA (Maximum 2048*2048, is 2049x1) for file [test-bad.tga]");
  // An empty file is not reported as missing. Its header counts as zeros, so it is refused for
  // type 0.
  EXPECT_EQ(DecodeError({}), "Unsupported TGA Sub-Type for file [test-bad.tga] (type is 0)");
  try {
    ReadTgaSize("test-absent.tga");
    ADD_FAILURE();
  } catch (const MessageText& e) {
    EXPECT_STREQ(e.what(), "Can't open file [test-absent.tga]");
  }
}

TEST(TgaReader, PixelsTakeTheTopBitsOfEachChannelInBothLayouts) {
  ScratchFolder scratch;
  const std::vector<Rgb> colors = {{0, 0, 0}, {255, 255, 255}, {0x12, 0x34, 0x56}, {0x80, 0x40, 0x08}};
  std::vector<uint8_t> tga = pictures::TgaHeader(4, 1);
  // A packet header of 3 without the top bit is four raw pixels, one for each colour.
  pictures::AddPacket(tga, 3, colors);
  std::vector<uint8_t> picture565 = DecodeFile(tga, 4, PixelLayout::Rgb565);
  std::vector<uint8_t> picture555 = DecodeFile(tga, 4, PixelLayout::Rgb555);
  // R 0x12 -> 2, G 0x34 -> 13 (6 bits) or 6 (5 bits), B 0x56 -> 10; R 0x80 -> 16, G 0x40 -> 16 or 8, B 8 -> 1.
  const uint16_t expected565[] = {0x0000, 0xFFFF, 2 << 11 | 13 << 5 | 10, 16 << 11 | 16 << 5 | 1};
  // The low bits are dropped, not rounded. Green is the only channel whose value differs between
  // the layouts: 0x34 gives 13 with 6 bits and 6 with 5, and 0x40 gives 16 and 8.
  const uint16_t expected555[] = {0x0000, 0x7FFF, 2 << 10 | 6 << 5 | 10, 16 << 10 | 8 << 5 | 1};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Pixel(picture565, i), expected565[i]) << i;
    EXPECT_EQ(Pixel(picture555, i), expected555[i]) << i;
    // Packing a colour directly must agree with what the decoder wrote for the same colour.
    EXPECT_EQ(PackPixel(PixelLayout::Rgb565, colors[i].r, colors[i].g, colors[i].b), expected565[i]);
  }
}

}  // namespace
