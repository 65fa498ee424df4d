// PNG files written side by side: every file whole with its own pixels, and a failure that stops
// the writers and is told once.
#include "shell/png_writers.h"

#include <gtest/gtest.h>

#include "platform/png/png_file.h"
#include "tests/support/scratch_folder.h"

namespace {

// A small picture of its own for each number.
std::vector<uint8_t> Picture(int number, int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + number * 31);
  return rgb;
}

}  // namespace

TEST(PngWriters, ManyFilesOnFewThreadsEachLandWholeWithItsOwnPixels) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  constexpr int kFiles = 40, kWidth = 64, kHeight = 48;
  {
    PngWriters writers(3);
    for (int i = 0; i < kFiles; ++i)
      ASSERT_TRUE(writers.Write((scratch / (std::to_string(i) + ".png")).string(), Picture(i, kWidth, kHeight), kWidth,
                                kHeight));
    ASSERT_TRUE(writers.Finish()) << writers.Error();
    EXPECT_EQ(writers.Written(), kFiles);
  }
  EXPECT_EQ(scratch.Names().size(), static_cast<size_t>(kFiles));  // and no partial file
  for (int i = 0; i < kFiles; ++i) {
    PngPicture read = ReadPng((scratch / (std::to_string(i) + ".png")).string());
    ASSERT_EQ(read.width, kWidth) << i;
    EXPECT_EQ(read.pixels, Picture(i, kWidth, kHeight)) << i;
  }
}

TEST(PngWriters, AFailedFileStopsTheRestAndIsToldOnce) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  PngWriters writers(2);
  ASSERT_TRUE(writers.Write((scratch / "first.png").string(), Picture(0, 8, 8), 8, 8));
  ASSERT_TRUE(writers.Finish());
  EXPECT_TRUE(writers.Write("/nonexistent-folder/lost.png", Picture(1, 8, 8), 8, 8));  // found out while written
  EXPECT_FALSE(writers.Finish());
  EXPECT_EQ(writers.Error(), "cannot write /nonexistent-folder/lost.png: No such file or directory");
  EXPECT_FALSE(writers.Write((scratch / "after.png").string(), Picture(2, 8, 8), 8, 8));
  EXPECT_EQ(writers.Written(), 1);
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"first.png"});
}
