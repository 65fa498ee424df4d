// The viewer's commands on the running show: full screen, pause, mute, the screenshot key and the
// seek keys, and the paused picture that stands while the show clock is stopped.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/demo_app.h"
#include "app/info_overlay.h"
#include "app/picture_folder.h"
#include "show/show_director.h"
#include "show/soundtrack_player.h"
#include "app/viewer_keys.h"
#include "platform/win/presenters.h"
#include "render/render_device.h"
#include "platform/png/png_file.h"

namespace {

constexpr int kLastPart = 11;  // the end credits: after them the show ends (or loops)

}  // namespace

// Returns true when the key was used up here. Before a director exists no key is taken, since the
// commands work on its show.
bool DemoApp::TakeViewerKey(UINT message, WPARAM key, LPARAM modifiers) {
  ViewerKey viewer = ViewerKeyOf(message, key, modifiers);
  if (viewer.command == ViewerCommand::kNone || director_ == nullptr) return false;
  // A SeekTarget holds a show time and a number of part starts, and the replay runs until both are
  // reached. With three parts started, the next part is {0, 4}: the time is met at once, so the
  // replay ends when the fourth start is noted.
  const size_t parts = partsStarted_.size();
  switch (viewer.command) {
    case ViewerCommand::kNone: return false;
    case ViewerCommand::kFullScreen:
      window->ToggleFullScreen();
      UpdateWindowRects();
      break;
    case ViewerCommand::kPause: TogglePause(); break;
    case ViewerCommand::kMute: ToggleMute(); break;
    case ViewerCommand::kScreenshot: SaveScreenshot(); break;
    case ViewerCommand::kOverlay: overlayShown = !overlayShown; break;
    case ViewerCommand::kForward: SeekTo(SeekTarget{ShowSeconds() + viewer.seconds, 1}); break;
    // Stops at the beginning: 5 seconds back from second 3 gives 0.
    case ViewerCommand::kBack: SeekTo(SeekTarget{std::max(0.0, ShowSeconds() - viewer.seconds), 1}); break;
    case ViewerCommand::kNextPart:
      if (partsStarted_.back().id == kLastPart)  // nothing follows but the end: its start again
        SeekTo(SeekTarget{partsStarted_.back().showSeconds, parts});
      else
        SeekTo(SeekTarget{0, parts + 1});
      break;
    case ViewerCommand::kPreviousPart:
      // With three parts started, this aims at the second one's start time and a count of 2. In
      // the first part it goes back to the beginning.
      if (parts >= 2)
        SeekTo(SeekTarget{partsStarted_[parts - 2].showSeconds, parts - 1});
      else
        SeekTo(SeekTarget{0, 1});
      break;
    case ViewerCommand::kRestart: SeekTo(SeekTarget{0, 1}); break;
  }
  return true;
}

// While paused, answers the time stored with the held picture, so seeks and the music start from
// what is on the screen.
double DemoApp::ShowSeconds() { return paused_ ? pausedSeconds_ : director_->ShowTime(); }

// A pause is first requested and then in force. A second press during either state resumes, so a
// request can be withdrawn before any frame has been held.
void DemoApp::TogglePause() {
  if (showClock_ == nullptr) return;
  if (paused_ || pauseRequested_) {
    pauseRequested_ = false;
    paused_ = false;
    pausedFrame_.clear();
    showClock_->SetPaused(false);
    // Muting also works by pausing the player, so a muted show must resume without starting it.
    if (!muted_) director_->player->Send(xaudio::kPlay);
    return;
  }
  // The pause takes hold on the next finished frame, which then stands on the screen.
  pauseRequested_ = true;
  // The music stops at once, while the picture runs on to the end of the next frame.
  director_->player->Send(xaudio::kPause);
}

// The show runs on while the muted player stands still, so unmuting has to seek the music to the
// show's time and not merely play it.
void DemoApp::ToggleMute() {
  muted_ = !muted_;
  if (muted_)
    director_->player->Send(xaudio::kPause);
  else if (!paused_ && !pauseRequested_)
    MoveMusicTo(ShowSeconds());
}

void DemoApp::MoveMusicTo(double showSeconds) {
  SoundtrackPlayer& player = *director_->player;
  if (player.durationMs <= 0) {
    musicToMove_ = true;  // not open yet: moved when its length is known
    return;
  }
  musicToMove_ = false;
  // In milliseconds, kept within the soundtrack: 75.5 seconds becomes 75500, and a time past the
  // end becomes durationMs.
  int64_t at = std::clamp<int64_t>(static_cast<int64_t>(showSeconds * 1000.0), 0, player.durationMs);
  player.Send(xaudio::kSeek, at, player.durationMs);
  if (!muted_ && !paused_ && !pauseRequested_) player.Send(xaudio::kPlay);
}

void DemoApp::SaveScreenshot() {
  // The held picture was read back before any overlay was drawn, so it can be written straight
  // away.
  if (paused_) {
    WriteScreenshot(pausedFrame_, pausedSeconds_);
    return;
  }
  screenshotRequested_ = true;  // the next finished frame, before the overlay is drawn on it
}

// raw holds 16-bit pixels in rows of width x 2 bytes without padding, as ReadBackBuffer leaves
// them. A failure is reported on stderr and the show goes on.
void DemoApp::WriteScreenshot(const std::vector<uint8_t>& raw, double showSeconds) {
  std::string folder = PicturesFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "quillon: no screenshot written: no home folder for the pictures\n");
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "quillon: no screenshot written: cannot make %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return;
  }
  // The mask 0x07E0 covers six bits of green, which marks the 5-6-5 layout.
  bool rgb565 = device_->greenMask == 0x07E0;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // A short buffer ends the loop early, and the pixels not reached stay black from the vector's
  // zero fill.
  for (size_t i = 0; i < static_cast<size_t>(width) * height && i * 2 + 1 < raw.size(); ++i) {
    uint16_t pixel;
    std::memcpy(&pixel, raw.data() + i * 2, 2);
    Expand16(pixel, rgb565, rgb.data() + i * 3);
  }
  std::string path = ScreenshotPath(folder, showSeconds);
  std::string failure = WritePng(path, rgb, width, height);
  if (failure.empty()) {
    std::fprintf(stderr, "quillon: screenshot saved to %s\n", path.c_str());
    notice_ = "Saved " + std::filesystem::path(path).filename().string();
    noticeUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  } else
    std::fprintf(stderr, "quillon: no screenshot written: %s\n", failure.c_str());
}

// Copies row by row because the surface's pitch may exceed the visible row: 640 pixels fill 1280
// bytes, and the padding after them is left out.
bool DemoApp::ReadBackBuffer(std::vector<uint8_t>* raw) {
  DDSURFACEDESC2 desc;
  if (device_->backSurface == nullptr ||
      FAILED(device_->backSurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)))
    return false;
  const size_t row = static_cast<size_t>(width) * 2;
  raw->resize(row * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(raw->data() + y * row,
                static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch, row);
  device_->backSurface->Unlock(nullptr);
  return true;
}

void DemoApp::WriteBackBuffer(const std::vector<uint8_t>& raw) {
  DDSURFACEDESC2 desc;
  const size_t row = static_cast<size_t>(width) * 2;
  // A picture too small for the current size is not drawn, as copying it would read past its end.
  if (raw.size() < row * height ||
      FAILED(device_->backSurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
    return;
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch, raw.data() + y * row,
                row);
  device_->backSurface->Unlock(nullptr);
}

void DemoApp::AfterFrameDrawn() {
  if (!pauseRequested_ && !screenshotRequested_) return;
  std::vector<uint8_t> raw;
  // The requests stay set when the read fails, so the next finished frame tries again.
  if (!ReadBackBuffer(&raw)) return;
  // The screenshot comes first because the pause below moves the pixels out of raw.
  if (screenshotRequested_) {
    screenshotRequested_ = false;
    WriteScreenshot(raw, director_->partTime);
  }
  if (pauseRequested_) {
    pauseRequested_ = false;
    paused_ = true;
    // Stored together with the picture, so the time shown and the seeks made while paused match
    // it.
    pausedSeconds_ = director_->partTime;
    pausedFrame_ = std::move(raw);  // the clock stops once this frame's step is done
  }
}

// The held picture is copied in afresh each time, so the overlays are drawn on a clean copy and an
// expired notice disappears.
void DemoApp::ShowPausedFrame() {
  WriteBackBuffer(pausedFrame_);
  DrawViewerOverlays();
  device_->Present();
  device_->ClearFrame(false);
}

void DemoApp::DrawViewerOverlays() {
  if (overlayShown)
    DrawInfoOverlay(*device_, OverlayFacts{paused_ ? pausedSeconds_ : director_->partTime, director_->currentPart,
                                           frameRate_.Rate(), paused_, muted_});
  // Expiry is only a comparison with the clock; the text stays in notice_ until the next
  // screenshot replaces it.
  if (!notice_.empty() && std::chrono::steady_clock::now() < noticeUntil_) DrawNotice(*device_, overlayShown, notice_);
}
