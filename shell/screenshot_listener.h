// The --shot run: watches the presented frames and writes the first one drawn at or after the
// requested show time as a PNG (the frame as the user would see it), then ends the show.
#pragma once
#include <string>

#include "app/frame_listener.h"

class ScreenshotListener final : public FrameListener {
 public:
  // showTime: seconds of show time (>= 0); file: the PNG to write.
  ScreenshotListener(double showTime, std::string file) : showTime_(showTime), file_(std::move(file)) {}
  bool FramePresented(DemoApp& app, double showTime) override;

  bool Written() const { return written_; }
  // Why nothing was written (empty after success, or before the time was reached).
  const std::string& Error() const { return error_; }
  double LastShowTime() const { return lastShowTime_; }  // seconds, of the last frame seen

 private:
  double showTime_;
  std::string file_;
  bool written_ = false;
  std::string error_;
  double lastShowTime_ = 0;
};
