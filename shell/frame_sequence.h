// Capture of the show as a numbered PNG sequence (frame_000000.png, ...) in a folder, one file a
// presented frame, until a show time or the end of the show; the files are compressed on threads
// of their own while the show draws on.
#pragma once
#include <chrono>
#include <csignal>
#include <string>

#include "app/frame_listener.h"
#include "shell/png_writers.h"
#include "shell/progress_line.h"

struct FrameSequenceSettings {
  std::string folder;         // made if missing (not its parents)
  int fps = 60;               // frames a second, the fixed step (for the progress)
  double start = 0;           // seconds of show time of the first frame (for the progress)
  double until = -1;          // seconds of show time to stop at; < 0: the whole show
  double showLength = 437.0;  // seconds, for the progress when there is no until
  const volatile std::sig_atomic_t* interrupted = nullptr;  // the Ctrl+C flag, or null
  unsigned writers = 0;                                     // PNG files compressed at once; 0: one a hardware thread
};

class FrameSequence final : public FrameListener {
 public:
  explicit FrameSequence(FrameSequenceSettings settings);
  // Creates the folder; false with *error when it cannot be made, or already holds frames.
  bool Prepare(std::string* error);
  // After the show: waits for the frames still being written (or, interrupted, for those begun),
  // and ends the progress line. If a frame could not be written, those after it are removed.
  void Finish();
  // Removes the folder again if Prepare made it and no frame went into it.
  void RemoveUnusedFolder();
  bool FramePresented(DemoApp& app, double showTime) override;
  // The replay up to --start ends at once on Ctrl+C.
  bool FrameReplayed(DemoApp&, double showTime) override;

  long Frames() const { return frames_; }              // written whole, from the first (after Finish)
  const std::string& Error() const { return error_; }  // empty unless writing failed or was interrupted

 private:
  static std::string FrameName(long frame);  // frame_000000.png, ...
  bool Interrupted() const { return settings_.interrupted && *settings_.interrupted; }

  FrameSequenceSettings settings_;
  long frames_ = 0;
  bool madeFolder_ = false;
  std::string error_;
  PngWriters writers_;
  ProgressLine progress_;
  std::chrono::steady_clock::time_point begin_;  // of the first frame
};
