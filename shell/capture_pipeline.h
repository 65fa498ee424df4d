// The capture's pipeline: while the main thread draws frame N + 1, converter threads turn the
// frames already presented into the encoder's own pictures (yuv420p, written straight into its
// planes) and one writer thread hands them, in order, to a sink (the encoder). A few frames wait
// in slots between the stages; the main thread waits only when every slot is taken, and it
// copies no pixels: a slot holds the presented frame's own memory until it is converted.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win/frame_presenter.h"
#include "shell/video_encoder.h"
#include "shell/yuv_frames.h"

class CapturePipeline {
 public:
  // Makes a picture for a slot; nullptr when it cannot.
  using NewPicture = std::function<EncoderPicture()>;
  // Called on the writer thread with each frame's picture, in the order submitted; false stops
  // the pipeline (the encoder has failed).
  using Sink = std::function<bool(AVFrame* picture)>;

  // converters: threads converting frames side by side (1 or more).
  CapturePipeline(int converters, NewPicture newPicture, Sink sink);
  ~CapturePipeline();  // stops at once; frames not yet written are dropped
  CapturePipeline(const CapturePipeline&) = delete;
  CapturePipeline& operator=(const CapturePipeline&) = delete;

  // Puts a frame into a free slot (waiting for one) and returns: its pixels, which `pixels`
  // keeps unchanged, are let go as soon as they are converted. False once the sink has failed;
  // all frames must be of one size and format.
  bool Submit(const FrameView& frame, std::shared_ptr<const uint8_t> pixels);
  // Waits until every frame submitted went to the sink. False if the sink failed.
  bool Drain();

 private:
  enum class Stage { kFree, kPresented, kConverting, kConverted, kWriting };
  struct Slot {
    Stage stage = Stage::kFree;
    int64_t number = 0;  // order of submission
    FrameView frame;
    std::shared_ptr<const uint8_t> pixels;  // the frame's, until converted
    EncoderPicture picture;                 // made when first converted into
  };
  void Convert();
  void Write();
  void Stop();

  NewPicture newPicture_;
  Sink sink_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t submitted_ = 0, written_ = 0;
  bool stopping_ = false, failed_ = false;
  std::unique_ptr<YuvConverter> converters_[2];  // for 5-5-5 and 5-6-5 frames, made when first needed
  std::vector<std::thread> threads_;
};
