// Capture of the show to a video file: every presented frame goes, converted to yuv420p by the
// capture pipeline's threads while the next frame is drawn, to the encoder in this process, and
// after each frame the soundtrack's share of it from the first frame's show time on, sample for
// sample in step with the frames. The file appears under its name only when complete; a failure
// or an interruption leaves nothing under that name.
#pragma once
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "shell/capture_pipeline.h"
#include "shell/capture_soundtrack.h"
#include "app/frame_listener.h"
#include "platform/files/partial_file.h"
#include "shell/progress_line.h"
#include "shell/video_encoder.h"

struct CaptureSettings {
  std::string file;           // the video to write; its extension picks the container
  int fps = 60;               // frames a second, the fixed step
  double start = 0;           // seconds of show time of the first frame (for the progress)
  double until = -1;          // seconds of show time to stop at; < 0: the whole show
  double showLength = 437.0;  // seconds, for the progress bar when there is no until
  std::string soundtrack;     // the MP3 to mux in; empty, missing or not MPEG audio: a silent video
  const volatile std::sig_atomic_t* interrupted = nullptr;  // set by the program's Ctrl+C handler
  int encoderThreads = 0;                                   // the H.264 encoder's threads; 0: its own choice
  // Nice steps the encoder's threads run below the drawing: they take what the drawing leaves and
  // do not hold up a rasterizer thread that all the others wait for.
  int encoderNiceness = 10;
  int converters = 2;  // threads converting frames to yuv420p
};

// Rasterizer threads while capturing: the ones asked for, else three quarters of the cores, so the
// encoder's threads keep a quarter to themselves (faster on 15 cores at every size than all of them).
unsigned CaptureDrawingThreads(unsigned requested);

class VideoCapture final : public FrameListener {
 public:
  explicit VideoCapture(CaptureSettings settings);
  ~VideoCapture() override;

  // Checks the file's format, a writable destination and the soundtrack (a missing or broken one
  // is said once on standard error). False with *error if it cannot capture.
  bool Prepare(std::string* error);
  bool FramePresented(DemoApp& app, double showTime) override;
  bool FrameReplayed(DemoApp& app, double showTime) override;
  // After the show: finishes the file (true) or removes what was written (false, *error set).
  bool Finish(bool showCompleted, std::string* error);
  long Frames() const { return frames_; }

 private:
  bool StartEncoder(int width, int height, double showTime, std::string* error);
  // On the pipeline's writer thread: one frame's picture, then the sound up to its end.
  bool WriteFrame(AVFrame* picture);
  void Progress(double showTime);
  std::string WriteFailure() const;  // why the pipeline stopped
  void Abandon();                    // stops the pipeline and the encoder, removes the unfinished file

  CaptureSettings settings_;
  std::unique_ptr<PartialFile> partial_;  // the video being written, beside its file
  std::unique_ptr<VideoEncoder> encoder_;
  std::unique_ptr<CapturePipeline> pipeline_;
  CaptureSoundtrack sound_;
  bool withSound_ = false;
  // The pipeline's writer thread's (read after the pipeline has stopped or drained):
  int64_t framesWritten_ = 0;
  int64_t samplesWritten_ = 0;  // sample frames
  std::vector<int16_t> pcm_;
  std::string writeError_;
  bool started_ = false;
  bool failed_ = false;
  std::string failure_;
  int width_ = 0, height_ = 0;
  long frames_ = 0;
  ProgressLine progress_;
  std::chrono::steady_clock::time_point begin_;
};
