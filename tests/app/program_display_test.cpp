// The real program with and without a display: in a window on a private X server it shows its
// icon, presents its frames and ends on Escape with status 0; without any display --shot writes the frame as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/resources/resource_table.h"
#include "platform/win/window_icon.h"
#include "tests/support/scoped_env.h"
#include "tests/support/spawned.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"
#include "platform/png/png_file.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::string kProgram = std::string(QUILLON_BINARY_DIR) + "/quillon";

}  // namespace

TEST(ProgramOnADisplay, OpensItsWindowWithItsIconPresentsAndEndsOnEscape) {
  Xvfb server(/*whiteRoot=*/true);  // points DISPLAY and SDL at itself
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not available";
  XScreen x(server.Display());
  ASSERT_TRUE(x.Connected());
  // The program's own leaks are checked in its headless runs; on a display the system libraries
  // SDL loads keep memory to the end (see tests/support/system_leaks.h).
  ScopedEnv env{{"SDL_AUDIODRIVER", "dummy"}, {"LSAN_OPTIONS", "detect_leaks=0"}};
  Spawned program(kProgram, {"--no-setup", "--window"});
  ASSERT_TRUE(program.Started()) << kProgram;

  unsigned long window = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint32_t> shown;
  auto painted = [&] {  // the root is white; a window that was never presented into shows it through
    auto white = std::count(shown.begin(), shown.end(), 0xFFFFFFu);
    return !shown.empty() && white < static_cast<long>(shown.size() / 2);
  };
  // Up to a minute: on a busy machine the start (loading screen, preload) can take a while.
  for (int tries = 0; tries < 3000 && !painted(); ++tries) {
    ASSERT_EQ(program.Wait(std::chrono::milliseconds(20)), Spawned::kRunning) << "the program ended on its own";
    // Looked up each time: SDL may replace its first X window when the renderer starts.
    window = x.FindWindow("Quillon");
    if (window && x.Placement(window, &left, &top, &width, &height)) shown = x.Grab(left, top, width, height);
  }
  ASSERT_NE(window, 0u) << "no window titled Quillon appeared";
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_TRUE(painted()) << "the window shows no presented frame";

  // The title bar's icon is the program's icon resource 101, pixel for pixel.
  HICON icon = LoadIcon(ProgramIcons(), 101);
  ASSERT_NE(icon, nullptr);
  int iconWidth = 0, iconHeight = 0;
  std::vector<uint32_t> shownIcon = x.Icon(x.FindWindow("Quillon"), &iconWidth, &iconHeight);
  ASSERT_EQ(iconWidth, icon->width);
  ASSERT_EQ(iconHeight, icon->height);
  size_t differing = 0;
  for (size_t i = 0; i < shownIcon.size(); ++i) {
    const uint8_t* p = &icon->rgba[i * 4];
    differing += shownIcon[i] != (uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
  }
  EXPECT_EQ(differing, 0u);

  x.PressEscape(x.FindWindow("Quillon"));
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0) << "Escape ends the show with status 0";
}

TEST(ProgramOnADisplay, AWindowLargerThanTheScreenIsScaledDownOntoIt) {
  Xvfb server;  // 1024 x 768
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not available";
  XScreen x(server.Display());
  ASSERT_TRUE(x.Connected());
  ScopedEnv env{{"SDL_AUDIODRIVER", "dummy"}, {"LSAN_OPTIONS", "detect_leaks=0"}};
  Spawned program(kProgram, {"--no-setup", "--window", "--mode", "1600x1200", "--no-audio"});
  ASSERT_TRUE(program.Started()) << kProgram;
  unsigned long window = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint32_t> shown;
  auto painted = [&] { return std::count(shown.begin(), shown.end(), 0u) < static_cast<long>(shown.size() / 2); };
  for (int tries = 0; tries < 3000 && (shown.empty() || !painted()); ++tries) {
    ASSERT_EQ(program.Wait(std::chrono::milliseconds(20)), Spawned::kRunning) << "the program ended on its own";
    window = x.FindWindow("Quillon");
    if (window && x.Placement(window, &left, &top, &width, &height)) shown = x.Grab(left, top, width, height);
  }
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);  // 4:3 as the mode
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_LE(left + width, 1024);
  EXPECT_LE(top + height, 768);
  x.PressEscape(x.FindWindow("Quillon"));
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0);
}

// Refused before the dialog: a dialog would wait for the user, so the run returning at all shows
// that no window was opened.
TEST(ProgramOnADisplay, RefusesAModeOrDisplayItDoesNotOfferBeforeAnyWindow) {
  Xvfb server;
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not available";
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--mode 123x45", "quillon: display 0 does not offer the mode 123x45; it offers 640x480, 800x600, 1024x768"},
      {"--mode=123x45 --no-setup --window", "it offers 640x480, 800x600"},
      {"--display 4", "quillon: there is no display 4: only display 0 is found"},
  };
  for (const Case& c : cases) {
    CommandRun run =
        RunCommand("SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 timeout 60 " + kProgram + " " + c.args + " 2>&1");
    EXPECT_EQ(run.status, 2) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
}

TEST(ProgramWithoutADisplay, ShotWritesTheFrameAsAPng) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const std::filesystem::path file = scratch / "program_shot.png";
  ScopedEnv env{{"DISPLAY", ":9999"}, {"SDL_VIDEODRIVER", "dummy"}};
  Spawned program(kProgram, {"--shot", "1", file.string()});
  ASSERT_TRUE(program.Started());
  ASSERT_EQ(program.Wait(std::chrono::seconds(60)), 0);

  PngPicture shot = ReadPng(file);
  ASSERT_FALSE(shot.pixels.empty()) << file;
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
}
