// The delay and the reverb. Line lengths are in samples at 44.1 kHz; the right channel's lines
// are a little longer than the left's, which is what makes the reverb wide.
#include "tools/musicgen/effects.h"

#include "tools/musicgen/dsp.h"

namespace musicgen {

StereoDelay::StereoDelay(double seconds, float feedback)
    : left_(static_cast<size_t>(seconds * kSampleRate)), right_(left_.size()), feedback_(feedback) {}

void StereoDelay::Process(float inLeft, float inRight, float& left, float& right) {
  float outLeft = left_[at_], outRight = right_[at_];
  // Each echo crosses to the other side and loses some treble on the way.
  dampLeft_ += 0.35f * (outRight - dampLeft_);
  dampRight_ += 0.35f * (outLeft - dampRight_);
  left_[at_] = inLeft + dampLeft_ * feedback_;
  right_[at_] = 0.5f * inRight + dampRight_ * feedback_;
  if (++at_ == left_.size()) at_ = 0;
  left += outLeft;
  right += outRight;
}

float Reverb::Comb::Process(float in, float feedback, float damp) {
  float out = line[at];
  store = out * (1.0f - damp) + store * damp;
  line[at] = in + store * feedback;
  if (++at == line.size()) at = 0;
  return out;
}

float Reverb::AllPass::Process(float in) {
  float delayed = line[at];
  float out = delayed - in;
  line[at] = in + delayed * 0.5f;
  if (++at == line.size()) at = 0;
  return out;
}

Reverb::Reverb() {
  const size_t combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const size_t allPassLengths[4] = {556, 441, 341, 225};
  const size_t stereoSpread = 23;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 8; ++i) combs_[c][i].line.assign(combLengths[i] + c * stereoSpread, 0.0f);
    for (int i = 0; i < 4; ++i) allPasses_[c][i].line.assign(allPassLengths[i] + c * stereoSpread, 0.0f);
  }
}

void Reverb::Process(float inLeft, float inRight, float& left, float& right) {
  constexpr float kFeedback = 0.9f;  // about a 3 s decay
  constexpr float kDamp = 0.3f;      // treble lost per pass
  constexpr float kInput = 0.015f;
  float in = (inLeft + inRight) * kInput;
  float wet[2] = {0.0f, 0.0f};
  for (int c = 0; c < 2; ++c) {
    for (Comb& comb : combs_[c]) wet[c] += comb.Process(in, kFeedback, kDamp);
    for (AllPass& pass : allPasses_[c]) wet[c] = pass.Process(wet[c]);
  }
  left += wet[0];
  right += wet[1];
}

}  // namespace musicgen
