// Headless runs as the user starts them: they open no sound device and say nothing about sound,
// and Ctrl+C or SIGTERM ends them at once with status 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/spawned.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int status = -1;
  std::string said;  // standard error and output
};

// Runs the program from the build folder (where its soundtrack lies); the arguments are the test's own.
Result Quillon(const std::string& environment, const std::string& arguments) {
  const std::string command = "cd '" QUILLON_BINARY_DIR "' && " + environment + " ./quillon " + arguments + " 2>&1";
  Result run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.said.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

fs::path Scratch(const std::string& name) {
  fs::path dir = fs::path(::testing::TempDir()) / ("quillon-headless-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(HeadlessRuns, OpenNoSoundDeviceAndSayNothingAboutSound) {
  const fs::path dir = Scratch("quiet");
  const fs::path device = dir / "device.raw";
  const std::string disk = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + device.string() + "'";
  const bool ffmpeg = std::system("command -v ffmpeg >/dev/null") == 0;
  for (std::string arguments : {"--shot 10 '" + (dir / "shot.png").string() + "'", std::string("--bench --until 2"),
                                "--frames '" + (dir / "frames").string() + "' --until 0.5",
                                ffmpeg ? "--capture '" + (dir / "clip.mp4").string() + "' --until 2" : std::string()}) {
    if (arguments.empty()) continue;
    SCOPED_TRACE(arguments);
    const Result run = Quillon(disk, arguments + " --size 160x120");
    EXPECT_EQ(run.status, 0) << run.said;
    EXPECT_EQ(run.said.find("sound device"), std::string::npos) << run.said;
    EXPECT_EQ(run.said.find("audio:"), std::string::npos) << run.said;
    EXPECT_EQ(run.said.find("without sound"), std::string::npos) << run.said;
    EXPECT_FALSE(fs::exists(device)) << "something was played";
  }
}

TEST(HeadlessRuns, CtrlCAndSigtermEndThemAtOnceWithStatusOne) {
  const fs::path dir = Scratch("signals");
  const std::string shot = (dir / "never.png").string();
  struct Case {
    std::vector<std::string> arguments;
    int signal;
  } cases[] = {
      // A fine step makes both runs last far longer than the test waits.
      {{"--shot", "430", shot, "--fps", "1000"}, SIGINT},
      {{"--bench", "--fps", "1000"}, SIGINT},
      {{"--bench", "--fps", "1000"}, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + std::to_string(c.signal));
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--size", "160x120"});
    Spawned program(QUILLON_BINARY_DIR "/quillon", arguments);
    ASSERT_TRUE(program.Started());
    ASSERT_EQ(program.Wait(std::chrono::seconds(2)), Spawned::kRunning) << "ended before the signal";
    program.Signal(c.signal);
    EXPECT_EQ(program.Wait(std::chrono::seconds(1)), 1);
  }
  EXPECT_FALSE(fs::exists(shot));
}
