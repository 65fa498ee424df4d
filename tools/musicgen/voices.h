// A voice is one sounding note of one instrument: made from the note when its start is reached,
// it adds its samples into the instrument's stereo bus until it has died away.
#pragma once
#include <cstdint>
#include <memory>

#include "tools/musicgen/dsp.h"
#include "tools/musicgen/score.h"

namespace musicgen {

class Voice {
 public:
  virtual ~Voice() = default;
  // Adds the next n samples into left / right. Returns false once the voice is silent for good.
  virtual bool Render(float* left, float* right, int n) = 0;
};

// seed: makes the voice's noise its own (the note's index), so the piece is the same on every run.
std::unique_ptr<Voice> MakeVoice(Instrument instrument, const Note& note, uint32_t seed);

// The pads' low-pass, run on the sum of their voices. Its cutoff follows the brightness of the
// latest pad note and sweeps slowly in opposite directions on the two sides.
class PadFilter {
 public:
  void SetBrightness(float brightness) { brightness_ = brightness; }  // 0..1
  // Filters n samples in place; firstSample: the first one's index in the piece.
  void Process(float* left, float* right, int n, int64_t firstSample);

 private:
  float brightness_ = 0.3f;
  Filter left_, right_;
};

// Seconds a voice may go on sounding after its note's length: the longest release of the kind.
double TailSeconds(Instrument instrument);

}  // namespace musicgen
