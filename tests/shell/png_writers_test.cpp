// PNG files written side by side: every file whole with its own pixels, a failure that stops the
// writers and is told once, and files given up halfway that leave nothing.
#include "shell/png_writers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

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

TEST(PngWriters, AbandonStopsTheFilesBeingWrittenAndLeavesNone) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  // Noise, which takes the compressor a good while (a second or so), so that it is still at it.
  constexpr int kSide = 3000;
  std::vector<uint8_t> noise(size_t{kSide} * kSide * 3);
  std::mt19937 random(7);
  for (uint8_t& v : noise) v = static_cast<uint8_t>(random());
  PngWriters writers(2);
  ASSERT_TRUE(writers.Write((scratch / "noise.png").string(), noise, kSide, kSide));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  writers.Abandon();
  EXPECT_EQ(writers.Written(), 0);
  EXPECT_EQ(writers.Error(), "");  // given up, not failed
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{});

  const std::atomic<bool> cancel{true};
  EXPECT_EQ(WritePng((scratch / "small.png").string(), Picture(0, 64, 64), 64, 64, &cancel),
            "cannot write " + (scratch / "small.png").string() + ": Operation canceled");
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{});
}
