#include "shell/frame_sequence.h"

#include <cstdio>
#include <filesystem>

#include "app/demo_app.h"
#include "platform/win/presenters.h"
#include "platform/png/png_file.h"

namespace fs = std::filesystem;

bool FrameSequence::Prepare(std::string* error) {
  // The folder itself, never missing parents: a mistyped path is refused, not built.
  std::error_code ec;
  madeFolder_ = fs::create_directory(folder_, ec);
  if (ec || !fs::is_directory(folder_)) {
    *error = "cannot make the folder " + folder_ + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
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
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06ld.png", frames_);
  error_ = WritePng((fs::path(folder_) / name).string(), frame->Rgb(), frame->Width(), frame->Height());
  if (!error_.empty()) return false;
  ++frames_;
  return until_ < 0 || showTime < until_;
}
