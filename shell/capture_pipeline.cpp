/*
 * Passes frames through a fixed set of slots, each moving from free to presented, converting,
 * converted, writing and back to free. Submit fills a slot, Convert may run on several threads and
 * finish frames out of order, and Write restores the order by number. Stages, counters and flags
 * change under one mutex, while conversion and the sink run unlocked on a slot whose stage keeps
 * the other threads off it. A failed conversion or sink sets failed_, which ends the waits and the
 * threads.
 */
#include "shell/capture_pipeline.h"

#include <pthread.h>

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// Named for top -H and perf: which stage of the capture is busy.
void Name(std::thread& thread, const char* name) { pthread_setname_np(thread.native_handle(), name); }

}  // namespace

CapturePipeline::CapturePipeline(int converters, NewPicture newPicture, Sink sink)
    : newPicture_(std::move(newPicture)), sink_(std::move(sink)) {
  converters = std::max(1, converters);
  // Room for every converter's frame, one being written and one waiting.
  slots_.resize(static_cast<size_t>(converters) + 2);
  for (int i = 0; i < converters; ++i) Name(threads_.emplace_back([this] { Convert(); }), "capture-convert");
  Name(threads_.emplace_back([this] { Write(); }), "capture-encode");
}

CapturePipeline::~CapturePipeline() { Stop(); }

void CapturePipeline::Stop() {
  {
    // Set under the lock, so a thread that has just tested its condition and is about to sleep
    // cannot miss the notification.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

bool CapturePipeline::Submit(const FrameView& frame, std::shared_ptr<const uint8_t> pixels) {
  std::unique_lock<std::mutex> lock(mutex_);
  Slot* slot = nullptr;
  changed_.wait(lock, [&] {
    if (failed_) return true;
    for (Slot& s : slots_)
      if (s.stage == Stage::kFree) slot = &s;
    return slot != nullptr;
  });
  if (failed_) return false;
  std::unique_ptr<YuvConverter>& converter = converters_[frame.rgb565];
  if (!converter) converter = std::make_unique<YuvConverter>(frame.rgb565);
  slot->frame = frame;
  slot->pixels = std::move(pixels);
  slot->number = submitted_++;
  slot->stage = Stage::kPresented;
  lock.unlock();
  // Converters, the writer, Submit and Drain wait on the same variable for different things, so
  // waking a single thread could wake the wrong one.
  changed_.notify_all();
  return true;
}

bool CapturePipeline::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return failed_ || written_ == submitted_; });
  return !failed_;
}

void CapturePipeline::Convert() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Slot* slot = nullptr;
    changed_.wait(lock, [&] {
      if (stopping_ || failed_) return true;
      for (Slot& s : slots_)
        if (s.stage == Stage::kPresented && (slot == nullptr || s.number < slot->number)) slot = &s;
      return slot != nullptr;
    });
    if (stopping_ || failed_) return;
    slot->stage = Stage::kConverting;
    const YuvConverter* converter = converters_[slot->frame.rgb565].get();
    lock.unlock();
    // This runs unlocked, so several converter threads may call newPicture_ at the same time.
    if (!slot->picture) slot->picture = newPicture_();
    // The encoder may still hold the planes of the picture it was given last.
    bool ok = slot->picture && VideoEncoder::MakeWritable(slot->picture.get());
    if (ok) {
      AVFrame* p = slot->picture.get();
      const FrameView& f = slot->frame;
      converter->Convert(f.pixels, f.pitch, f.width, f.height,
                         YuvPlanes{p->data[0], p->data[1], p->data[2], p->linesize[0], p->linesize[1], p->linesize[2]});
    }
    // At once: the surface draws on in this memory once nobody holds it.
    slot->pixels.reset();
    lock.lock();
    // failed_ is set under the same lock, so the writer never takes up a slot whose conversion
    // failed.
    slot->stage = Stage::kConverted;
    if (!ok) failed_ = true;
    changed_.notify_all();
  }
}

void CapturePipeline::Write() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Slot* slot = nullptr;
    changed_.wait(lock, [&] {
      if (stopping_ || failed_) return true;
      // With written_ at 3, converted frames 4 and 5 wait until frame 3 has been written.
      for (Slot& s : slots_)
        if (s.stage == Stage::kConverted && s.number == written_) slot = &s;
      return slot != nullptr;
    });
    if (stopping_ || failed_) return;
    slot->stage = Stage::kWriting;
    lock.unlock();
    bool ok = sink_(slot->picture.get());
    lock.lock();
    slot->stage = Stage::kFree;
    ++written_;
    if (!ok) failed_ = true;
    changed_.notify_all();
  }
}
