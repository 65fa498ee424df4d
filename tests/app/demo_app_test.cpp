#include "app/demo_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "shell/entry.h"
#include "show/show_director.h"
#include "show/soundtrack_player.h"
#include "tests/support/spawned.h"
#include "tests/support/one_display.h"
#include "tests/support/system_leaks.h"
#include "tests/support/xvfb.h"

namespace {

DisplayCatalogue FourWorkerDisplay() {
  DisplayCatalogue c = OneDisplay({{640, 480, 16}, {320, 240, 16}});
  c.device.threads = 4;  // the sanitizer build draws the whole show in the time allowed
  return c;
}

AppOptions Windowed() { return WindowedShow(320, 240); }

struct AppFixture : ::testing::Test {
  Desktop desktop{DesktopOptions{.headless = true}};
  FixedStepClock clock{4};  // coarse steps: the whole show is drawn
  DisplayCatalogue catalogue = FourWorkerDisplay();
};

}  // namespace

TEST_F(AppFixture, TheShowEndsByItselfAndNoFrameFollowsTheQuitRow) {
  DemoApp app(desktop, clock, catalogue, Windowed());
  g_application = &app;
  EXPECT_EQ(app.Run(), 0);
  g_application = nullptr;
  EXPECT_EQ(app.Director()->currentPart, 1);
  // At 4 steps a second frame n shows time n / 4; the last part hands over on the first frame
  // past 437 s (n = 1749), and that frame is the last one drawn, even when the player's refusal
  // of the quit row's stop (there is no soundtrack here) is queued before the quit.
  EXPECT_EQ(app.framesRendered, 1750u);
}

TEST_F(AppFixture, WithoutItsSoundtrackTheShowRunsToItsEndSilentlyWithOneLineOfExplanation) {
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());  // no sfx folder there
  testing::internal::CaptureStderr();
  {
    DemoApp app(desktop, clock, catalogue, Windowed());
    g_application = &app;
    EXPECT_EQ(app.Run(), 0);
    g_application = nullptr;
    EXPECT_EQ(app.Director()->currentPart, 1);
    EXPECT_EQ(app.Director()->player->lastPosition, 0);
  }
  std::string err = testing::internal::GetCapturedStderr();
  std::filesystem::current_path(here);
  EXPECT_EQ(err, "audio: can't open sfx\\wb-quillon.mp3: No such file or directory; going on without sound\n");
}

TEST_F(AppFixture, EscapeEndsTheLoopOnALaterTurnAndEveryTurnUntilThenRendersAFrame) {
  DemoApp app(desktop, clock, catalogue, Windowed());
  g_application = &app;
  for (int i = 0; i < 3; ++i) PostMessage(app.window, WM_USER, 0, 0);
  PostMessage(app.window, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(app.Run(), 0);
  g_application = nullptr;
  // Three messages, the Escape and the player's notifications, each a turn; then the quit is taken.
  EXPECT_EQ(app.framesRendered, 4u + app.Director()->player->notificationsHandled);
  EXPECT_TRUE(app.quitting);
  EXPECT_FALSE(app.active);
}

TEST(DemoAppDialog, AMessageArrivingAfterTheDialogsQuitEndsTheLoopWithNoFrame) {
  Xvfb x;
  if (!x.Available()) GTEST_SKIP() << "Xvfb is not available";
  SystemLibraryAllocations systemLibraries;  // SDL's X11 and D-Bus keep some for the process
  Desktop desktop{DesktopOptions{.messageBoxes = false}};
  ASSERT_TRUE(desktop.HasDisplay()) << desktop.NoDisplayReason();
  FixedStepClock clock{4};
  DisplayCatalogue catalogue = OneDisplay();
  AppOptions options;  // the dialog is shown
  // A message waiting in the queue, and the dialog's Quit (Escape) waiting for the dialog.
  desktop.Queue().PostMessage(nullptr, WM_USER, 0, 0);
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&escape), 1);
  DemoApp app(desktop, clock, catalogue, options);
  g_application = &app;
  EXPECT_TRUE(app.quitting);
  EXPECT_EQ(app.Run(), 0);
  g_application = nullptr;
  EXPECT_EQ(app.Director(), nullptr);
  EXPECT_EQ(app.framesRendered, 0u);
}

TEST_F(AppFixture, ClosingTheWindowEndsTheShow) {
  DemoApp app(desktop, clock, catalogue, Windowed());
  g_application = &app;
  PostMessage(app.window, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  g_application = nullptr;
  EXPECT_EQ(app.framesRendered, 1u + app.Director()->player->notificationsHandled);
  EXPECT_TRUE(app.window->Destroyed());
}

TEST(FailureReport, NamesTheFileThenTheTextOnceWithOneFullStopAndStatusOne) {
  struct Case {
    MessageText failure;
    const char* errors;  // standard error
  } cases[] = {
      {MessageText("Error during app init."), "Error : Error during app init.\n"},
      {MessageText("LoadJPG : Max Size 2048*2048 (is 65000x10)", "lens2.jpg"),
       "quillon: while reading lens2.jpg:\nError : LoadJPG : Max Size 2048*2048 (is 65000x10).\n"},
      {MessageText("Empty input file", "lens2.jpg", true), ""},  // its loader's box said it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure.what());
    Desktop desktop{DesktopOptions{.headless = true}};
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportFailure(desktop, c.failure), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors);
    MSG m;
    EXPECT_FALSE(desktop.Queue().GetMessage(&m));  // the quit message was posted
  }
}

namespace {

CommandRun RunQuillon(const std::string& args) {
  return RunCommand(std::string(QUILLON_BINARY_DIR) + "/quillon " + args + " 2>&1");
}

}  // namespace

TEST(QuillonProgram, CommandLine) {
  struct Case {
    const char* args;
    int status;
    const char* contains;
  } cases[] = {
      {"--help", 0, "--version"},
      {"--version", 0, "quillon "},
      {"--frobnicate", 2, "unknown option '--frobnicate' (see quillon --help)"},
      {"--mode 12", 2, "--mode needs a size"},
      {"--shot 100 --no-setup", 2, "--shot needs a show time in seconds and a PNG file name"},
  };
  for (const Case& c : cases) {
    CommandRun r = RunQuillon(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.output.find(c.contains), std::string::npos) << c.args << ": " << r.output;
  }
}
