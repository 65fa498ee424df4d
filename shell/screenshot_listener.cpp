// Takes the frame from the window's off-screen presenter, where a headless run presents.
#include "shell/screenshot_listener.h"

#include <algorithm>
#include <cstdio>

#include "app/demo_app.h"
#include "shell/progress_line.h"
#include "platform/win/presenters.h"
#include "platform/png/png_file.h"

ScreenshotListener::ScreenshotListener(std::vector<ShotRequest> shots, const volatile std::sig_atomic_t* stop,
                                       ProgressLine* progress)
    : stop_(stop), progress_(progress) {
  for (ShotRequest& shot : shots) shots_.push_back({std::move(shot)});
  // Stable, so shots asked for the same time keep the order they were given in. next_ relies on
  // the sorting: it only moves forward.
  std::stable_sort(shots_.begin(), shots_.end(),
                   [](const Shot& a, const Shot& b) { return a.request.showSeconds < b.request.showSeconds; });
}

double ScreenshotListener::NextFrameWanted() const {
  return next_ < shots_.size() ? shots_[next_].request.showSeconds : 0;
}

bool ScreenshotListener::FrameReplayed(DemoApp&, double showTime) {
  if (stop_ && *stop_) {
    // Returning before next_ moves leaves Written() false, so the caller reports this text.
    error_ = "interrupted";
    return false;
  }
  if (progress_ && next_ < shots_.size()) {
    char line[160];
    std::snprintf(line, sizeof line, "replaying the show to %.1f s: %.1f s", shots_[next_].request.showSeconds,
                  showTime);
    progress_->Update(line);
  }
  return true;
}

// Lets frames before the next shot's time pass, then writes the first one at or past it for every
// shot it has reached: with shots at 1.00 and 1.01 s, a frame at 1.02 s serves both.
bool ScreenshotListener::FramePresented(DemoApp& app, double showTime) {
  if (stop_ && *stop_) {
    error_ = "interrupted";
    return false;
  }
  if (next_ < shots_.size() && showTime < shots_[next_].request.showSeconds) return true;
  // A missing window, a missing presenter and one of another kind all give null here, and so end
  // in the same error.
  auto* frame = dynamic_cast<OffscreenPresenter*>(app.window ? app.window->Presenter() : nullptr);
  if (frame == nullptr || frame->Rgb().empty()) {
    error_ = "no frame was presented off-screen";
    return false;
  }
  // Shots asked for times this frame reached are all this frame.
  for (; next_ < shots_.size() && shots_[next_].request.showSeconds <= showTime; ++next_) {
    // next_ moves on only after a successful write, so a failed shot and those after it keep
    // takenAt at -1.
    error_ = WritePng(shots_[next_].request.file, frame->Rgb(), frame->Width(), frame->Height());
    if (!error_.empty()) return false;
    shots_[next_].takenAt = showTime;
  }
  return next_ < shots_.size();
}
