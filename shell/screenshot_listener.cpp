// Takes the frame from the window's off-screen presenter, where a headless run presents.
#include "shell/screenshot_listener.h"

#include "app/demo_app.h"
#include "platform/win/presenters.h"
#include "platform/png/png_file.h"

bool ScreenshotListener::FramePresented(DemoApp& app, double showTime) {
  lastShowTime_ = showTime;
  if (showTime < showTime_) return true;
  auto* frame = dynamic_cast<OffscreenPresenter*>(app.window ? app.window->Presenter() : nullptr);
  if (frame == nullptr || frame->Rgb().empty()) {
    error_ = "no frame was presented off-screen";
    return false;
  }
  error_ = WritePng(file_, frame->Rgb(), frame->Width(), frame->Height());
  written_ = error_.empty();
  return false;
}
