// Textures made through a real render device from pictures in a scratch folder: the layouts, the
// base name, the type dispatch, the shrink, the limits, the colour key and blank textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/picture_loader.h"
#include "assets/texture.h"
#include "assets/texture_pixels.h"
#include "platform/crt/message_text.h"
#include "platform/resources/resource_table.h"
#include "tests/render/device_rig.h"
#include "tests/support/picture_files.h"

namespace {

using pictures::Rgb;

// Tests write their pictures, then call Device() to choose the display format and texture limit,
// or let LoadError make a default one. Textures hold on to the device they are given, so a test
// that calls Device() again must have let go of its earlier textures.
class TextureTest : public testing::Test {
 protected:
  // A render device set up on a display of that format, with that largest texture.
  RenderDevice& Device(DDPIXELFORMAT format = PixelFormat565(), unsigned maxTexture = 2048) {
    // The catalogue is changed before SetUp so that the device is created with this format and
    // this limit.
    rig_.catalogue.displays[0].desktopFormat = format;
    rig_.catalogue.device.maxTextureWidth = rig_.catalogue.device.maxTextureHeight = maxTexture;
    // On a second call the new device is set up first, and the old one is destroyed by the
    // assignment. The loops below keep their texture inside the loop body, so it is gone by then.
    device_ = rig_.SetUp();
    return *device_;
  }
  std::string LoadError(const std::string& name) {
    // Keeps a device the test has already chosen, and with it that device's limits; otherwise a
    // 5-6-5 one with 2048 pixel textures is made.
    if (!device_) Device();
    try {
      // The texture lives only for this block. If it loads, no message is raised and the function
      // returns an empty string.
      Texture texture(*device_, name, 0);
    } catch (const MessageText& e) {
      EXPECT_FALSE(e.File().empty()) << e.what();  // every failure names its file
      return e.what();
    }
    return "";
  }

  // Members are destroyed in reverse order: the device first, then the rig it was made from, and
  // the scratch folder last.
  ScratchFolder scratch_;
  DeviceRig rig_;
  std::unique_ptr<RenderDevice> device_;
};

// Rows are stepped by the surface's pitch, which may be larger than the width times 2. Each pixel
// is two bytes, the low one first.
uint16_t TexturePixel(const Texture& texture, int x, int y) {
  const uint8_t* p = texture.surface->Bits() + y * texture.surface->Pitch() + x * 2;
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

TEST_F(TextureTest, AGreyJpegBecomesAGreyTexture) {
  pictures::WriteFile("test-grey.jpg", pictures::EncodeJpeg(32, 16, 1, [](int x, int) {
                        return Rgb{static_cast<uint8_t>(x * 8), 0, 0};
                      }));
  Texture texture(Device(), "test-grey.jpg", 0);
  ASSERT_EQ(texture.width, 32);
  ASSERT_EQ(texture.height, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      uint16_t v = TexturePixel(texture, x, y);
      // Red and blue keep 5 bits and green 6, so for equal channels green without its lowest bit
      // must equal red. A grey of 200 gives 25, 50 and 25.
      int r = v >> 11, g = (v >> 5) & 63, b = v & 31;
      ASSERT_EQ(r, b) << x << "," << y;
      ASSERT_EQ(g >> 1, r) << x << "," << y;
    }
  // Brightness grows with x, so this rules out a texture that passed the grey checks only by being
  // one flat colour.
  EXPECT_GT(TexturePixel(texture, 31, 0), TexturePixel(texture, 0, 0));
}

TEST_F(TextureTest, JpegPixelsFollowTheDisplaysLayout) {
  pictures::WriteFile("test-red.jpg", pictures::FlatJpeg(16, 16, {255, 0, 0}));
  // Full red is 31 in a 5-bit field: shifted by 11 it is 0xF800, and by 10 it is 0x7C00.
  for (auto [format, expected] : {std::pair{PixelFormat565(), 0xF800}, {PixelFormat555(), 0x7C00}}) {
    Texture texture(Device(format), "test-red.jpg", 0);
    EXPECT_EQ(texture.redMask, format.dwRBitMask);
    uint16_t v = TexturePixel(texture, 5, 5);
    EXPECT_EQ(v & format.dwRBitMask, expected) << std::hex << v;
    EXPECT_EQ(v & ~(format.dwRBitMask | format.dwGBitMask | format.dwBBitMask), 0u)
        << std::hex << v;  // bit 15 of 5-5-5
    // JPEG is lossy and pure red may come back with a trace of green, so one step is allowed.
    // Green starts at bit 5 in both layouts, hence the single shift.
    EXPECT_LE((v & format.dwGBitMask) >> 5, 1u) << std::hex << v;
  }
}

TEST_F(TextureTest, OnlyTheBaseNameIsOpened) {
  pictures::WriteFile("test-lune.jpg", pictures::FlatJpeg(8, 8, {200, 200, 200}));
  // With this folder present, sub/../test-lune.jpg would lead to a real file, so the refusal below
  // is due to the name and not to a missing folder.
  std::filesystem::create_directory("sub");
  Texture texture(Device(), "C:\\3dsmax\\maps\\gfx\\test-lune.jpg", 0);
  EXPECT_EQ(texture.width, 8);
  // Folders written the other way still hold a path after the last '\': never to the disk.
  EXPECT_EQ(LoadError("sub/../test-lune.jpg"), "Error opening file : [sub/../test-lune.jpg]");
  // What follows the backslash is "..tga", whose extension is still tga. It therefore reaches the
  // TGA reader, and the message is that reader's.
  EXPECT_EQ(LoadError("maps\\..tga"), "Can't open file [..tga]");
}

TEST_F(TextureTest, TheExtensionMustBeOneOfTheFourSpellings) {
  // This file exists, so its refusal below can only come from the mixed-case extension.
  pictures::WriteFile("test-x.Jpg", pictures::FlatJpeg(8, 8, {1, 2, 3}));
  struct Case {
    const char* name;
    const char* message;
  };
  // The messages give the base name without its folder, and the type is the text after the dot in
  // the caller's spelling. A name without a dot has an empty type.
  for (Case c : {Case{"test-x.Jpg", "LoadGFX : Unable to load file [test-x.Jpg], unknown type [Jpg]"},
                 {"pics\\test-x.jpeg", "LoadGFX : Unable to load file [test-x.jpeg], unknown type [jpeg]"},
                 {"test-x.Tga", "LoadGFX : Unable to load file [test-x.Tga], unknown type [Tga]"},
                 {"x", "LoadGFX : Unable to load file [x], unknown type []"}})
    EXPECT_EQ(LoadError(c.name), c.message) << c.name;
}

TEST_F(TextureTest, APictureLargerThanTheDeviceAllowsIsShrunkToTheMaxima) {
  // Left half red, right half blue; 512 x 128 on a device of 256 x 256 textures.
  pictures::WriteFile("test-wide.jpg", pictures::EncodeJpeg(512, 128, 3, [](int x, int) {
                        return x < 256 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                      }));
  pictures::WriteFile("test-square.jpg", pictures::EncodeJpeg(256, 256, 3, [](int x, int y) {
                        return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0};
                      }));
  // With a limit of 256 the 512 x 128 picture is too wide, and both sides are set to the maxima,
  // not scaled in proportion: every second column is taken and each row is used twice.
  RenderDevice& device = Device(PixelFormat565(), 256);
  Texture wide(device, "test-wide.jpg", 0);
  EXPECT_EQ(wide.width, 256);
  EXPECT_EQ(wide.height, 256);
  EXPECT_EQ(wide.surface->Width(), 256);
  // Texture column 125 comes from picture column 250, still red, and 130 from 260, already blue.
  // The columns right at the edge, 256 in the picture, are not tested.
  for (int y : {0, 1, 128, 255}) {
    EXPECT_EQ(TexturePixel(wide, 10, y) & 0xF800, 0xF800) << y;
    EXPECT_EQ(TexturePixel(wide, 125, y) & 0xF800, 0xF800) << y;
    EXPECT_EQ(TexturePixel(wide, 130, y) & 0x001F, 0x001F) << y;
  }
  // Exactly at the limit is not too large, so this picture is not resampled. Column 250 keeps a
  // red near 250 / 8 = 31 and column 5 one near 0.
  Texture square(device, "test-square.jpg", 0);
  EXPECT_EQ(square.width, 256);
  EXPECT_EQ(square.height, 256);
  EXPECT_GT(TexturePixel(square, 250, 0) >> 11, 28);  // red grows to the right, untouched
  EXPECT_LT(TexturePixel(square, 5, 0) >> 11, 2);
}

TEST_F(TextureTest, OversizedAndDamagedPicturesAreRefusedWithTheirMessage) {
  pictures::WriteFile("test-wide.jpg", pictures::FlatJpeg(3000, 10, {9, 9, 9}));
  // 60000 is below the library's own limit of 65500, so the library accepts the header and the
  // refusal comes from the loader.
  pictures::WriteFile("test-huge.jpg", pictures::FlatJpeg(60000, 10, {9, 9, 9}, 1));
  std::vector<uint8_t> patched = pictures::FlatJpeg(16, 16, {9, 9, 9});
  // The marker that opens a baseline JPEG's frame header. After its two bytes come the length (2),
  // the precision (1), the height (2) and the width (2), which puts the width at offsets 7 and 8.
  const uint8_t startOfFrame[] = {0xFF, 0xC0};
  auto sof = std::search(patched.begin(), patched.end(), std::begin(startOfFrame), std::end(startOfFrame));
  // Without a match sof would be the end of the vector, and the write below would go past it.
  ASSERT_NE(sof, patched.end());
  sof[7] = sof[8] = 0xFF;  // width 65535, beyond the library's limit
  pictures::WriteFile("test-wrap.jpg", patched);
  pictures::WriteFile("test-empty.jpg", {});
  // No packets are added: the size in the header alone must be enough for the refusal.
  std::vector<uint8_t> tga = pictures::TgaHeader(2049, 4);
  pictures::WriteFile("test-wide.tga", tga);
  struct Case {
    const char* name;
    const char* message;
  };
  testing::internal::CaptureStderr();
  // The first two and the last are refused for size by the loaders, which give the limit and the
  // actual size. The other two fail inside the JPEG library, whose own text becomes the message.
  for (Case c : {Case{"test-wide.jpg", "LoadJPG : Max Size 2048*2048 (is 3000x10)"},
                 {"test-huge.jpg", "LoadJPG : Max Size 2048*2048 (is 60000x10)"},
                 {"test-wrap.jpg", "Maximum supported image dimension is 65500 pixels"},
                 {"test-empty.jpg", "Empty input file"},
                 {"test-wide.tga", "LoadTGA : Max Size 2048*2048 (is 2049x4)"}})
    EXPECT_EQ(LoadError(c.name), c.message) << c.name;
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("JPEG Error: Maximum supported image dimension is 65500 pixels"), std::string::npos)
      << messages;
  EXPECT_NE(messages.find("JPEG Error: Empty input file"), std::string::npos) << messages;
}

// Pictures decoded ahead on threads give the textures the file constructor gives; the ones it
// would refuse, or speak of (a cut file's warning), are left to it, and nothing is shown meanwhile.
TEST_F(TextureTest, PicturesDecodedAheadMakeTheSameTexturesAndLeaveTheRest) {
  std::vector<uint8_t> pattern = pictures::EncodeJpeg(64, 32, 3, [](int x, int y) {
    return Rgb{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 8), 100};
  });
  pictures::WriteFile("test-pattern.jpg", pattern);
  // Half of a valid file still decodes, but with a warning. Because that warning has to be shown,
  // the picture is left to the file constructor.
  pictures::WriteFile("test-cut.jpg", std::vector<uint8_t>(pattern.begin(), pattern.begin() + pattern.size() / 2));
  pictures::WriteFile("test-wide.jpg", pictures::FlatJpeg(3000, 10, {9, 9, 9}));
  pictures::WriteFile("test-empty.jpg", {});
  pictures::WriteFile("test-key.tga", pictures::TgaHeader(2, 2));
  std::vector<std::string> names = {"test-pattern.jpg", "test-cut.jpg", "test-wide.jpg",           "test-empty.jpg",
                                    "test-nowhere.jpg", "test-key.tga", "folder\\test-pattern.jpg"};
  RenderDevice& device = Device();
  testing::internal::CaptureStderr();
  // The red mask is all the decoder needs to know of the display, as it tells 5-6-5 from 5-5-5.
  std::vector<std::optional<Picture>> decoded = DecodePictures(names, device.redMask);
  // Ends the capture before any texture is made from a file, so it covers the decoding ahead
  // alone.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(decoded.size(), names.size());
  // Entries 0 and 6 are the same picture, the second behind a folder, so folders are dropped here
  // too. The cut, oversized, empty and missing files and the TGA give no picture, and each result
  // stays at the index of its name.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(decoded[i].has_value(), i == 0 || i == 6) << names[i];

  Texture fromFile(device, "test-pattern.jpg", 0);
  // The picture is moved out, so decoded[0] must not be used for another texture after this.
  Texture ahead(device, "test-pattern.jpg", 0, std::move(*decoded[0]));
  ASSERT_EQ(ahead.width, 64);
  ASSERT_EQ(ahead.height, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(TexturePixel(ahead, x, y), TexturePixel(fromFile, x, y)) << x << "," << y;
  EXPECT_EQ(ahead.surface->ColorKey(), fromFile.surface->ColorKey());
}

TEST_F(TextureTest, TheColorKeyIsBlacksSurfaceValueAndPixelZeroIsKept) {
  // A packet header of 128 + 3 is a run of 4 pixels, exactly one row of this 4 x 2 picture, and
  // the file stores the bottom row first.
  std::vector<uint8_t> tga = pictures::TgaHeader(4, 2);
  pictures::AddPacket(tga, 128 + 3, {{0, 0, 0}});        // the bottom row black
  pictures::AddPacket(tga, 128 + 3, {{255, 255, 255}});  // the top row, with pixel (0, 0), white
  pictures::WriteFile("test-key.tga", tga);
  // White sets every colour bit, so it is 0xFFFF in 5-6-5, but 0x7FFF in 5-5-5, where bit 15
  // belongs to no channel.
  for (auto [format, white] : {std::pair{PixelFormat565(), 0xFFFF}, {PixelFormat555(), 0x7FFF}}) {
    Texture texture(Device(format), "test-key.tga", 0);
    EXPECT_TRUE(texture.surface->HasColorKey());
    EXPECT_EQ(texture.surface->ColorKey(), 0u);
    // Pixel (0, 0) is white while the key is black, so a key colour left behind in that pixel
    // would show up here as 0.
    EXPECT_EQ(TexturePixel(texture, 0, 0), white);
    EXPECT_EQ(TexturePixel(texture, 3, 1), 0);
    EXPECT_EQ(ColorToSurfaceValue(texture.surface, RGB(255, 0, 0)), format.dwRBitMask);
    // With CLR_INVALID the value expected is that of pixel (0, 0), white in this picture, even
    // after the query for red just above.
    EXPECT_EQ(ColorToSurfaceValue(texture.surface, CLR_INVALID), white);
  }
}

TEST_F(TextureTest, ABlankTextureIsZerosWithoutAKey) {
  Texture texture(Device(), 32, 8);
  EXPECT_NE(texture.d3dTexture, nullptr);
  EXPECT_EQ(texture.surface->Width(), 32);
  EXPECT_EQ(texture.surface->Height(), 8);
  EXPECT_EQ(texture.surface->Caps() & DDSCAPS_TEXTURE, DDSCAPS_TEXTURE);
  EXPECT_FALSE(texture.surface->HasColorKey());
  const uint8_t* bits = texture.surface->Bits();
  // 32 x 8 pixels of 2 bytes are 512 bytes, checked in one stretch from the start of the surface.
  EXPECT_TRUE(std::all_of(bits, bits + 32 * 8 * 2, [](uint8_t b) { return b == 0; }));
}

TEST_F(TextureTest, AnEmbeddedPictureLoadsByItsNameInAnyLetterCase) {
  // This test uses the program's own table instead of a written file, and its content depends on
  // the art set. That is why a table without a suitable picture skips the test and does not fail
  // it.
  const auto& entries = ProgramResources().Entries();
  auto jpeg = std::find_if(entries.begin(), entries.end(), [](const EmbeddedResource& e) {
    std::string name = e.name;
    return name.size() > 4 && name.ends_with(".jpg");
  });
  if (jpeg == entries.end()) GTEST_SKIP() << "the art set has no .jpg picture";
  std::string upper = jpeg->name;
  // Stops 4 characters before the end so that ".jpg" stays as it is, since the loader refuses
  // unknown spellings of the extension. The lambda takes an unsigned char because toupper is
  // undefined for negative values.
  std::transform(upper.begin(), upper.end() - 4, upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  Texture texture(Device(), "any\\folder\\" + upper, 0);  // only the extension's case matters
  EXPECT_GT(texture.width, 0);
  EXPECT_GT(texture.height, 0);
}

TEST(TexturePixels, InPlaceConversionGivesTheDocumentedBits) {
  // Red, green, blue and a mixed colour, 3 bytes each. The mixed one keeps 2, 13 and 10 in 5-6-5,
  // which is 0x11AA or the bytes AA 11; in 5-5-5 green is 6, giving 0x08CA.
  std::vector<uint8_t> picture = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0x12, 0x34, 0x56};
  std::vector<uint8_t> copy = picture;
  ConvertRgbInPlace(picture, 4, PixelLayout::Rgb565);
  // Four pixels shrink from 12 bytes to 8 at the front of the same buffer. The last 4 bytes are
  // left over and not compared.
  EXPECT_EQ(std::vector<uint8_t>(picture.begin(), picture.begin() + 8),
            (std::vector<uint8_t>{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xAA, 0x11}));
  picture = copy;
  ConvertRgbInPlace(picture, 4, PixelLayout::Rgb555);
  EXPECT_EQ(std::vector<uint8_t>(picture.begin(), picture.begin() + 8),
            (std::vector<uint8_t>{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xCA, 0x08}));
  picture = copy;
  // A layout that is neither of the two leaves the buffer as it was, still 3 bytes for each pixel.
  ConvertRgbInPlace(picture, 4, PixelLayout::Other);
  EXPECT_EQ(picture, copy);
}

TEST(TexturePixels, ResamplingStepsInSixteenSixteen) {
  // 3 x 1 to 2 x 2: step x = 3 * 65536 / 2, so columns 0 and 1 (1.5 truncated); rows repeat.
  std::vector<uint8_t> source = {1, 0, 2, 0, 3, 0};
  // Pixels are two bytes each, so the result holds the values 1 and 2 in both rows. The third
  // source pixel is never taken, because column 1 starts at 1.5 and the fraction is dropped.
  EXPECT_EQ(Resample16(source, 3, 1, 2, 2), (std::vector<uint8_t>{1, 0, 2, 0, 1, 0, 2, 0}));
}

}  // namespace
