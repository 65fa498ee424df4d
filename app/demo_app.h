// The application object: creates the main window, runs the setup choice, has the render device
// set up, starts the soundtrack player and the show director, and runs the main loop that renders
// one frame of the current part on every turn. Everything happens on the main thread; the whole
// start sequence runs inside construction, which throws a message text on failure.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/frame_rate_meter.h"
#include "app/frame_listener.h"
#include "platform/clock/clock.h"
#include "platform/clock/show_clock.h"
#include "platform/d3d/ddraw.h"
#include "platform/win/desktop.h"

class RenderDevice;
class ShowDirector;
class SoundtrackPlayer;
struct ViewerKey;

// Where a seek lands: the first frame at or after a show time, once the show has started at least
// a number of parts (counted from 1, the opening part).
struct SeekTarget {
  double showSeconds = 0;
  size_t partsStarted = 1;
};

// A part as the show reached it: its id and the show time (seconds) of its switch.
struct PartStart {
  int id;
  double showSeconds;
};

class DemoApp {
 public:
  DemoApp(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options);
  virtual ~DemoApp();
  DemoApp(const DemoApp&) = delete;
  DemoApp& operator=(const DemoApp&) = delete;

  static constexpr int kQuitPart = 1;  // the parts table's quit row

  // The main loop; returns the quit message's code when it arrives. It draws a frame on every
  // turn while there is a show to draw: none after a quit setup dialog, none once the quit row
  // is current.
  int Run();
  // One frame: BeginScene, the current part, EndScene, present, clear for the next.
  void RenderFrame();
  // Recomputes the windowed presentation's rectangles (after set-up, on WM_MOVE / WM_SIZE).
  void UpdateWindowRects();

  HWND window = nullptr;
  bool active = true;
  bool quitting = false;
  bool windowed = true;
  bool loopShow = false;
  bool fixVoodoo = false;
  std::string className = "BaseApp";
  std::string title;
  int width = 640, height = 480;  // pixels: the chosen mode's size after the setup
  RECT sourceRect;
  float frameTimeBase = 0;      // seconds
  int frameCount = 0;           // frames since the time base
  float framesPerSecond = 0;    // last measured rate
  uint64_t framesRendered = 0;  // every frame since the start (ours: tests and tools)

  // Called after every presented frame from now on, until it asks to end the show (null: none).
  // Not owned.
  void SetFrameListener(FrameListener* listener) { listener_ = listener; }

  // ---- the viewer's comforts (viewer_commands.cpp, show_seek.cpp): never reached without a key ----
  // A viewer key press: runs its command and returns true, or false for a key of the show's own.
  bool TakeViewerKey(UINT message, WPARAM key, LPARAM modifiers);
  // Replays the show from its start without drawing pixels, on the clock's fixed step, up to the
  // target; then plays on in real time with the music moved to match. Needs a ShowClock (else
  // nothing happens). A target past the end ends the show as playing there would.
  void SeekTo(const SeekTarget& target);
  void TogglePause();
  void ToggleMute();
  // Writes the next finished frame (the current one when paused) to the pictures folder.
  void SaveScreenshot();
  bool Paused() const { return paused_; }
  bool Muted() const { return muted_; }
  bool overlayShown = false;  // F1
  // The parts reached since the show (or the last replay) started, in order; never empty after Start.
  const std::vector<PartStart>& PartsStarted() const { return partsStarted_; }
  double ShowSeconds();  // the show time of the next frame

  RenderDevice* Device() { return device_.get(); }
  ShowDirector* Director() { return director_.get(); }
  Desktop& Owner() { return desktop_; }

 private:
  void CreateMainWindow();
  void Start();
  // The director with the shared assets loaded and the first part started (the start sequence's
  // steps 3 to 6); the player moves into it.
  void StartDirector(std::unique_ptr<SoundtrackPlayer> player);
  // Frees the current part with the transforms restored, hands back the player, drops the director.
  std::unique_ptr<SoundtrackPlayer> StopDirector();
  void NotePartReached();
  bool ShowToDraw() const;
  // Runs frames on the clock's step without drawing a pixel or presenting, until the target; the
  // frame drawn next is then the full run's frame there, on a target cleared as that run clears
  // it. False when the show ended first (quit row, loop) or the listener stopped the replay.
  bool Replay(const SeekTarget& target);
  // Headless: replays up to --start (once) and to the frame the listener wants next. False when
  // the show was ended instead (no frame is to be drawn).
  bool ReplayToWantedFrame();
  // Posts the quit message; no listener sees the frames drawn while it waits.
  void EndShow();
  // The back buffer's pixels now: raw 16-bit rows (pitch width * 2) and as RGB.
  bool ReadBackBuffer(std::vector<uint8_t>* raw);
  void WriteScreenshot(const std::vector<uint8_t>& raw, double showSeconds);
  void WriteBackBuffer(const std::vector<uint8_t>& raw);
  void ShowPausedFrame();
  // The F1 overlay and a standing notice, drawn over the finished picture (never saved with it).
  void DrawViewerOverlays();
  void AfterFrameDrawn();  // the pause and screenshot requests, on the finished picture
  // Seeks the music to the show time and plays it unless paused or muted.
  void MoveMusicTo(double showSeconds);

  Desktop& desktop_;
  Clock& clock_;
  const DisplayCatalogue& catalogue_;
  AppOptions options_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<ShowDirector> director_;
  FrameListener* listener_ = nullptr;

  ShowClock* showClock_ = nullptr;  // clock_ when it is one: pause and seek need it
  bool paused_ = false, pauseRequested_ = false, muted_ = false, screenshotRequested_ = false;
  bool musicToMove_ = false;          // a seek came before the soundtrack was open
  bool startReached_ = false;         // headless: the replay to --start is done
  std::vector<uint8_t> pausedFrame_;  // the back buffer's raw pixels while paused
  double pausedSeconds_ = 0;
  std::vector<PartStart> partsStarted_;
  FrameRateMeter frameRate_;  // F1's rate, on real time
  std::string notice_;        // shown at the bottom until noticeUntil_
  std::chrono::steady_clock::time_point noticeUntil_{};
};

// The published application object, for the main window's procedure; null outside a run.
extern DemoApp* g_application;

// The window caption: the production, the group and its web address.
extern const char kWindowTitle[];
