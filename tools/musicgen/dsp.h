// The synthesizer's building blocks: band-limited oscillators, envelopes, a resonant filter and a
// seeded noise source. Everything runs at one fixed sample rate, one sample per call, and keeps
// its state in the object, so a voice is reproducible from its note alone.
#pragma once
#include <cmath>
#include <cstdint>

namespace musicgen {

constexpr int kSampleRate = 44100;  // Hz
constexpr float kPi = 3.14159265358979f;

// Equal temperament, A4 = MIDI 69 = 440 Hz.
inline float PitchToHz(float pitch) { return 440.0f * std::exp2((pitch - 69.0f) / 12.0f); }

// sin(2π·phase) for |phase| < 2^21, to about 1e-4: a polynomial on the quarter wave, folded
// without branches (a phase's quarter is unpredictable, and a missed branch costs more than this).
inline float SineOfPhase(float phase) {
  constexpr float kRound = 12582912.0f;           // 1.5 * 2^23: adding it rounds to an integer
  float z = phase - ((phase + kRound) - kRound);  // -0.5..0.5
  float a = std::fabs(z);
  float q = 0.25f - std::fabs(a - 0.25f);  // 0..0.25, same sine as a
  float t = 2.0f * kPi * q, t2 = t * t;
  float v = t * (1.0f - t2 * (1.0f / 6 - t2 * (1.0f / 120 - t2 * (1.0f / 5040))));
  return std::copysign(v, z);
}

// A soft limit for |x| up to about 3, then a flat ±1; close to tanh where it matters.
inline float SoftClip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// A level falling by e every `seconds`, one sample per Next().
class Decay {
 public:
  explicit Decay(float seconds, float start = 1.0f)
      : level_(start), coeff_(std::exp(-1.0f / (seconds * kSampleRate))) {}
  float Next() {
    float v = level_;
    level_ *= coeff_;
    return v;
  }

 private:
  float level_, coeff_;
};

// White noise in [-1, 1) from a 32-bit xorshift; the seed makes each voice's noise its own.
class Noise {
 public:
  explicit Noise(uint32_t seed) : x_(seed * 2654435761u + 0x9E3779B9u) {
    if (x_ == 0) x_ = 1;
  }
  float Next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return static_cast<float>(static_cast<int32_t>(x_)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t x_;
};

// One oscillator; the phase runs 0..1 per period. Saw and pulse are smoothed at their steps
// (polyBLEP) so high notes do not alias into a hiss.
class Oscillator {
 public:
  void SetHz(float hz) { step_ = hz / kSampleRate; }
  void SetPhase(float phase) { phase_ = phase; }
  float Saw() {
    float v = 2.0f * phase_ - 1.0f - Blep(phase_);
    Advance();
    return v;
  }
  // width: share of the period spent high, 0.05..0.95
  float Pulse(float width) {
    float v = (phase_ < width ? 1.0f : -1.0f) + Blep(phase_);
    float shifted = phase_ - width + (phase_ < width ? 1.0f : 0.0f);
    v -= Blep(shifted);
    Advance();
    return v;
  }
  float Sine() {
    float v = SineOfPhase(phase_);
    Advance();
    return v;
  }

 private:
  void Advance() {
    phase_ += step_;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
  }
  float Blep(float t) const {
    if (t < step_) {
      t /= step_;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - step_) {
      t = (t - 1.0f) / step_;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }
  float phase_ = 0.0f;  // 0..1
  float step_ = 0.0f;   // periods per sample
};

// Attack / decay / sustain / release. Attack is linear, the rest fall exponentially (the times
// are those to fall by about 99 %). Gate off with Release(); Done() once it has died away.
class Envelope {
 public:
  Envelope(float attack, float decay, float sustain, float release)  // seconds, level 0..1
      : attackStep_(attack > 0 ? 1.0f / (attack * kSampleRate) : 1.0f),
        decayCoeff_(Coefficient(decay)),
        releaseCoeff_(Coefficient(release)),
        sustain_(sustain) {}
  void Release() { stage_ = Stage::Release; }
  bool Done() const { return stage_ == Stage::Release && level_ < 3e-4f; }
  float Next() {
    switch (stage_) {
      case Stage::Attack:
        level_ += attackStep_;
        if (level_ >= 1.0f) level_ = 1.0f, stage_ = Stage::Decay;
        break;
      case Stage::Decay: level_ = sustain_ + (level_ - sustain_) * decayCoeff_; break;
      case Stage::Release: level_ *= releaseCoeff_; break;
    }
    return level_;
  }

 private:
  enum class Stage { Attack, Decay, Release };
  static float Coefficient(float seconds) { return seconds > 0 ? std::exp(-4.6f / (seconds * kSampleRate)) : 0.0f; }
  float attackStep_, decayCoeff_, releaseCoeff_, sustain_;
  float level_ = 0.0f;
  Stage stage_ = Stage::Attack;
};

// Two-pole state-variable filter (trapezoidal form: stable at any cutoff and resonance).
// Set the cutoff every few samples at most: it costs a tangent.
class Filter {
 public:
  // hz: cutoff, clamped below the Nyquist frequency; resonance 0 (none) .. 0.97 (near ringing)
  void Set(float hz, float resonance) {
    hz = std::fmin(std::fmax(hz, 20.0f), 0.45f * kSampleRate);
    g_ = std::tan(kPi * hz / kSampleRate);
    k_ = 2.0f - 2.0f * resonance;
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  }
  float LowPass(float x) {
    Step(x);
    return low_;
  }
  float BandPass(float x) {
    Step(x);
    return band_;
  }
  float HighPass(float x) {
    Step(x);
    return x - k_ * band_ - low_;
  }

 private:
  void Step(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * (ic1_ + g_ * v3);
    float v2 = ic2_ + g_ * v1;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    band_ = v1;
    low_ = v2;
  }
  float g_ = 0.1f, k_ = 2.0f, a1_ = 1.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f, band_ = 0.0f, low_ = 0.0f;
};

}  // namespace musicgen
