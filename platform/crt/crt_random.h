// The C runtime's random generator as the show's random layouts rely on it: a linear congruential
// generator started from seed 1, giving 0..32767. (glibc's rand() is a different generator.)
#pragma once
#include <cstdint>

class CrtRandom {
 public:
  static constexpr int kMax = 32767;  // RAND_MAX

  // Next value, 0..32767.
  int rand() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  void srand(uint32_t seed) { state_ = seed; }

 private:
  uint32_t state_ = 1;
};
