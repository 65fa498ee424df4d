/*
 * Decodes the soundtrack chunk by chunk into pending_ and deals it out in pieces of the length
 * asked for. Open must succeed first, then StartAt sets where Next goes on from. position_ counts
 * sample frames while pendingAt_ counts single values, so the channel count converts between them.
 */
#include "shell/capture_soundtrack.h"

#include <algorithm>
#include <cmath>

bool CaptureSoundtrack::Open(const std::string& path, std::string* why) {
  std::string error;
  if (decoder_.Open(path, error)) return true;
  *why = error;
  return false;
}

void CaptureSoundtrack::StartAt(double showSeconds) {
  int64_t target = std::llround(showSeconds * Rate());
  pending_.clear();
  pendingAt_ = 0;
  position_ = 0;
  if (target > 0 && decoder_.Seek(target)) {
    int64_t length = decoder_.LengthFrames();  // a seek past the end stops there
    // Clamped so that endedAt_ gives the soundtrack's end, not the later time asked for.
    position_ = length > 0 ? std::min(target, length) : target;
    return;
  }
  // A stream that cannot seek is decoded up to the start.
  while (position_ < target && !ended_) {
    Refill();
    int64_t available = static_cast<int64_t>(pending_.size() - pendingAt_) / Channels();
    // Stereo chunks of 1152 frames and a target of 3000 skip 1152, 1152 and 696, leaving 456
    // frames for Next.
    int64_t skip = std::min(available, target - position_);
    pendingAt_ += static_cast<size_t>(skip * Channels());
    position_ += skip;
  }
}

void CaptureSoundtrack::Refill() {
  if (ended_ || pendingAt_ < pending_.size()) return;
  std::string error;
  pendingAt_ = 0;
  if (decoder_.Decode(pending_, error) == Mp3Decoder::Read::Data) return;
  // The end, or a stream broken here: silence from now on.
  pending_.clear();
  ended_ = true;
  endedAt_ = static_cast<double>(position_) / Rate();
}

void CaptureSoundtrack::Next(int64_t frames, std::vector<int16_t>* pcm) {
  const int channels = Channels();
  // Zeros up front: whatever the soundtrack does not fill stays silence.
  pcm->assign(static_cast<size_t>(frames * channels), 0);
  size_t filled = 0;
  while (filled < pcm->size()) {
    Refill();
    if (ended_) break;
    size_t take = std::min(pcm->size() - filled, pending_.size() - pendingAt_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_), take,
                pcm->begin() + static_cast<std::ptrdiff_t>(filled));
    pendingAt_ += take;
    filled += take;
    position_ += static_cast<int64_t>(take) / channels;
  }
}
