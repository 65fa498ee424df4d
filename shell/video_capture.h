// Capture of the show to a video file: every presented frame goes as raw RGB to the ffmpeg
// program through a pipe, with the soundtrack muxed in from its start. The file appears under its
// name only when complete; a failure or an interruption leaves nothing under that name.
#pragma once
#include <chrono>
#include <csignal>
#include <string>

#include "shell/child_process.h"
#include "app/frame_listener.h"

struct CaptureSettings {
  std::string file;                  // the video to write; its extension picks the container
  int fps = 60;                      // frames a second, the fixed step
  double until = -1;                 // seconds of show time to stop at; < 0: the whole show
  double showLength = 437.0;         // seconds, for the progress bar when there is no until
  std::string soundtrack;            // the MP3 to mux in; empty or missing: a silent video
  const volatile std::sig_atomic_t* interrupted = nullptr;  // set by the program's Ctrl+C handler
};

class VideoCapture final : public FrameListener {
 public:
  explicit VideoCapture(CaptureSettings settings);
  ~VideoCapture() override;

  // Checks for ffmpeg and a writable destination. False with *error (one or two lines) if not.
  bool Prepare(std::string* error);
  bool FramePresented(DemoApp& app, double showTime) override;
  // After the show: finishes the file (true) or removes what was written (false, *error set).
  bool Finish(bool showCompleted, std::string* error);

 private:
  bool StartEncoder(int width, int height, std::string* error);
  void Progress(double showTime, bool last);

  CaptureSettings settings_;
  std::string ffmpeg_;
  std::string tempFile_, logFile_;
  ChildProcess encoder_;
  bool started_ = false;
  bool failed_ = false;
  std::string failure_;
  int width_ = 0, height_ = 0;
  long frames_ = 0;
  double lastShowTime_ = 0;
  bool terminal_ = false;
  std::chrono::steady_clock::time_point begin_;
};
