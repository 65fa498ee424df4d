// The program's captures, run as the user runs them (from the build folder, where the soundtrack
// lies): a short stretch to a video checked with ffprobe, a PNG sequence, and the refusals that
// must leave nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ShellResult {
  int status;
  std::string out;
};

// Runs a shell line from the build folder; the arguments here are the test's own.
ShellResult Shell(const std::string& line) {
  std::string command = "cd '" + std::string(QUILLON_BINARY_DIR) + "' && " + line + " 2>&1";
  ShellResult r{-1, {}};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool Have(const char* program) { return Shell(std::string("command -v ") + program + " >/dev/null").status == 0; }

fs::path Scratch(const std::string& name) {
  fs::path dir = fs::path(::testing::TempDir()) / ("quillon-capture-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(Capture, AShortStretchBecomesAVideoOfTheAskedSizeRateAndLengthWithItsSoundtrack) {
  if (!Have("ffmpeg") || !Have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  fs::path dir = Scratch("video");
  fs::path video = dir / "stretch.mp4";
  ShellResult capture = Shell("SDL_AUDIODRIVER=dummy ./quillon --capture '" + video.string() + "' --until 4 --size 320x240 --fps 30");
  ASSERT_EQ(capture.status, 0) << capture.out;
  ASSERT_TRUE(fs::exists(video));
  EXPECT_FALSE(fs::exists(dir / ".stretch.part.mp4"));

  ShellResult probe = Shell("ffprobe -v error -show_entries stream=codec_type,width,height,r_frame_rate,nb_frames "
                    "-show_entries format=duration -of default=noprint_wrappers=1 '" + video.string() + "'");
  ASSERT_EQ(probe.status, 0) << probe.out;
  EXPECT_NE(probe.out.find("codec_type=video"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("width=320"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("height=240"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("r_frame_rate=30/1"), std::string::npos) << probe.out;
  if (fs::exists(fs::path(QUILLON_BINARY_DIR) / "sfx" / "wb-quillon.mp3")) {
    EXPECT_NE(probe.out.find("codec_type=audio"), std::string::npos) << probe.out;  // the soundtrack is muxed in
  }
  // Frames at 0, 1/30, ... up to and including the first at 4 s: 121 frames.
  EXPECT_NE(probe.out.find("nb_frames=121"), std::string::npos) << probe.out;
  size_t at = probe.out.find("duration=");
  ASSERT_NE(at, std::string::npos);
  double duration = std::stod(probe.out.substr(at + 9));
  EXPECT_NEAR(duration, 121.0 / 30, 1.0 / 30 + 0.03) << probe.out;
}

TEST(Capture, AFrameSequenceIsOnePngAFrame) {
  fs::path dir = Scratch("frames");
  ShellResult run = Shell("SDL_AUDIODRIVER=dummy ./quillon --frames '" + (dir / "out").string() + "' --until 1 --size 160x120 --fps 10");
  ASSERT_EQ(run.status, 0) << run.out;
  int pngs = 0;
  for (const auto& entry : fs::directory_iterator(dir / "out")) pngs += entry.path().extension() == ".png";
  EXPECT_EQ(pngs, 11);  // 0, 0.1, ... 1.0 s
  EXPECT_TRUE(fs::exists(dir / "out" / "frame_000010.png"));
}

TEST(Capture, RefusalsSayWhyAndLeaveNothing) {
  fs::path dir = Scratch("refusals");
  struct Case {
    std::string line;
    const char* says;
  } cases[] = {
      {"PATH=/nonexistent \"$PWD/quillon\" --capture '" + (dir / "a.mp4").string() + "' --until 1", "apt-get install ffmpeg"},
      {"./quillon --capture /nonexistent-folder/b.mp4 --until 1", "cannot write in"},
      {"./quillon --capture '" + (dir / "noextension").string() + "' --until 1", "extension"},
  };
  for (const Case& c : cases) {
    ShellResult r = Shell(c.line);
    EXPECT_EQ(r.status, 1) << c.line << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.line << "\n" << r.out;
  }
  EXPECT_TRUE(fs::is_empty(dir)) << "a refused capture left files behind";
}
