// The program's captures, run as the user runs them (from the build folder, where the soundtrack
// lies): a short stretch to a video checked with ffprobe, a PNG sequence, and the refusals that
// must leave nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/spawned.h"

namespace fs = std::filesystem;

namespace {

// Runs a shell line from the build folder, its errors kept with its output.
CommandRun Shell(const std::string& line) {
  return RunCommand("cd '" + std::string(QUILLON_BINARY_DIR) + "' && " + line + " 2>&1");
}

bool Have(const char* program) { return Shell(std::string("command -v ") + program + " >/dev/null").status == 0; }


}  // namespace

TEST(Capture, AShortStretchBecomesAVideoOfTheAskedSizeRateAndLengthWithItsSoundtrack) {
  if (!Have("ffmpeg") || !Have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  fs::path video = dir / "stretch.mp4";
  CommandRun capture = Shell("SDL_AUDIODRIVER=dummy ./quillon --capture '" + video.string() + "' --until 4 --size 320x240 --fps 30");
  ASSERT_EQ(capture.status, 0) << capture.output;
  ASSERT_TRUE(fs::exists(video));
  EXPECT_FALSE(fs::exists(dir / ".stretch.part.mp4"));

  CommandRun probe = Shell("ffprobe -v error -show_entries stream=codec_type,width,height,r_frame_rate,nb_frames "
                    "-show_entries format=duration -of default=noprint_wrappers=1 '" + video.string() + "'");
  ASSERT_EQ(probe.status, 0) << probe.output;
  EXPECT_NE(probe.output.find("codec_type=video"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("width=320"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("height=240"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("r_frame_rate=30/1"), std::string::npos) << probe.output;
  if (fs::exists(fs::path(QUILLON_BINARY_DIR) / "sfx" / "wb-quillon.mp3")) {
    EXPECT_NE(probe.output.find("codec_type=audio"), std::string::npos) << probe.output;  // the soundtrack is muxed in
  }
  // Frames at 0, 1/30, ... up to and including the first at 4 s: 121 frames.
  EXPECT_NE(probe.output.find("nb_frames=121"), std::string::npos) << probe.output;
  size_t at = probe.output.find("duration=");
  ASSERT_NE(at, std::string::npos);
  double duration = std::stod(probe.output.substr(at + 9));
  EXPECT_NEAR(duration, 121.0 / 30, 1.0 / 30 + 0.03) << probe.output;
}

TEST(Capture, AFrameSequenceIsOnePngAFrame) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  CommandRun run = Shell("SDL_AUDIODRIVER=dummy ./quillon --frames '" + (dir / "out").string() + "' --until 1 --size 160x120 --fps 10");
  ASSERT_EQ(run.status, 0) << run.output;
  int pngs = 0;
  for (const auto& entry : fs::directory_iterator(dir / "out")) pngs += entry.path().extension() == ".png";
  EXPECT_EQ(pngs, 11);  // 0, 0.1, ... 1.0 s
  EXPECT_TRUE(fs::exists(dir / "out" / "frame_000010.png"));
}

TEST(Capture, RefusalsSayWhyAndLeaveNothing) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  struct Case {
    std::string line;
    const char* says;
  } cases[] = {
      {"PATH=/nonexistent \"$PWD/quillon\" --capture '" + (dir / "a.mp4").string() + "' --until 1", "apt-get install ffmpeg"},
      {"./quillon --capture /nonexistent-folder/b.mp4 --until 1", "cannot write in"},
      {"./quillon --capture '" + (dir / "noextension").string() + "' --until 1", "extension"},
      {"./quillon --frames '" + (dir / "missing" / "frames").string() + "' --until 1", "cannot make the folder"},
  };
  for (const Case& c : cases) {
    CommandRun r = Shell(c.line);
    EXPECT_EQ(r.status, 1) << c.line << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.line << "\n" << r.output;
  }
  EXPECT_TRUE(fs::is_empty(dir)) << "a refused capture left files behind";
}
