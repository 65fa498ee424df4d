// The capture's pipeline: while the main thread draws frame N + 1, converter threads turn the
// frames already presented into the encoder's picture format and one writer thread hands them,
// in order, to a sink (the encoder's pipe). A few frames wait in slots between the stages; the
// main thread waits only when every slot is taken.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/yuv_frames.h"
#include "platform/win/frame_presenter.h"

class CapturePipeline {
 public:
  // Called on the writer thread with each frame's yuv420p picture, in the order submitted;
  // false stops the pipeline (the encoder has gone).
  using Sink = std::function<bool(const std::vector<uint8_t>& picture)>;

  // converters: threads converting frames side by side (1 or more).
  CapturePipeline(int converters, Sink sink);
  ~CapturePipeline();  // stops at once; frames not yet written are dropped
  CapturePipeline(const CapturePipeline&) = delete;
  CapturePipeline& operator=(const CapturePipeline&) = delete;

  // Copies the frame's pixels into a free slot (waiting for one) and returns. False once the
  // sink has failed; all frames must be of one size and format.
  bool Submit(const FrameView& frame);
  // Waits until every frame submitted went to the sink. False if the sink failed.
  bool Drain();

 private:
  enum class Stage { kFree, kFilling, kPresented, kConverting, kConverted, kWriting };
  struct Slot {
    Stage stage = Stage::kFree;
    int64_t number = 0;  // order of submission
    int width = 0, height = 0;
    bool rgb565 = true;
    std::vector<uint8_t> pixels;   // 16-bit rows, no padding
    std::vector<uint8_t> picture;  // yuv420p
  };
  void Convert();
  void Write();
  void Stop();

  Sink sink_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t submitted_ = 0, written_ = 0;
  bool stopping_ = false, failed_ = false;
  std::unique_ptr<YuvConverter> converters_[2];  // for 5-5-5 and 5-6-5 frames, made when first needed
  std::vector<std::thread> threads_;
};
