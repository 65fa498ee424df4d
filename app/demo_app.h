// The application object: creates the main window, runs the setup choice, has the render device
// set up, starts the soundtrack player and the show director, and runs the main loop that renders
// one frame of the current part on every turn. Everything happens on the main thread; the whole
// start sequence runs inside construction, which throws a message text on failure.
#pragma once
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/frame_listener.h"
#include "platform/clock/clock.h"
#include "platform/d3d/ddraw.h"
#include "platform/win/desktop.h"

class RenderDevice;
class ShowDirector;
class SoundtrackPlayer;

class DemoApp {
 public:
  DemoApp(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options);
  virtual ~DemoApp();
  DemoApp(const DemoApp&) = delete;
  DemoApp& operator=(const DemoApp&) = delete;

  // The main loop; returns the quit message's code when it arrives.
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
  float frameTimeBase = 0;     // seconds
  int frameCount = 0;          // frames since the time base
  float framesPerSecond = 0;   // last measured rate
  uint64_t framesRendered = 0; // every frame since the start (ours: tests and tools)

  // Called after every presented frame from now on (null: none). Not owned.
  void SetFrameListener(FrameListener* listener) { listener_ = listener; }

  RenderDevice* Device() { return device_.get(); }
  ShowDirector* Director() { return director_.get(); }
  Desktop& Owner() { return desktop_; }

 private:
  void CreateMainWindow();
  void Start();

  Desktop& desktop_;
  Clock& clock_;
  const DisplayCatalogue& catalogue_;
  AppOptions options_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<ShowDirector> director_;
  FrameListener* listener_ = nullptr;
};

// The published application object, for the main window's procedure; null outside a run.
extern DemoApp* g_application;

// The window caption: the production, the group and its web address.
extern const char kWindowTitle[];
