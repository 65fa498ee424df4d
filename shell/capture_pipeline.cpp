#include "shell/capture_pipeline.h"

#include <algorithm>
#include <cstring>

CapturePipeline::CapturePipeline(int converters, Sink sink) : sink_(std::move(sink)) {
  converters = std::max(1, converters);
  // Room for every converter's frame, one being written and one being filled.
  slots_.resize(static_cast<size_t>(converters) + 2);
  for (int i = 0; i < converters; ++i) threads_.emplace_back([this] { Convert(); });
  threads_.emplace_back([this] { Write(); });
}

CapturePipeline::~CapturePipeline() { Stop(); }

void CapturePipeline::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

bool CapturePipeline::Submit(const FrameView& frame) {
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
  slot->stage = Stage::kFilling;
  lock.unlock();
  const size_t rowBytes = static_cast<size_t>(frame.width) * 2;
  slot->pixels.resize(rowBytes * static_cast<size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(slot->pixels.data() + rowBytes * y, frame.pixels + static_cast<size_t>(frame.pitch) * y, rowBytes);
  slot->width = frame.width;
  slot->height = frame.height;
  slot->rgb565 = frame.rgb565;
  lock.lock();
  slot->number = submitted_++;
  slot->stage = Stage::kPresented;
  lock.unlock();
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
    const YuvConverter* converter = converters_[slot->rgb565].get();
    lock.unlock();
    slot->picture.resize(YuvConverter::PictureBytes(slot->width, slot->height));
    converter->Convert(slot->pixels.data(), slot->width * 2, slot->width, slot->height, slot->picture.data());
    lock.lock();
    slot->stage = Stage::kConverted;
    changed_.notify_all();
  }
}

void CapturePipeline::Write() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Slot* slot = nullptr;
    changed_.wait(lock, [&] {
      if (stopping_) return true;
      for (Slot& s : slots_)
        if (s.stage == Stage::kConverted && s.number == written_) slot = &s;
      return slot != nullptr;
    });
    if (stopping_) return;
    slot->stage = Stage::kWriting;
    lock.unlock();
    bool ok = sink_(slot->picture);
    lock.lock();
    slot->stage = Stage::kFree;
    ++written_;
    if (!ok) failed_ = true;
    changed_.notify_all();
    if (failed_) return;
  }
}
