// The viewer's comforts on the real show, headless on small coarse-stepped frames: a seek lands on
// the very frame that playing there draws, the part keys follow the play order, a pause holds the
// show time, the screenshot key saves what --shot saves, and Alt+Enter toggles full screen on X.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "shell/command_line.h"
#include "app/demo_app.h"
#include "app/picture_folder.h"
#include "shell/screenshot_listener.h"
#include "show/show_director.h"
#include "show/soundtrack_player.h"
#include "app/viewer_keys.h"
#include "platform/win/presenters.h"
#include "tests/support/scoped_env.h"
#include "tests/support/spawned.h"
#include "tests/support/system_leaks.h"
#include "tests/support/xvfb.h"
#include "platform/png/png_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/one_display.h"

namespace {

// Drives whole DemoApp shows through their public controls and checks the show time, the current
// part, the window state and the pixels that result. Tests on the fixture build a fresh app from
// Quiet() over a headless desktop, with a clock that moves in quarter-second steps. A frame
// listener sees each presented frame and ends Run() by returning false. Tests that send messages
// or events through Run(), or play music, set g_application first and clear it afterwards. The two
// display tests start an Xvfb server instead and are skipped where there is none.
AppOptions Quiet() {
  AppOptions o = WindowedShow(320, 240);
  o.noAudio = true;
  return o;
}

// One step is 0.25 s, which a double holds exactly, so show times add up without rounding.
constexpr int kSteps = 4;  // steps a second: coarse, so that replays stay short

// The cast is unchecked, so this is only for an app whose window presents off screen, as on the
// fixture's headless desktop.
std::vector<uint8_t> Screen(DemoApp& app) { return static_cast<OffscreenPresenter*>(app.window->Presenter())->Rgb(); }

// Keeps the picture of the first frame at or after a show time, then ends the show.
struct FrameAt final : FrameListener {
  explicit FrameAt(double t) : time(t) {}
  // With quarter-second steps from 0, a wanted time of 47.3 passes over 47.25 and keeps the frame
  // at 47.5. The picture is copied here because the app that drew it may be gone when the test
  // compares it.
  bool FramePresented(DemoApp& app, double showTime) override {
    if (showTime < time) return true;
    picture = Screen(app);
    shownAt = showTime;
    return false;
  }
  // shownAt is the time of the frame really kept, which can be later than the one asked for; it
  // stays -1 if the show ends first.
  double time, shownAt = -1;
  std::vector<uint8_t> picture;
};

// Calls a function on the nth presented frame; ends the show a few frames later.
struct OnFrame final : FrameListener {
  OnFrame(int n, std::function<void(DemoApp&)> f) : frame(n), call(std::move(f)) {}
  // Frames count from 1. With frame 5 the function runs on the fifth and the show ends on the
  // eighth, so times holds eight entries, three of them after the call.
  bool FramePresented(DemoApp& app, double showTime) override {
    times.push_back(showTime);
    if (++seen == frame) call(app);
    return seen < frame + 3;
  }
  int frame, seen = 0;
  std::function<void(DemoApp&)> call;
  std::vector<double> times;
};

// The test body's app is destroyed before these members, so the desktop and catalogue it was given
// outlast it.
struct ViewerFixture : ::testing::Test {
  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
  DisplayCatalogue catalogue = OneDisplay({{320, 240, 16}});
};

}  // namespace

// Plays one show from its beginning to the target and seeks there in a second one, then compares
// both the time and the pixels.
TEST_F(ViewerFixture, ASeekLandsOnTheFramePlayingThereDraws) {
  const double target = 47.3;  // inside the cave flight, not on a step
  FixedStepClock playedClock(kSteps);
  FrameAt played(target);
  {
    // The first app is gone before the second is made on the same desktop; only the listener keeps
    // its result.
    DemoApp app(desktop, playedClock, catalogue, Quiet());
    app.SetFrameListener(&played);
    app.Run();
  }
  ShowClock seekClock(nullptr, kSteps);
  DemoApp app(desktop, seekClock, catalogue, Quiet());
  app.SeekTo(SeekTarget{target + 20, 1});  // somewhere else first: the seek back starts afresh
  app.RenderFrame();
  app.SeekTo(SeekTarget{target, 1});
  // The seek has already moved the clock onto the frame that is about to be drawn: 47.3 becomes
  // 47.5, as it does when playing.
  EXPECT_DOUBLE_EQ(app.ShowSeconds(), played.shownAt);
  app.RenderFrame();
  ASSERT_FALSE(played.picture.empty());
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole frames of
  // bytes.
  EXPECT_TRUE(Screen(app) == played.picture) << "the seek's frame differs from the played one";
}

// Part ids are not in play order: the third part played has id 6 and the fourth has id 3.
// SeekTarget's second value counts in play order from 1, so {0, 3} is the start of the third part,
// and {t, 1} serves as a plain show time.
TEST_F(ViewerFixture, PageDownInsidePartSixLandsAtPartThreesStartAndPageUpGoesBack) {
  ShowClock clock(nullptr, kSteps);
  DemoApp app(desktop, clock, catalogue, Quiet());
  app.SeekTo(SeekTarget{0, 3});  // the third part: the cemetery flight, id 6
  ASSERT_EQ(app.Director()->currentPart, 6);
  // Moves three seconds into the part, so that Page Down is pressed from inside it and not at its
  // start.
  app.SeekTo(SeekTarget{app.ShowSeconds() + 3, 1});
  ASSERT_EQ(app.Director()->currentPart, 6);

  EXPECT_TRUE(app.TakeViewerKey(WM_KEYDOWN, VK_NEXT, 0));
  ASSERT_EQ(app.Director()->currentPart, 3);
  const PartStart& start = app.PartsStarted().back();
  EXPECT_EQ(start.id, 3);
  // A part's start is recorded one step before its first frame, so a start at 100.0 would leave
  // the show at 100.25. The beginning of the whole show differs: Home lands on exactly 0.0.
  EXPECT_DOUBLE_EQ(app.ShowSeconds(), start.showSeconds + 1.0 / kSteps) << "the part's first frame comes next";

  app.RenderFrame();
  // Only the first frame of the part has been drawn, and from there Page Up goes to the previous
  // part.
  EXPECT_TRUE(app.TakeViewerKey(WM_KEYDOWN, VK_PRIOR, 0));
  EXPECT_EQ(app.Director()->currentPart, 6);
  EXPECT_TRUE(app.TakeViewerKey(WM_KEYDOWN, VK_HOME, 0));
  EXPECT_EQ(app.Director()->currentPart, 10);
  EXPECT_DOUBLE_EQ(app.ShowSeconds(), 0.0);
}

// No part follows the tenth, so Page Down has nowhere further to go and must neither quit nor stay
// where it is.
TEST_F(ViewerFixture, PageDownOnTheLastPartGoesToItsStartInsteadOfEndingTheShow) {
  ShowClock clock(nullptr, kSteps);
  DemoApp app(desktop, clock, catalogue, Quiet());
  app.SeekTo(SeekTarget{0, 10});  // the end credits, id 11
  ASSERT_EQ(app.Director()->currentPart, 11);
  const double start = app.PartsStarted().back().showSeconds;
  // Two seconds in, a landing on the part's start can be told apart from a key that did nothing.
  app.SeekTo(SeekTarget{app.ShowSeconds() + 2, 1});
  EXPECT_TRUE(app.TakeViewerKey(WM_KEYDOWN, VK_NEXT, 0));
  EXPECT_EQ(app.Director()->currentPart, 11);
  EXPECT_FALSE(app.quitting);
  EXPECT_DOUBLE_EQ(app.ShowSeconds(), start + 1.0 / kSteps);
}

// Seeks to 120 s with sound on, then runs the show until the player reports a position near there
// or the time limit passes.
TEST_F(ViewerFixture, AfterASeekTheMusicPlaysFromTheShowTime) {
  struct InBuildFolder {  // the show opens its soundtrack relative to the working folder
    // Set before the constructor's body changes the folder, so it holds the old one; the
    // destructor goes back to it even when an ASSERT leaves the test early.
    std::filesystem::path was = std::filesystem::current_path();
    InBuildFolder() { std::filesystem::current_path(QUILLON_BINARY_DIR); }
    ~InBuildFolder() { std::filesystem::current_path(was); }
  } inBuild;
  RealClock realTime;  // the show must not run to its end before the music has moved
  ShowClock clock(&realTime, kSteps);
  AppOptions options = Quiet();
  options.noAudio = false;
  DemoApp app(desktop, clock, catalogue, options);
  g_application = &app;
  app.SeekTo(SeekTarget{120, 1});  // before the soundtrack is open: it moves once its length is known
  SoundtrackPlayer& player = *app.Director()->player;
  // A real-time limit, so that a soundtrack that never opens fails the test instead of hanging it.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  struct UntilMoved final : FrameListener {
    SoundtrackPlayer& player;
    std::chrono::steady_clock::time_point until;
    UntilMoved(SoundtrackPlayer& p, std::chrono::steady_clock::time_point u) : player(p), until(u) {}
    bool FramePresented(DemoApp&, double) override {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // let the music's threads run
      // Music started at 0 could reach only about 20000 ms within the twenty seconds, so passing
      // 100000 shows that it jumped.
      return player.lastPosition < 100000 && std::chrono::steady_clock::now() < until;
    }
  } moved(player, until);
  app.SetFrameListener(&moved);
  app.Run();
  // Cleared before the ASSERT below, which returns on failure and would otherwise leave the
  // pointer to a destroyed app.
  g_application = nullptr;
  ASSERT_GT(player.durationMs, 120000) << "the soundtrack did not open";
  EXPECT_NEAR(player.lastPosition, 120000, 3000) << "milliseconds into the music, of " << player.durationMs;
}

// Queues Space, six plain messages and Space again before Run(), so that the pause begins and ends
// at known places in the queue.
TEST_F(ViewerFixture, SpaceHoldsTheShowTimeAndTheShowResumesWhereItStopped) {
  ShowClock clock(nullptr, kSteps);
  DemoApp app(desktop, clock, catalogue, Quiet());
  g_application = &app;
  OnFrame listener(5, [](DemoApp&) {});
  app.SetFrameListener(&listener);
  auto& screen = *static_cast<OffscreenPresenter*>(app.window->Presenter());
  // Presented and rendered frames are counted apart: a paused turn presents the old picture again
  // without rendering. With eight rendered frames, at least fourteen must be presented.
  const uint64_t presentedBefore = screen.FramesPresented();
  PostMessage(app.window, WM_KEYDOWN, VK_SPACE, 0);
  for (int i = 0; i < 6; ++i) PostMessage(app.window, WM_USER, 0, 0);  // turns while paused
  PostMessage(app.window, WM_KEYDOWN, VK_SPACE, 0);
  app.Run();
  g_application = nullptr;
  // The frame after Space stands: the six turns show it again and draw nothing new; then every
  // step follows the last.
  EXPECT_GE(screen.FramesPresented() - presentedBefore - app.framesRendered, 6u);
  ASSERT_GE(listener.times.size(), 5u);
  // Show time that ran on during the pause would appear here as a gap longer than 0.25 s.
  for (size_t i = 1; i < listener.times.size(); ++i)
    EXPECT_DOUBLE_EQ(listener.times[i] - listener.times[i - 1], 1.0 / kSteps) << "frame " << i;
  EXPECT_FALSE(app.Paused());
}

TEST_F(ViewerFixture, TheScreenshotKeySavesWhatShotSavesAtThatTime) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const std::filesystem::path& folder = scratch.Path();
  // Sends the screenshot into the scratch folder instead of the user's own pictures folder.
  ScopedEnv env{{"XDG_PICTURES_DIR", folder.string()}};
  ShowClock clock(nullptr, kSteps);
  double savedAt = -1;
  // The path of the saved picture is reported on standard error, so capturing starts before the
  // app does.
  testing::internal::CaptureStderr();
  {
    DemoApp app(desktop, clock, catalogue, Quiet());
    OnFrame listener(9, [](DemoApp& a) { a.TakeViewerKey(WM_KEYDOWN, VK_F12, 0); });
    app.SetFrameListener(&listener);
    app.Run();
    // Index 9 is the tenth frame: the key is pressed during the ninth, and the next one is saved.
    savedAt = listener.times.at(9);  // the frame after the key
  }
  std::string said = testing::internal::GetCapturedStderr();
  std::vector<std::filesystem::path> pictures;
  // Listed before shot.png is written to the same folder, so the key's picture must be the only
  // file.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) pictures.push_back(entry.path());
  ASSERT_EQ(pictures.size(), 1u) << said;
  std::filesystem::path saved = pictures[0];
  char name[64];
  // The minutes are fixed at 00 because ten quarter-second frames stay far below a minute. A time
  // of 2.25 gives quillon-00m02.250s.png.
  std::snprintf(name, sizeof name, "quillon-00m%02d.%03ds.png", static_cast<int>(savedAt),
                static_cast<int>(savedAt * 1000) % 1000);
  EXPECT_EQ(saved.filename().string(), name);
  EXPECT_NE(said.find(saved.string()), std::string::npos) << said;

  auto shotFile = folder / "shot.png";
  FixedStepClock shotClock(kSteps);
  ScreenshotListener shot(savedAt, shotFile.string());
  {
    DemoApp app(desktop, shotClock, catalogue, Quiet());
    app.SetFrameListener(&shot);
    app.Run();
  }
  ASSERT_TRUE(shot.Written()) << shot.Error();
  // Decoded pixels are compared, not the files' bytes, so only the picture itself matters.
  std::vector<uint8_t> key = ReadPng(saved).pixels, expected = ReadPng(shotFile).pixels;
  ASSERT_FALSE(key.empty());
  EXPECT_TRUE(key == expected) << "F12 at " << savedAt << " s differs from --shot";
}

// The kNone rows matter as much as the others: those keys must be left alone by the viewer. A key
// pressed with Alt arrives as WM_SYSKEYDOWN, which is why F12 with Alt is not a screenshot.
// Seconds is the length of a jump, 5 plain or 30 with Shift, and 0 for the other commands.
TEST(ViewerKeys, EachKeyAndItsCommand) {
  struct Case {
    UINT message;
    WPARAM key;
    LPARAM modifiers;
    ViewerCommand command;
    double seconds;
  } cases[] = {
      {WM_SYSKEYDOWN, VK_RETURN, kKeyAlt, ViewerCommand::kFullScreen, 0},
      {WM_KEYDOWN, VK_RETURN, 0, ViewerCommand::kNone, 0},  // plain Enter is the show's
      {WM_KEYDOWN, VK_F11, 0, ViewerCommand::kFullScreen, 0},
      {WM_KEYDOWN, VK_SPACE, 0, ViewerCommand::kPause, 0},
      {WM_KEYDOWN, 'M', 0, ViewerCommand::kMute, 0},
      {WM_KEYDOWN, VK_F12, 0, ViewerCommand::kScreenshot, 0},
      {WM_KEYDOWN, VK_F1, 0, ViewerCommand::kOverlay, 0},
      {WM_KEYDOWN, VK_RIGHT, 0, ViewerCommand::kForward, 5},
      {WM_KEYDOWN, VK_LEFT, kKeyShift, ViewerCommand::kBack, 30},
      {WM_KEYDOWN, VK_NEXT, 0, ViewerCommand::kNextPart, 0},
      {WM_KEYDOWN, VK_PRIOR, 0, ViewerCommand::kPreviousPart, 0},
      {WM_KEYDOWN, VK_HOME, 0, ViewerCommand::kRestart, 0},
      {WM_KEYDOWN, VK_ESCAPE, 0, ViewerCommand::kNone, 0},  // the show's own
      {WM_SYSKEYDOWN, VK_F12, kKeyAlt, ViewerCommand::kNone, 0},
  };
  for (const Case& c : cases) {
    ViewerKey key = ViewerKeyOf(c.message, c.key, c.modifiers);
    EXPECT_EQ(key.command, c.command) << "key " << c.key;
    EXPECT_EQ(key.seconds, c.seconds) << "key " << c.key;
  }
}

TEST(ViewerOptions, ParsedAndRefused) {
  const char* good[] = {"quillon", "--no-audio", "--start",    "12.5",
                        "--scale", "integer",    "--no-vsync", "--mode-switch"};
  // The count includes the program's name and must follow the array when an option is added.
  CommandLine c = ParseCommandLine(8, good);
  // A negative exit status means that the program should go on; the options are checked only then.
  ASSERT_LT(c.exitStatus, 0) << c.error;
  EXPECT_TRUE(c.options.noAudio);
  EXPECT_DOUBLE_EQ(c.options.startSeconds, 12.5);
  EXPECT_EQ(c.options.scaling, FrameScaling::kInteger);
  EXPECT_EQ(c.options.vsync, 0);
  EXPECT_TRUE(c.options.modeSwitch);
  for (const char* documented : {"--no-audio", "--start", "--scale", "--vsync", "--mode-switch", "--display",
                                 "Alt+Enter", "F11", "Space", "F12", "F1", "Page Down", "Home", "Shift"})
    EXPECT_NE(std::string(HelpText()).find(documented), std::string::npos) << documented;
}

TEST(ViewerPlaces, PictureFolderAndScreenshotNames) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const std::filesystem::path& home = scratch.Path();
  std::filesystem::create_directories(home / ".config");
  {
    ScopedEnv env{{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / ".config").string()}};
    // A value from the caller's environment would win over both the file and the default tested
    // here.
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(PicturesFolder(), (home / "Pictures").string());
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(home / ".config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesFolder(), (home / "Bilder").string());
    // The variable now wins over the user-dirs.dirs file, which is still there.
    ScopedEnv named{{"XDG_PICTURES_DIR", "/somewhere/pictures"}};
    EXPECT_EQ(PicturesFolder(), "/somewhere/pictures");
  }
  // 83.25 s is one minute and 23.250 s. Once a file has that name, the next path gets -2 and the
  // first picture is kept.
  EXPECT_EQ(ScreenshotPath(home.string(), 83.25), (home / "quillon-01m23.250s.png").string());
  std::ofstream(home / "quillon-01m23.250s.png") << "taken";
  EXPECT_EQ(ScreenshotPath(home.string(), 83.25), (home / "quillon-01m23.250s-2.png").string());
}

TEST(ViewerOnADisplay, AltEnterTogglesTheWindowsFullScreenFlag) {
  // Declared first, so it is destroyed last, after the desktop and the server.
  SystemLibraryAllocations systemLibraries;  // SDL's X11 and D-Bus keep some for the process
  Xvfb server;
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not available";
  Desktop desktop(DesktopOptions{.messageBoxes = false});
  ASSERT_TRUE(desktop.HasDisplay()) << desktop.NoDisplayReason();
  DisplayCatalogue catalogue = OneDisplay({{320, 240, 16}});
  ShowClock clock(nullptr, kSteps);
  DemoApp app(desktop, clock, catalogue, Quiet());
  g_application = &app;
  ASSERT_NE(app.window->Sdl(), nullptr);
  // Queues a key event addressed to the app's own window, as if it had been typed there.
  auto press = [&](SDL_Keycode key, Uint16 modifiers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = app.window->SdlId();
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    SDL_PushEvent(&e);
  };
  press(SDLK_RETURN, KMOD_LALT);
  // Escape ends the show, so that Run() returns after the toggle has been handled.
  press(SDLK_ESCAPE, 0);
  app.Run();
  EXPECT_TRUE(app.window->FullScreen());
  // Checks SDL's own window flags too, since the app's record alone would not show that the window
  // changed.
  EXPECT_TRUE(SDL_GetWindowFlags(app.window->Sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_TRUE(app.TakeViewerKey(WM_SYSKEYDOWN, VK_RETURN, kKeyAlt));
  EXPECT_FALSE(app.window->FullScreen());
  EXPECT_FALSE(SDL_GetWindowFlags(app.window->Sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  g_application = nullptr;
}

TEST(ViewerOnADisplay, TheProgramEndsOnSigtermAsAnyProcessDoes) {
  Xvfb server;
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not available";
  ScopedEnv env{{"SDL_AUDIODRIVER", "dummy"}};
  Spawned program(std::string(QUILLON_BINARY_DIR) + "/quillon", {"--no-setup", "--window", "--no-audio"});
  ASSERT_TRUE(program.Started());
  // Still running after two seconds, so the end seen below is the signal's doing.
  ASSERT_EQ(program.Wait(std::chrono::seconds(2)), Spawned::kRunning) << "the program ended on its own";
  program.Terminate();
  // An ordinary exit would give a status of its own; -1 stands for death by the signal.
  EXPECT_EQ(program.Wait(std::chrono::seconds(10)), -1) << "killed by the signal, not left running";
}
