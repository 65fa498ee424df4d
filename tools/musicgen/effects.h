// The two shared effects: a ping-pong delay and a plate-like reverb of parallel damped combs and
// serial all-passes. Both keep their own delay lines and take one stereo sample at a time.
#pragma once
#include <cstddef>
#include <vector>

namespace musicgen {

class StereoDelay {
 public:
  // seconds: the echo time; feedback 0..0.9: what each echo keeps of the one before
  StereoDelay(double seconds, float feedback);
  // Adds the echoes of (inLeft, inRight) into (left, right).
  void Process(float inLeft, float inRight, float& left, float& right);

 private:
  std::vector<float> left_, right_;
  std::size_t at_ = 0;
  float feedback_;
  float dampLeft_ = 0.0f, dampRight_ = 0.0f;
};

class Reverb {
 public:
  Reverb();
  // Adds the reverberation of (inLeft, inRight) into (left, right).
  void Process(float inLeft, float inRight, float& left, float& right);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0.0f;
    float Process(float in, float feedback, float damp);
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t at = 0;
    float Process(float in);
  };
  Comb combs_[2][8];
  AllPass allPasses_[2][4];
};

}  // namespace musicgen
