#include "app/demo_app.h"

#include <cstdio>

#include "app/info_overlay.h"
#include "app/parts_table.h"
#include "app/preload.h"
#include "app/setup_choice.h"
#include "setup/setup_dialog.h"
#include "show/show_director.h"
#include "show/soundtrack_player.h"
#include "app/soundtrack_file.h"
#include "render/render_device.h"
#include "platform/crt/message_text.h"
#include "platform/resources/resource_table.h"

DemoApp* g_application = nullptr;

const char kWindowTitle[] = "Quillon, KESTREL'99.   (kestrel.demoscene.invalid)";

namespace {

// The executable's icon resource: the main window's icon.
constexpr int kIconResource = 101;

LRESULT CALLBACK_MainWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DemoApp* app = g_application;
  switch (message) {
    case WM_DESTROY:
      if (app) {
        app->quitting = true;
        app->active = false;
      }
      hwnd->Queue().PostQuitMessage(0);
      break;
    case WM_MOVE:
    case WM_SIZE:
      if (app) app->UpdateWindowRects();
      break;
    case WM_SETCURSOR: hwnd->Owner().SetCursor(nullptr); break;
    case WM_SYSKEYDOWN:
      if (app && app->TakeViewerKey(message, wParam, lParam)) return 0;
      break;
    case WM_KEYDOWN:
      if (app && app->TakeViewerKey(message, wParam, lParam)) return 0;
      if (wParam == VK_ESCAPE) {
        if (app) {
          app->active = false;
          app->quitting = true;
        }
        hwnd->Queue().PostQuitMessage(0);
      }
      break;
    case WM_SYSCOMMAND:
      if (wParam == SC_MONITORPOWER) return 1;
      break;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

DemoApp::DemoApp(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options)
    : title(kWindowTitle),
      desktop_(desktop),
      clock_(clock),
      catalogue_(catalogue),
      options_(options),
      showClock_(dynamic_cast<ShowClock*>(&clock)) {
  CreateMainWindow();
  UpdateWindowRects();
  frameTimeBase = 0;
}

DemoApp::~DemoApp() {
  director_.reset();
  device_.reset();
}

void DemoApp::CreateMainWindow() {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = CALLBACK_MainWindow;
  wc.hIcon = LoadIcon(ProgramIcons(), kIconResource);
  wc.lpszClassName = className;
  desktop_.RegisterClass(wc);
  int frame = desktop_.GetSystemMetrics(SM_CXDLGFRAME), caption = desktop_.GetSystemMetrics(SM_CYCAPTION);
  window = desktop_.CreateWindowEx(0, className, title, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 640 + 2 * frame, 480 + caption + 2 * frame, nullptr, nullptr, nullptr,
                                   nullptr);
  if (window == nullptr) ThrowMessageText("Error during app init.");

  device_ = std::make_unique<RenderDevice>(window, catalogue_);

  SetupChoice choice;
  if (options_.noSetup || !desktop_.HasDisplay()) {
    choice = ChooseWithoutDialog(device_->drivers, options_);
  } else {
    SetupDialog dialog(device_->drivers, LoadDialogPicture(), PresetOf(options_));
    if (!dialog.Run(kDialogCaption, &choice)) {
      quitting = true;
      desktop_.Queue().PostQuitMessage(0);
      return;
    }
  }
  device_->chosenDriver = choice.driver;
  device_->chosenDevice = choice.device;
  device_->chosenMode = choice.mode;
  loopShow = choice.loop;
  fixVoodoo = choice.fixVoodoo;
  width = choice.mode->width;
  height = choice.mode->height;
  windowed = !choice.fullScreen;
  // The drivers are the displays in order: full screen opens on the chosen one.
  for (int i = 0; i < device_->drivers.Count(); ++i)
    if (device_->drivers.Driver(i) == choice.driver) window->SetFullScreenDisplay(i);
  window->SetModeSwitch(options_.modeSwitch);
  window->SetVsyncChoice(options_.vsync);
  if (window->Presenter()) window->Presenter()->SetScaling(options_.scaling);
  if (windowed) window->SetSize(width + 2 * frame, height + caption + 2 * frame);
  if (windowed) {
    // Where the window would not fit the screen it is scaled down (the picture keeps the mode's
    // size) and moved onto it: before it shows, and again once the window manager's frame is known.
    window->FitOnScreen();
    window->Show(SW_SHOWNORMAL);
    window->FitOnScreen();
    RECT client;
    window->GetClientRect(&client);
    if (client.right != width || client.bottom != height)
      std::fprintf(stderr, "quillon: a %dx%d window does not fit the screen: shown at %dx%d, the picture still %dx%d\n",
                   width, height, static_cast<int>(client.right), static_cast<int>(client.bottom), width, height);
  }

  device_->windowed = windowed;
  device_->CreateDevice(0, 0, 0);
  UpdateWindowRects();
  desktop_.SetCursor(nullptr);
  Start();
  // Headless, the first turn of the main loop replays up to the start without a second preload.
  if (options_.startSeconds > 0 && !options_.headless) SeekTo(SeekTarget{options_.startSeconds, 1});
}

void DemoApp::Start() {
  auto player = std::make_unique<SoundtrackPlayer>(desktop_, nullptr);
  player->mainWindow = window;
  // A headless run plays nothing aloud (a capture takes the soundtrack from its file).
  bool silent = options_.noAudio || options_.headless;
  // Found nowhere, the show's own name stays, and the player says that it cannot open it.
  std::string soundtrack = FindSoundtrack(ProgramFile());
  if (soundtrack.empty()) soundtrack = "sfx\\wb-quillon.mp3";
  if (soundtrack.size() < sizeof player->fileName) {
    std::snprintf(player->fileName, sizeof player->fileName, "%s", soundtrack.c_str());
  } else if (!silent) {
    std::fprintf(stderr,
                 "audio: the soundtrack's path is too long for the player (%zu bytes, at most %zu): %s; "
                 "going on without sound\n",
                 soundtrack.size(), sizeof player->fileName - 1, soundtrack.c_str());
    silent = true;
  }
  // Nothing is open yet: the player refuses both.
  player->Send(xaudio::kStop);
  player->Send(xaudio::kSeek, 0, 440);

  if (silent && player->player) {
    // Without the kit's player every request is dropped: the show runs silently.
    xaudio::DeletePlayer(player->player);
    player->player = nullptr;
  }
  StartDirector(std::move(player));
  // Refused too (no file named yet); the music starts when the main loop's first turn hands the
  // player's ready notification to OnPlayerReady.
  director_->player->Send(xaudio::kPlay);
}

void DemoApp::StartDirector(std::unique_ptr<SoundtrackPlayer> player) {
  director_ = std::make_unique<ShowDirector>(clock_, desktop_.Queue(), kPartsTable);
  director_->device = device_.get();
  director_->player = player.release();
  director_->loopShow = loopShow;
  director_->fixVoodoo = fixVoodoo;

  device_->ClearFrame(false);
  device_->lastResult = device_->device->BeginScene();
  DrawLoadingScreen(*director_);
  device_->lastResult = device_->device->EndScene();
  device_->Present();
  PreloadSharedAssets(*director_);

  director_->SwitchTo(10);
  partsStarted_.assign(1, PartStart{director_->currentPart, 0.0});
}

void DemoApp::UpdateWindowRects() {
  if (window == nullptr) return;
  RECT destination;
  window->GetWindowRect(&destination);
  destination.top += desktop_.GetSystemMetrics(SM_CYCAPTION) + 1;
  sourceRect = RECT{0, 0, width, height};
  if (device_) device_->UpdateWindowRects(sourceRect, destination);
}

int DemoApp::Run() {
  MSG msg;
  MessageQueue& queue = desktop_.Queue();
  while (msg.message != WM_QUIT) {
    // Paused, nothing moves until the next message: wait for it.
    bool have = (active || quitting) && !(paused_ && !quitting) ? queue.PeekMessage(&msg, PM_NOREMOVE) : true;
    if (have) {
      if (!queue.GetMessage(&msg)) return static_cast<int>(msg.wParam);
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!ShowToDraw()) continue;
    if (musicToMove_ && director_->player->durationMs > 0) MoveMusicTo(ShowSeconds());
    if (paused_ && !quitting)
      ShowPausedFrame();
    else if (ReplayToWantedFrame())
      RenderFrame();
  }
  return 1;
}

bool DemoApp::ShowToDraw() const { return director_ != nullptr && director_->currentPart != kQuitPart; }

void DemoApp::EndShow() {
  listener_ = nullptr;  // done: frames drawn while the quit waits behind other messages are not its
  quitting = true;
  active = false;
  desktop_.Queue().PostQuitMessage(0);
}

void DemoApp::RenderFrame() {
  IDirect3DDevice3* d3d = device_->device;
  if (d3d) device_->lastResult = d3d->BeginScene();
  director_->RunPart();
  if (d3d) device_->lastResult = d3d->EndScene();
  NotePartReached();
  AfterFrameDrawn();

  float now = static_cast<float>(clock_.timeGetTime()) * 0.001f;
  ++frameCount;
  if (now - frameTimeBase > 1.0f) {
    framesPerSecond = static_cast<float>(frameCount) / (now - frameTimeBase);
    frameCount = 0;
    frameTimeBase = now;
  }
  frameRate_.FrameDrawn();
  DrawViewerOverlays();
  device_->DrawText(10, 10, 0x000000FF, "%s", "");
  device_->Present();
  if (listener_ && !listener_->Presented(*this, director_->partTime)) EndShow();
  device_->ClearFrame(false);
  ++framesRendered;
  clock_.FrameDone();
  if (paused_ && showClock_) showClock_->SetPaused(true);  // the frame that stands had its step
}
