#include "shell/frame_sequence.h"

#include <cstdio>
#include <filesystem>

#include "app/demo_app.h"
#include "platform/win/presenters.h"

namespace fs = std::filesystem;

FrameSequence::FrameSequence(FrameSequenceSettings settings)
    : settings_(std::move(settings)), writers_(settings_.writers, settings_.interrupted) {}

bool FrameSequence::Prepare(std::string* error) {
  // The folder itself, never missing parents: a mistyped path is refused, not built.
  std::error_code ec;
  madeFolder_ = fs::create_directory(settings_.folder, ec);
  if (ec || !fs::is_directory(settings_.folder)) {
    *error = "cannot make the folder " + settings_.folder + (ec ? ": " + ec.message() : "");
    return false;
  }
  // The frames of an earlier run would be left among this one's, past its last (and are not
  // this run's to remove).
  if (!madeFolder_ && fs::exists(fs::path(settings_.folder) / FrameName(0), ec)) {
    *error = settings_.folder + " already holds frames (" + FrameName(0) + ", ...); give a new or empty folder";
    return false;
  }
  return true;
}

std::string FrameSequence::FrameName(long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06ld.png", frame);
  return name;
}

void FrameSequence::Finish() {
  progress_.Clear();
  if (!error_.empty())
    writers_.Abandon();
  else if (!writers_.Finish())
    error_ = writers_.Error();
  if (writers_.Written() == frames_) return;
  // Some frame was not written: those after it, written side by side with it, go again, so that
  // the folder holds the frames from the first on without a gap.
  std::error_code ec;
  long whole = 0;
  while (whole < frames_ && fs::exists(fs::path(settings_.folder) / FrameName(whole), ec)) ++whole;
  for (long later = whole + 1; later < frames_; ++later) fs::remove(fs::path(settings_.folder) / FrameName(later), ec);
  frames_ = whole;
}

void FrameSequence::RemoveUnusedFolder() {
  std::error_code ec;
  if (madeFolder_ && frames_ == 0) fs::remove(settings_.folder, ec);  // (only an empty folder goes)
}

bool FrameSequence::FrameReplayed(DemoApp&, double showTime) {
  if (Interrupted()) {
    error_ = "interrupted";
    return false;
  }
  progress_.Update(ReplayProgress(settings_.start, showTime));
  return true;
}

bool FrameSequence::FramePresented(DemoApp& app, double showTime) {
  if (Interrupted()) {
    error_ = "interrupted";
    return false;
  }
  auto* frame = dynamic_cast<OffscreenPresenter*>(app.window ? app.window->Presenter() : nullptr);
  if (frame == nullptr || frame->Rgb().empty()) return true;
  // (A failed write is told by Finish; the frames queued after it are not written.)
  if (!writers_.Write((fs::path(settings_.folder) / FrameName(frames_)).string(), frame->Rgb(), frame->Width(),
                      frame->Height())) {
    if (Interrupted()) error_ = "interrupted";
    return false;
  }
  if (frames_++ == 0) begin_ = std::chrono::steady_clock::now();
  progress_.Update(ShowProgress(showTime, settings_.start,
                                settings_.until >= 0 ? settings_.until : settings_.showLength, frames_, begin_,
                                settings_.fps));
  return settings_.until < 0 || showTime < settings_.until;
}
