#include "shell/frame_sequence.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/demo_app.h"
#include "platform/win/presenters.h"

namespace fs = std::filesystem;

namespace {

unsigned WriterThreads(unsigned requested) {
  return requested != 0 ? requested : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

FrameSequence::FrameSequence(std::string folder, double until, const volatile std::sig_atomic_t* interrupted,
                             unsigned writers)
    : folder_(std::move(folder)), until_(until), interrupted_(interrupted), writers_(WriterThreads(writers)) {}

bool FrameSequence::Prepare(std::string* error) {
  // The folder itself, never missing parents: a mistyped path is refused, not built.
  std::error_code ec;
  madeFolder_ = fs::create_directory(folder_, ec);
  if (ec || !fs::is_directory(folder_)) {
    *error = "cannot make the folder " + folder_ + (ec ? ": " + ec.message() : "");
    return false;
  }
  // The frames of an earlier run would be left among this one's, past its last (and are not
  // this run's to remove).
  if (!madeFolder_ && fs::exists(fs::path(folder_) / FrameName(0), ec)) {
    *error = folder_ + " already holds frames (" + FrameName(0) + ", ...); give a new or empty folder";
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
  if (!error_.empty())
    writers_.Abandon();
  else if (!writers_.Finish())
    error_ = writers_.Error();
  frames_ = writers_.Written();
}

void FrameSequence::RemoveUnusedFolder() {
  std::error_code ec;
  if (madeFolder_ && frames_ == 0) fs::remove(folder_, ec);  // (only an empty folder goes)
}

bool FrameSequence::FramePresented(DemoApp& app, double showTime) {
  if (interrupted_ && *interrupted_) {
    error_ = "interrupted";
    return false;
  }
  auto* frame = dynamic_cast<OffscreenPresenter*>(app.window ? app.window->Presenter() : nullptr);
  if (frame == nullptr || frame->Rgb().empty()) return true;
  // (A failed write is told by Finish; the frames queued after it are not written.)
  if (!writers_.Write((fs::path(folder_) / FrameName(frames_)).string(), frame->Rgb(), frame->Width(), frame->Height()))
    return false;
  ++frames_;  // queued
  return until_ < 0 || showTime < until_;
}
