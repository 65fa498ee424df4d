// Capture of the show as a numbered PNG sequence (frame_000000.png, ...) in a folder, one file a
// presented frame, until a show time or the end of the show; the files are compressed on threads
// of their own while the show draws on.
#pragma once
#include <csignal>
#include <string>

#include "app/frame_listener.h"
#include "shell/png_writers.h"

class FrameSequence final : public FrameListener {
 public:
  // until: seconds of show time to stop at (< 0: the whole show). interrupted: Ctrl+C flag or null.
  // writers: PNG files compressed at once (0: one a hardware thread).
  FrameSequence(std::string folder, double until, const volatile std::sig_atomic_t* interrupted, unsigned writers = 0);
  // Creates the folder; false with *error when it cannot be made, or already holds frames.
  bool Prepare(std::string* error);
  // After the show: waits for the frames still being written (or, interrupted, for those begun).
  void Finish();
  // Removes the folder again if Prepare made it and no frame went into it.
  void RemoveUnusedFolder();
  bool FramePresented(DemoApp& app, double showTime) override;
  // The replay up to --start ends at once on Ctrl+C.
  bool FrameReplayed(DemoApp&, double) override {
    if (interrupted_ && *interrupted_) error_ = "interrupted";
    return error_.empty();
  }

  long Frames() const { return frames_; }              // written whole (after Finish)
  const std::string& Error() const { return error_; }  // empty unless writing failed or was interrupted

 private:
  static std::string FrameName(long frame);  // frame_000000.png, ...

  std::string folder_;
  double until_;
  const volatile std::sig_atomic_t* interrupted_;
  long frames_ = 0;
  bool madeFolder_ = false;
  std::string error_;
  PngWriters writers_;
};
