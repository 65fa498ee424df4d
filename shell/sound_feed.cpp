#include "shell/sound_feed.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kChunkSamples = 4096;  // sample frames a write

}  // namespace

SoundFeed::SoundFeed(CaptureSoundtrack& sound, int fps, int64_t maxFrames,
                     std::function<bool(const void*, size_t)> write)
    : sound_(sound), fps_(fps), write_(std::move(write)) {
  // The encoder reads into the sound before it takes the first frame. A video found shorter than
  // a second in the end (the show ended first) keeps the rest of that second's sound.
  allowed_ = SamplesFor(maxFrames >= 0 ? std::min<int64_t>(fps_, maxFrames) : fps_);
  thread_ = std::thread([this] { Run(); });
}

SoundFeed::~SoundFeed() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SoundFeed::FramesWritten(int64_t frames) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (last_) return;
    allowed_ = std::max(allowed_, SamplesFor(frames));
  }
  changed_.notify_all();
}

bool SoundFeed::Finish(int64_t frames) {
  std::unique_lock<std::mutex> lock(mutex_);
  last_ = true;
  // Never more than the picture: a lead already written beyond it would be a fault of ours.
  allowed_ = std::max(written_, SamplesFor(frames));
  changed_.notify_all();
  changed_.wait(lock, [&] { return done_ || broken_ || stopping_; });
  return !broken_ && written_ >= SamplesFor(frames);
}

void SoundFeed::Run() {
  std::vector<int16_t> pcm;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || written_ < allowed_ || last_; });
    if (stopping_) return;
    if (written_ >= allowed_ && last_) {
      done_ = true;
      changed_.notify_all();
      return;
    }
    int64_t count = std::min(kChunkSamples, allowed_ - written_);
    lock.unlock();
    sound_.Next(count, &pcm);
    bool ok = write_(pcm.data(), pcm.size() * sizeof(int16_t));
    lock.lock();
    if (!ok) {
      broken_ = true;
      changed_.notify_all();
      return;
    }
    written_ += count;
  }
}
