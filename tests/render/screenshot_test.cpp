// Screenshots: a frame with text drawn through the device's font, written as PNG and read back
// with libpng, pixel for pixel; and a path that cannot be written leaves nothing behind.
#include "platform/png/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/render/device_rig.h"
#include "tests/support/scratch_folder.h"

TEST(Screenshot, PresentedTextFrameRoundTripsThroughPng) {
  DeviceRig rig;
  auto d = rig.SetUp();
  d->DrawText(10, 10, RGB(255, 255, 255), "Quillon, KESTREL'99. frame %d of %s", 42, "the show");
  d->DrawText(10, 30, RGB(255, 200, 40), "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
  d->DrawText(10, 50, RGB(120, 200, 255), "0123456789 !\"#$%%&'()*+,-./:;<=>?@[\\]^_`{|}~ jpgqy");
  d->Present();
  const OffscreenPresenter& screen = rig.Screen();

  ScratchFolder scratch(ScratchFolder::Current::kStay);
  std::string path = (scratch / "text.png").string();
  ASSERT_EQ(WritePng(path, screen.Rgb(), screen.Width(), screen.Height()), "");
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"text.png"});  // and no partial file beside it
  PngPicture read = ReadPng(path);
  const std::vector<uint8_t>& back = read.pixels;
  EXPECT_EQ(read.width, 640);
  EXPECT_EQ(read.height, 480);
  EXPECT_TRUE(back == screen.Rgb());
  size_t lit = 0;
  for (uint8_t v : back) lit += v != 0;
  EXPECT_GT(lit, 1000u) << "the three lines of text are there";
}

TEST(Screenshot, UnwritablePathIsReportedAndLeavesNoFile) {
  std::vector<uint8_t> rgb(4 * 4 * 3, 128);
  std::string error = WritePng("/nonexistent-dir/shot.png", rgb, 4, 4);
  EXPECT_EQ(error, "cannot write /nonexistent-dir/shot.png: No such file or directory");
  EXPECT_EQ(WritePng("x.png", rgb, 5, 4), "there is no frame to write");
  EXPECT_FALSE(std::filesystem::exists("x.png"));
}
