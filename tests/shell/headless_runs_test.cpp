// Headless runs as the user starts them: they open no sound device and say nothing about sound,
// and Ctrl+C or SIGTERM ends them at once with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/spawned.h"

namespace fs = std::filesystem;

namespace {

// Runs the program from the build folder (where its soundtrack lies), its errors kept with its
// output; the arguments are the test's own.
CommandRun Quillon(const std::string& environment, const std::string& arguments) {
  return RunCommand("cd '" QUILLON_BINARY_DIR "' && " + environment + " ./quillon " + arguments + " 2>&1");
}

}  // namespace

TEST(HeadlessRuns, OpenNoSoundDeviceAndSayNothingAboutSound) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  const fs::path device = dir / "device.raw";
  const std::string disk = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + device.string() + "'";
  for (std::string arguments : {"--shot 10 '" + (dir / "shot.png").string() + "'", std::string("--bench --until 2"),
                                "--frames '" + (dir / "frames").string() + "' --until 0.5",
                                "--capture '" + (dir / "clip.mp4").string() + "' --until 2"}) {
    SCOPED_TRACE(arguments);
    const CommandRun run = Quillon(disk, arguments + " --size 160x120");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("sound device"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("audio:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("without sound"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(device)) << "something was played";
  }
}

TEST(HeadlessRuns, OnATerminalCapturesShowHowFarTheyHaveCome) {
  // script(1) gives the program a terminal of its own; what it wrote comes back on its output.
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  for (std::string arguments :
       {"--frames '" + (dir / "frames").string() + "'", "--capture '" + (dir / "clip.mp4").string() + "'"}) {
    SCOPED_TRACE(arguments);
    const CommandRun run = RunCommand("cd '" QUILLON_BINARY_DIR "' && SDL_AUDIODRIVER=dummy script -qec \"./quillon " +
                                      arguments + " --start 2 --until 4 --size 160x120\" /dev/null 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("replaying the show to 2.0 s: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" / 4 s "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" s left"), std::string::npos) << run.output;
  }
}

TEST(HeadlessRuns, ABenchmarkRefusesResultFilesItCannotWriteBeforeItRuns) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  struct Case {
    std::string file, says;
  } cases[] = {
      {"--bench-frames /nonexistent-folder/times.csv", "cannot write /nonexistent-folder/times.csv: No such file"},
      {"--bench-chart /nonexistent-folder/chart.png", "cannot write /nonexistent-folder/chart.png: No such file"},
      {"--bench-chart " + scratch.Path().string(), "cannot write " + scratch.Path().string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CommandRun run = Quillon("", "--bench --until 400 --size 16x16 --fps 1 " + c.file);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("frames"), std::string::npos) << "the show was run: " << run.output;
  }
}

TEST(HeadlessRuns, AStartPastTheShowsEndIsSaidAndLeavesNothing) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  for (std::string arguments : {std::string("--bench"), "--frames '" + (dir / "frames").string() + "'",
                                "--capture '" + (dir / "clip.mp4").string() + "'"}) {
    SCOPED_TRACE(arguments);
    const CommandRun run = Quillon("", arguments + " --start 1000 --size 16x16");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(", before --start 1000"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("mean ms"), std::string::npos) << "a benchmark table: " << run.output;
  }
  EXPECT_TRUE(fs::is_empty(dir)) << "a run that drew nothing left files behind";
}

TEST(HeadlessRuns, ABenchmarkOfASingleFrameSaysNothingWasTimed) {
  // The first frame drawn is timed by the next one: a stretch that ends at once, or a start just
  // before the show's last frame, has none.
  for (const char* arguments : {"--bench --until 0", "--bench --start 437.01"}) {
    SCOPED_TRACE(arguments);
    const CommandRun run = Quillon("", std::string(arguments) + " --size 16x16");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("nothing timed: one frame was drawn (at "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("mean ms"), std::string::npos) << "a benchmark table: " << run.output;
  }
}

// A run ends within a second of the signal. The sanitized debug build checks the whole heap for
// leaks on the way out, which on a busy machine takes seconds of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds kEndsWithin{5};
#else
constexpr std::chrono::seconds kEndsWithin{1};
#endif

TEST(HeadlessRuns, CtrlCAndSigtermEndThemAtOnceWithStatusOne) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const fs::path& dir = scratch.Path();
  const std::string shot = (dir / "never.png").string(), clip = (dir / "never.mp4").string();
  struct Case {
    std::vector<std::string> arguments;
    int signal;
  } cases[] = {
      // A fine step makes every run last far longer than the test waits.
      {{"--shot", "430", shot, "--fps", "1000"}, SIGINT},
      {{"--bench", "--fps", "1000"}, SIGINT},
      {{"--bench", "--fps", "1000"}, SIGTERM},
      {{"--frames", (dir / "frames").string(), "--start", "430", "--fps", "1000"}, SIGINT},  // while replaying
      {{"--capture", clip, "--fps", "1000"}, SIGINT},  // while encoding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + std::to_string(c.signal));
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--size", "160x120"});
    Spawned program(QUILLON_BINARY_DIR "/quillon", arguments);
    ASSERT_TRUE(program.Started());
    // The signal comes once the run is past its start-up (which in a sanitizer build on a busy
    // machine takes seconds of wall time, but never 3 s of processor time).
    for (int tries = 0; tries < 300 && program.ProcessorSeconds() < 3; ++tries)
      ASSERT_EQ(program.Wait(std::chrono::milliseconds(100)), Spawned::kRunning) << "ended before the signal";
    program.Signal(c.signal);
    EXPECT_EQ(program.Wait(kEndsWithin), 1);
  }
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{});  // no shot, video, frame or partial file
}
