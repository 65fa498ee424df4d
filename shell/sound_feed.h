// A capture's sound on its way to the encoder: a thread of its own writes the soundtrack's
// samples to the encoder's sound pipe, no further than the frames written (after a first second,
// which the encoder reads to learn the stream before it takes a frame), and at the end exactly up
// to the last frame's end. With the picture and the sound in pipes written by separate threads,
// the encoder's reading of one never waits on the other.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "shell/capture_soundtrack.h"

class SoundFeed {
 public:
  // write: puts bytes into the sound pipe, false once it is broken. fps: the video's frame rate.
  // maxFrames: the most frames the video can have (< 0: not known); the first second's sound
  // never goes past them.
  SoundFeed(CaptureSoundtrack& sound, int fps, int64_t maxFrames, std::function<bool(const void*, size_t)> write);
  ~SoundFeed();  // stops at once
  SoundFeed(const SoundFeed&) = delete;
  SoundFeed& operator=(const SoundFeed&) = delete;

  // The picture has reached this many frames.
  void FramesWritten(int64_t frames);
  // The video ended after `frames` frames: waits until the sound up to their end is written.
  // False if the pipe broke.
  bool Finish(int64_t frames);

 private:
  void Run();
  int64_t SamplesFor(int64_t frames) const { return frames * sound_.Rate() / fps_; }

  CaptureSoundtrack& sound_;
  const int fps_;
  std::function<bool(const void*, size_t)> write_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t allowed_ = 0;  // sample frames that may be written
  int64_t written_ = 0;  // sample frames written
  bool last_ = false;    // allowed_ is the final length
  bool stopping_ = false, broken_ = false, done_ = false;
  std::thread thread_;
};
