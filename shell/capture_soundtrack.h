// The sound of a capture: the soundtrack decoded from the show time of the capture's first frame
// on, handed out in step with the frames (each frame's share of samples), and silence once the
// soundtrack has ended or broken off, so the sound always lasts exactly as long as the video.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/mp3_decoder.h"

class CaptureSoundtrack {
 public:
  // False with *why when the file is missing or not MPEG audio: the video then has no sound.
  bool Open(const std::string& path, std::string* why);
  int Rate() const { return decoder_.Rate(); }          // Hz
  int Channels() const { return decoder_.Channels(); }  // 1 or 2

  // Starts the sound at this show time (seconds): the sample frame nearest to it comes first.
  void StartAt(double showSeconds);
  // The next `frames` sample frames (interleaved) into *pcm: the soundtrack's, then silence.
  void Next(int64_t frames, std::vector<int16_t>* pcm);
  // The show time (seconds) at which the soundtrack ran out inside the capture; < 0 if it did not.
  double EndedAt() const { return endedAt_; }

 private:
  void Refill();  // decodes the next chunk into pending_, or notes the end

  Mp3Decoder decoder_;
  std::vector<int16_t> pending_;  // decoded, not handed out yet
  size_t pendingAt_ = 0;          // values of pending_ already handed out
  int64_t position_ = 0;          // sample frames from the start of the soundtrack
  bool ended_ = false;
  double endedAt_ = -1;
};
