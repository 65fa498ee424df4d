// The viewer's seek and the headless runs' replay. What the show draws depends on its earlier
// frames (timed objects, random numbers, scroll offsets), so a seek cannot jump: it runs the
// show's frames on the clock's fixed step with the rasterizer drawing no pixel until the target.
// No part reads back what it drew, so the frame drawn next equals the one a full run draws there.
#include <algorithm>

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
  if (director_->currentPart != partsStarted_.back().id)
    partsStarted_.push_back(PartStart{director_->currentPart, director_->partTime});
}

bool DemoApp::Replay(const SeekTarget& target) {
  IDirect3DDevice3* d3d = device_->device;
  device_->SetDrawPixels(false);
  bool reached = true;
  while (partsStarted_.size() < target.partsStarted || director_->ShowTime() < target.showSeconds) {
    // A quit row or the looping show's return to the first part ends the replay.
    int part = director_->currentPart;
    if (part == kQuitPart || (part == kFirstPart && partsStarted_.size() > 1)) {
      reached = false;
      break;
    }
    device_->lastResult = d3d->BeginScene();
    director_->RunPart();
    device_->lastResult = d3d->EndScene();
    NotePartReached();
    device_->ClearFrame(false);
    clock_.FrameDone();
    if (listener_ && !listener_->Replayed(*this, director_->partTime)) {
      reached = false;
      break;
    }
  }
  device_->SetDrawPixels(true);
  // The clear that ended the last replayed frame, in the clear colour that frame left.
  device_->ClearFrame(false);
  return reached;
}

bool DemoApp::ReplayToWantedFrame() {
  if (!options_.headless || quitting) return true;
  double wanted = listener_ ? listener_->NextFrameWanted() : 0.0;
  if (!startReached_) wanted = std::max(wanted, options_.startSeconds);
  startReached_ = true;
  if (director_->ShowTime() >= wanted || Replay(SeekTarget{wanted, 1})) return true;
  EndShow();
  return false;
}

void DemoApp::SeekTo(const SeekTarget& target) {
  if (showClock_ == nullptr || director_ == nullptr || quitting) return;
  bool wasPaused = paused_ || pauseRequested_;
  paused_ = pauseRequested_ = false;
  pausedFrame_.clear();
  showClock_->SetPaused(false);

  device_->SetDrawPixels(false);  // the restart's loading screen too
  std::unique_ptr<SoundtrackPlayer> player = StopDirector();
  showClock_->StartReplay();
  StartDirector(std::move(player));
  Replay(target);
  showClock_->FollowRealTime();
  if (wasPaused) TogglePause();  // paused again on the frame the seek landed on
  MoveMusicTo(director_->ShowTime());
}
