// The JPEG operations on pictures the test encodes into a scratch folder: sizes, colours, grey,
// the "gfx\" retry, and damaged files (their library messages on standard error after the file's
// name; a file that cannot be read at all is a failure, no crash).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "assets/jpeg_reader.h"
#include "platform/crt/message_text.h"
#include "tests/support/picture_files.h"

namespace {

using pictures::Rgb;

std::vector<uint8_t> Decode(const std::string& name, JpegSize* size = nullptr) {
  JpegSize measured = ReadJpegSize(name, nullptr);
  if (size) *size = measured;
  std::vector<uint8_t> rgb(size_t{measured.width} * measured.height * 3);
  ReadJpegRGB(name, rgb, nullptr);
  return rgb;
}

TEST(JpegReader, ReadsTheSizeAndTheColorsRowsTopFirst) {
  ScratchFolder scratch;
  // Top half red, bottom half blue, in 8-pixel blocks so the colours stay clean.
  pictures::WriteFile("test-two.jpg", pictures::EncodeJpeg(24, 16, 3, [](int, int y) {
                        return y < 8 ? Rgb{250, 0, 0} : Rgb{0, 0, 250};
                      }));
  JpegSize size;
  std::vector<uint8_t> rgb = Decode("test-two.jpg", &size);
  EXPECT_EQ(size.width, 24u);
  EXPECT_EQ(size.height, 16u);
  auto pixel = [&](int x, int y) { return &rgb[(size_t(y) * 24 + x) * 3]; };
  EXPECT_NEAR(pixel(3, 2)[0], 250, 8);
  EXPECT_NEAR(pixel(3, 2)[2], 0, 8);
  EXPECT_NEAR(pixel(20, 13)[0], 0, 8);
  EXPECT_NEAR(pixel(20, 13)[2], 250, 8);
}

TEST(JpegReader, AGreyPictureGivesEqualChannels) {
  ScratchFolder scratch;
  pictures::WriteFile("test-grey.jpg", pictures::EncodeJpeg(16, 16, 1, [](int x, int y) {
                        return Rgb{static_cast<uint8_t>(x * 15 + y), 0, 0};
                      }));
  std::vector<uint8_t> rgb = Decode("test-grey.jpg");
  bool varied = false;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    ASSERT_EQ(rgb[i], rgb[i + 1]) << i / 3;
    ASSERT_EQ(rgb[i], rgb[i + 2]) << i / 3;
    varied |= rgb[i] != rgb[0];
  }
  EXPECT_TRUE(varied);
}

TEST(JpegReader, RetriesUnderGfxThenNamesTheMissingFile) {
  ScratchFolder scratch;
  pictures::WriteFile("DATA/gfx/test-deep.jpg", pictures::FlatJpeg(8, 8, {10, 200, 10}));
  EXPECT_EQ(ReadJpegSize("test-deep.jpg", nullptr).width, 8u);  // found as DATA\gfx\test-deep.jpg
  try {
    ReadJpegSize("test-nowhere.jpg", nullptr);
    ADD_FAILURE() << "no failure";
  } catch (const MessageText& e) {
    EXPECT_STREQ(e.what(), "Error opening file : [test-nowhere.jpg]");
  }
}

TEST(JpegReader, DamagedFilesGiveTheLibraryMessageAndNoCrash) {
  ScratchFolder scratch;
  std::vector<uint8_t> whole = pictures::EncodeJpeg(64, 64, 3, [](int x, int y) {
    return Rgb{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128};
  });
  pictures::WriteFile("test-empty.jpg", {});
  pictures::WriteFile("test-cut.jpg", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
  pictures::WriteFile("test-header.jpg", std::vector<uint8_t>(whole.begin(), whole.begin() + 40));
  pictures::WriteFile("test-text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
  struct Case {
    const char* name;
    const char* message;  // on standard error, after the file's line
    bool readable;        // else the size read fails, its message already shown
    uint32_t width;
  };
  for (Case c : {Case{"test-empty.jpg", "Empty input file", false, 0},
                 {"test-cut.jpg", "Premature end of JPEG file", true, 64},
                 {"test-header.jpg", "Premature end of JPEG file", false, 0},
                 {"test-text.jpg", "Not a JPEG file: starts with 0x6e 0x6f", false, 0}}) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    JpegSize size;
    try {
      Decode(c.name, &size);
      EXPECT_TRUE(c.readable);
    } catch (const MessageText& failure) {
      EXPECT_FALSE(c.readable);
      EXPECT_EQ(failure.File(), c.name);
      EXPECT_TRUE(failure.Shown());
    }
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(std::string("quillon: while reading ") + c.name + ":\nJPEG Error: " + c.message),
              std::string::npos)
        << messages;
    EXPECT_EQ(size.width, c.width);
  }
}

TEST(JpegReader, RowsBeyondTheDestinationAreNotWritten) {
  ScratchFolder scratch;
  pictures::WriteFile("test-tall.jpg", pictures::FlatJpeg(8, 32, {255, 255, 255}));
  std::vector<uint8_t> half(8 * 16 * 3 + 1, 7);  // room for 16 rows and one guard byte
  ReadJpegRGB("test-tall.jpg", std::span(half).first(8 * 16 * 3), nullptr);
  EXPECT_GT(half[0], 240);
  EXPECT_EQ(half.back(), 7);
}

}  // namespace
