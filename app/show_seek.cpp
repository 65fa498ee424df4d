// The viewer's seek. What the show draws depends on its earlier frames (timed objects, random
// numbers, scroll offsets), so a seek cannot jump: it starts the show again and replays it on the
// clock's fixed step with the rasterizer drawing no pixel until the target, then plays on.
#include <cstdio>

#include "app/demo_app.h"
#include "show/show_director.h"
#include "show/soundtrack_player.h"
#include "render/render_device.h"

namespace {

constexpr int kFirstPart = 10;

}  // namespace

std::unique_ptr<SoundtrackPlayer> DemoApp::StopDirector() {
  std::unique_ptr<SoundtrackPlayer> player(director_->player);
  director_->player = nullptr;
  // Switching to an id of no part frees the current one and restores the transforms it found;
  // the do-nothing part then saved them again, and those three go too.
  director_->SwitchTo(0);
  for (int i = 0; i < 3 && device_->transformStack.Size() > 0; ++i) device_->transformStack.Pop();
  director_.reset();
  return player;
}

void DemoApp::NotePartReached() {
  if (director_->currentPart != partsStarted_.back().id) partsStarted_.push_back(PartStart{director_->currentPart, director_->partTime});
}

void DemoApp::SeekTo(const SeekTarget& target) {
  if (showClock_ == nullptr || director_ == nullptr || quitting) return;
  IDirect3DDevice3* d3d = device_->device;
  bool wasPaused = paused_ || pauseRequested_;
  paused_ = pauseRequested_ = false;
  pausedFrame_.clear();
  showClock_->SetPaused(false);

  device_->SetDrawPixels(false);
  std::unique_ptr<SoundtrackPlayer> player = StopDirector();
  showClock_->StartReplay();
  StartDirector(std::move(player));
  // Replay until the target; a quit row or the looping show's return to the first part ends it.
  while (partsStarted_.size() < target.partsStarted || director_->ShowTime() < target.showSeconds) {
    int part = director_->currentPart;
    if (part == kQuitPart || (part == kFirstPart && partsStarted_.size() > 1)) break;
    device_->lastResult = d3d->BeginScene();
    director_->RunPart();
    device_->lastResult = d3d->EndScene();
    NotePartReached();
    device_->ClearFrame(false);
    clock_.FrameDone();
  }
  device_->SetDrawPixels(true);
  showClock_->FollowRealTime();
  if (wasPaused) TogglePause();  // paused again on the frame the seek landed on
  MoveMusicTo(director_->ShowTime());
}
