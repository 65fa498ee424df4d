// How the show ends when its surroundings fail it: the window closed in the middle of a part ends
// the show cleanly with status 0, and so does Escape pressed while the loading screen shows; a
// broken soundtrack or no audio device leaves the viewer's show silent but playing; no display at all refuses to
// start (status 1) unless a shot or capture is asked for.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/demo_app.h"
#include "shell/entry.h"
#include "show/show_director.h"
#include "tests/support/one_display.h"
#include "tests/support/picture_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/spawned.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

namespace {

// Posts WM_CLOSE on the third frame of the given part, and counts the frames after it.
class CloseDuringPart final : public FrameListener {
 public:
  explicit CloseDuringPart(int part) : part_(part) {}
  bool FramePresented(DemoApp& app, double) override {
    if (closed) {
      ++framesAfterClose;
    } else if (app.Director()->currentPart == part_ && ++framesInPart_ == 3) {
      PostMessage(app.window, WM_CLOSE, 0, 0);
      closed = true;
    }
    return true;
  }
  bool closed = false;
  int framesAfterClose = 0;

 private:
  int part_;
  int framesInPart_ = 0;
};

TEST(ShowEndings, ClosingTheWindowInTheMiddleOfAPartEndsTheShowWithStatusZero) {
  for (int part : {2, 5, 9}) {
    SCOPED_TRACE(part);
    Desktop desktop{DesktopOptions{.headless = true}};
    FixedStepClock clock{1};
    DisplayCatalogue catalogue = OneDisplay({{160, 120, 16}});
    AppOptions options = WindowedShow(160, 120);
    CloseDuringPart closer(part);
    EXPECT_EQ(RunShow(desktop, clock, catalogue, options, &closer), 0);
    EXPECT_TRUE(closer.closed);
    EXPECT_LE(closer.framesAfterClose, 3);  // the close is taken on the next turns, not at the show's end
  }
}

// The program's exit status and what it wrote on its standard error.
CommandRun RunProgram(const std::string& environment, const std::string& arguments) {
  return RunCommand(environment + " '" QUILLON_BINARY_DIR "/quillon' " + arguments + " 2>&1 >/dev/null");
}

// Plays the show as a viewer does (the soundtrack player on) for about a second of frames, long
// enough for the player to open its file and device; returns what went to standard error.
std::string PlayASecond() {
  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
  FixedStepClock clock{60};
  DisplayCatalogue catalogue = OneDisplay({{160, 120, 16}});
  AppOptions options = WindowedShow(160, 120);
  struct Frames final : FrameListener {
    int left = 100;
    bool FramePresented(DemoApp&, double) override {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the player's thread runs meanwhile
      return --left > 0;
    }
  } frames;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunShow(desktop, clock, catalogue, options, &frames), 0);
  EXPECT_EQ(frames.left, 0) << "the show stopped early";
  return testing::internal::GetCapturedStderr();
}

TEST(ShowEndings, TheViewerPlaysTheSoundtrackOnTheSoundDevice) {
  ScratchFolder folder;
  std::filesystem::copy(std::filesystem::path(QUILLON_BINARY_DIR) / "sfx", folder.Path() / "sfx");
  const std::filesystem::path device = folder.Path() / "device.raw";
  ScopedEnv env{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device.string()}};
  PlayASecond();
  ASSERT_TRUE(std::filesystem::exists(device));
  EXPECT_GT(std::filesystem::file_size(device), 0u);
}

TEST(ShowEndings, WithoutAnAudioDeviceTheShowPlaysOnSilently) {
  ScopedEnv env{{"SDL_AUDIODRIVER", "no-such-driver"}};
  ScratchFolder folder;
  std::filesystem::copy(std::filesystem::path(QUILLON_BINARY_DIR) / "sfx", folder.Path() / "sfx");
  const std::string said = PlayASecond();
  EXPECT_NE(said.find("going on without sound"), std::string::npos) << said;
}

TEST(ShowEndings, ABrokenSoundtrackLeavesTheShowSilentButPlaying) {
  ScratchFolder folder;  // the show looks for its soundtrack under the current folder
  pictures::WriteFile(folder.Path() / "sfx" / "wb-quillon.mp3", std::vector<uint8_t>(4096, 0x5A));
  const std::string said = PlayASecond();
  EXPECT_NE(said.find("is not MPEG audio"), std::string::npos) << said;
}

TEST(ShowEndings, EscapeDuringTheLoadingScreenEndsTheShowOnceLoadedWithStatusZero) {
  Xvfb server(/*whiteRoot=*/true);  // points DISPLAY and SDL at itself
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not available";
  XScreen x(server.Display());
  ASSERT_TRUE(x.Connected());
  // On a display SDL loads system libraries (D-Bus, GL) that keep memory until exit: not ours.
  ScopedEnv env{{"SDL_AUDIODRIVER", "dummy"}, {"LSAN_OPTIONS", "detect_leaks=0"}};
  Spawned program(QUILLON_BINARY_DIR "/quillon", {"--no-setup", "--window"});
  ASSERT_TRUE(program.Started());
  // Escape as soon as the loading screen shows (the root is white; the screen is dark), while the
  // preload runs. Sent earlier it could go to a window SDL has not taken keys on yet.
  unsigned long window = 0;
  bool shown = false;
  for (int tries = 0; tries < 3000 && !shown; ++tries) {
    ASSERT_EQ(program.Wait(std::chrono::milliseconds(10)), Spawned::kRunning) << "the program ended on its own";
    window = x.FindWindow("Quillon");
    int left = 0, top = 0, width = 0, height = 0;
    if (window && x.Placement(window, &left, &top, &width, &height)) {
      std::vector<uint32_t> pixels = x.Grab(left, top, width, height);
      shown = !pixels.empty() && std::count(pixels.begin(), pixels.end(), 0xFFFFFFu) < long(pixels.size() / 2);
    }
  }
  ASSERT_TRUE(shown) << "no loading screen appeared";
  x.PressEscape(window);
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0) << "the show ends after loading, with status 0";
}

TEST(ShowEndings, WithoutADisplayTheShowRefusesToStartAndSaysHowToRenderInstead) {
  const CommandRun run = RunProgram("DISPLAY=:9999 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy", "--no-setup --window");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("quillon: no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--shot SECONDS FILE.png"), std::string::npos) << run.output;

  // As a user's shell has it: no video driver asked for, no Wayland session. The one line names
  // the display tried, and libwayland says nothing first.
  const CommandRun plain =
      RunProgram("env -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY DISPLAY=:9999 SDL_AUDIODRIVER=dummy",
                 "--no-setup --window");
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.output.rfind("quillon: no display (the X display :9999 cannot be opened); use --capture", 0), 0u)
      << plain.output;
}

}  // namespace
