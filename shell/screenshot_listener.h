// The --shot run: writes the first frame drawn at or after each requested show time as a PNG (the
// frame as the user would see it), all in one pass through the show, then ends the show. Headless,
// the frames between the shots are replayed without pixels.
#pragma once
#include <csignal>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/frame_listener.h"

class ProgressLine;

class ScreenshotListener final : public FrameListener {
 public:
  // shots: in any order; they are taken in show-time order. stop: the Ctrl+C flag, or null.
  // progress: where the replay's progress goes, or null.
  explicit ScreenshotListener(std::vector<ShotRequest> shots, const volatile std::sig_atomic_t* stop = nullptr,
                              ProgressLine* progress = nullptr);
  ScreenshotListener(double showTime, std::string file) : ScreenshotListener({{showTime, std::move(file)}}) {}

  bool FramePresented(DemoApp& app, double showTime) override;
  double NextFrameWanted() const override;
  bool FrameReplayed(DemoApp& app, double showTime) override;

  bool Written() const { return next_ == shots_.size(); }  // every shot
  // The shots in show-time order, each with the show time of the frame it took (< 0: not yet).
  struct Shot {
    ShotRequest request;
    double takenAt = -1;
  };
  const std::vector<Shot>& Shots() const { return shots_; }
  // Why not every shot was written (empty after success, or before the times were reached).
  const std::string& Error() const { return error_; }

 private:
  std::vector<Shot> shots_;  // sorted by time
  size_t next_ = 0;          // the first shot not yet written
  const volatile std::sig_atomic_t* stop_;
  ProgressLine* progress_;
  std::string error_;
};
