// The instruments: how each kind of note is made from oscillators, noise, envelopes and the
// resonant filter. Levels are per voice before the mixer's gains; a voice at velocity 1 peaks
// near 0.3 so chords and layers leave headroom.
#include "tools/musicgen/voices.h"

#include <algorithm>
#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {
namespace {

// Makes the sound of single notes. The mixer gets a voice from MakeVoice and calls Render for one
// block after another; each call adds its samples to the shared buses and returns false once the
// note has died away, which lets the mixer drop it. Pitched voices follow a gated envelope through
// TimedVoice, while drums run for a fixed time through DrumVoice. Phases, filters and sample
// counts live in the voice between calls, and most moving filters are retuned by the voice's own
// count, so it doesn't matter where the blocks are cut. Pads are the exception: their filter runs
// once over their summed bus.
constexpr int kFilterStride = 16;  // samples between filter retunes

// Equal-power panning: the squares of the two gains add up to 1, so a sound keeps its loudness
// wherever it sits. Pan 0 gives about 0.707 on both sides and -1 gives 1 and 0. Without the clamp,
// a pan beyond the ends would turn one gain negative.
struct Pan {
  float left, right;
  explicit Pan(float pan) {
    float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * (kPi / 4);
    left = std::cos(a);
    right = std::sin(a);
  }
};

// Shared by every voice: the held length, the sample count and the gate.
class TimedVoice : public Voice {
 protected:
  // The held length is cut to whole samples. The note is copied into the voice, so later blocks
  // don't depend on the score's own storage.
  TimedVoice(const Note& note, Envelope envelope)
      : note_(note), held_(static_cast<int64_t>(note.length * kSampleRate)), amp_(envelope), pan_(note.pan) {}
  // Amplitude for the next sample; releases the gate at the end of the held length.
  float NextAmp() {
    // The old count is compared before it is raised, so the release comes exactly once, on sample
    // number held_; a length of 0 releases on the first sample. This is also what moves t_, so
    // Render must call NextAmp exactly once a sample, and code that needs the current sample's
    // number must run before it.
    if (t_++ == held_) amp_.Release();
    return amp_.Next() * note_.velocity;
  }
  float Seconds() const { return static_cast<float>(t_) / kSampleRate; }
  bool Alive() const { return !amp_.Done(); }
  // Adds one mono sample to the bus at its place in the stereo field.
  void Put(float* left, float* right, int i, float v) const {
    // Adds instead of assigning, because the voices of an instrument share these buffers.
    left[i] += v * pan_.left;
    right[i] += v * pan_.right;
  }
  Note note_;
  int64_t held_;
  int64_t t_ = 0;  // samples since the note started
  Envelope amp_;
  Pan pan_;
};

// Three detuned saws; the pad's filter works on the sum of all its voices (PadFilter below), which
// sounds the same as one filter a voice while they share the cutoff, at a fraction of the cost.
class PadVoice final : public TimedVoice {
 public:
  // The seed is the note's index, so the notes of a chord start their saws at different phases
  // instead of all in step, and a note rendered again in another span gets the same phases. With
  // seed 1 the three start at 7/97, 20/97 and 33/97.
  PadVoice(const Note& note, uint32_t seed) : TimedVoice(note, Envelope(1.6f, 3.0f, 0.8f, 2.2f)) {
    const float detune[3] = {0.0f, 0.11f, -0.13f};
    for (int i = 0; i < 3; ++i) {
      osc_[i].SetHz(PitchToHz(note.pitch + detune[i]));
      osc_[i].SetPhase(static_cast<float>((seed * 7 + i * 13) % 97) / 97.0f);
    }
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n; ++i) {
      // The weights of the three saws add up to 2.2, so for saws within -1..1 a pad at full level
      // stays within about 0.24.
      float a = NextAmp() * 0.11f;
      float v = (osc_[0].Saw() + 0.6f * osc_[1].Saw() + 0.6f * osc_[2].Saw()) * a;
      Put(left, right, i, v);
    }
    return Alive();
  }

 private:
  Oscillator osc_[3];
};

class DroneVoice final : public TimedVoice {
 public:
  explicit DroneVoice(const Note& note) : TimedVoice(note, Envelope(4.0f, 1.0f, 1.0f, 6.0f)) {
    saw_.SetHz(PitchToHz(note.pitch));
    // An octave up and 7 cents sharp, so it beats slowly against the main saw.
    saw2_.SetHz(PitchToHz(note.pitch + 12.07f));
    sub_.SetHz(PitchToHz(note.pitch - 12));
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n; ++i) {
      if (t_ % kFilterStride == 0) {
        float lfo = 0.5f + 0.5f * SineOfPhase(0.07f * Seconds());
        // The cutoff drifts with a period of about 14 s. At brightness 0.45 it moves between 90 +
        // 126 = 216 Hz and 90 + 315 = 405 Hz.
        filter_.Set(90.0f + note_.brightness * 700.0f * (0.4f + 0.6f * lfo), 0.55f);
      }
      float a = NextAmp() * 0.22f;
      // The sub sine goes around the filter, so the low end stays steady while the cutoff moves.
      float v = filter_.LowPass(saw_.Saw() + 0.4f * saw2_.Saw()) + 0.6f * sub_.Sine();
      Put(left, right, i, v * a);
    }
    return Alive();
  }

 private:
  Oscillator saw_, saw2_, sub_;
  Filter filter_;
};

class BassVoice final : public TimedVoice {
 public:
  explicit BassVoice(const Note& note)
      : TimedVoice(note, Envelope(0.003f, 0.4f, 0.7f, 0.08f)), cutoffEnv_(0.001f, 0.22f, 0.0f, 0.1f) {
    float hz = PitchToHz(note.pitch);
    pulse_.SetHz(hz);
    saw_.SetHz(hz * 1.003f);
    sub_.SetHz(hz * 0.5f);
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n; ++i) {
      // The envelope is stepped on every sample although the filter reads it only once in 16;
      // stepping it inside the if would make it run 16 times too slowly.
      float e = cutoffEnv_.Next();
      // At brightness 0.5 the cutoff falls from 1560 Hz with the envelope at 1 to 260 Hz at 0,
      // which gives the note its snap.
      if (t_ % kFilterStride == 0) filter_.Set(110.0f + note_.brightness * (300.0f + 2600.0f * e), 0.6f);
      float a = NextAmp() * 0.3f;
      float v = filter_.LowPass(0.6f * pulse_.Pulse(0.4f) + 0.5f * saw_.Saw()) + 0.55f * sub_.Sine();
      // The clip comes before the amplitude, so the drive and its colour stay the same while the
      // note fades.
      v = SoftClip(1.5f * v);
      Put(left, right, i, v * a);
    }
    return Alive();
  }

 private:
  Oscillator pulse_, saw_, sub_;
  Envelope cutoffEnv_;
  Filter filter_;
};

class LeadVoice final : public TimedVoice {
 public:
  explicit LeadVoice(const Note& note)
      : TimedVoice(note, Envelope(0.012f, 0.6f, 0.75f, 0.35f)), cutoffEnv_(0.005f, 0.5f, 0.35f, 0.3f) {}
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n; ++i) {
      // This block must come before the oscillators are read: the constructor sets no frequencies,
      // and the pass at t_ = 0 supplies the first ones. It uses the envelope level of the sample
      // before, so the filter starts at 500 Hz and opens from the next retune.
      if (t_ % kFilterStride == 0) {
        float s = Seconds();
        // Vibrato waits 0.25 s, then grows to its full 0.14 semitones at 0.75 s, so short notes
        // stay straight and long ones begin to sing.
        float depth = std::clamp((s - 0.25f) * 2.0f, 0.0f, 1.0f) * 0.14f;
        float pitch = note_.pitch + depth * SineOfPhase(5.4f * s);
        float hz = PitchToHz(pitch);
        a_.SetHz(hz * 1.004f);
        b_.SetHz(hz * 0.996f);
        c_.SetHz(hz * 2.0f);
        filter_.Set(500.0f + note_.brightness * 5200.0f * cutoffEnvLevel_, 0.35f);
      }
      cutoffEnvLevel_ = cutoffEnv_.Next();
      float amp = NextAmp() * 0.16f;
      // Both values are kept in variables because sb is used again for the right channel; a second
      // call to Saw would give the next sample instead.
      float sa = a_.Saw(), sb = b_.Saw();
      float top = 0.25f * c_.Pulse(0.3f);
      float l = filter_.LowPass(sa + 0.8f * sb + top);
      left[i] += l * amp * (pan_.left * 1.0f);
      // The right side mixes in a little of the second saw unfiltered, more of it for brighter
      // notes, so the two sides differ and the lead sounds wider.
      right[i] += (l * 0.9f + 0.1f * sb * note_.brightness) * amp * pan_.right;
    }
    return Alive();
  }

 private:
  Oscillator a_, b_, c_;
  Envelope cutoffEnv_;
  float cutoffEnvLevel_ = 0.0f;
  Filter filter_;
};

// Two-operator FM: a sine carrier whose phase is pushed by a sine at an inharmonic ratio, the
// push dying faster than the tone, so the strike is bright and the ring pure.
class BellVoice final : public TimedVoice {
 public:
  explicit BellVoice(const Note& note)
      : TimedVoice(note, Envelope(0.002f, 3.2f, 0.0f, 1.2f)), index_(0.001f, 0.7f, 0.0f, 0.5f) {
    hz_ = PitchToHz(note.pitch);
    modulator_.SetHz(PitchToHz(note.pitch) * 3.51f);
    shimmer_.SetHz(PitchToHz(note.pitch + 12.0f) * 1.002f);
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n; ++i) {
      // The push in radians: at brightness 0.5 it is up to 1.7 with the index envelope at 1, and
      // settles to 0.3. The constant 0.3 keeps a trace of the overtone in the ring.
      float m = modulator_.Sine() * (0.3f + 2.8f * index_.Next() * note_.brightness);
      phase_ += hz_ / kSampleRate;
      if (phase_ >= 1.0f) phase_ -= 1.0f;
      // Dividing by 2 pi turns the push from radians into periods, the unit of phase_. The sum can
      // fall below 0 or rise above 1, so SineOfPhase has to take any phase.
      float v = SineOfPhase(phase_ + m * (1.0f / (2 * kPi))) + 0.25f * shimmer_.Sine();
      float a = NextAmp() * 0.13f;
      Put(left, right, i, v * a);
    }
    return Alive();
  }

 private:
  Oscillator modulator_, shimmer_;
  Envelope index_;
  float hz_;
  float phase_ = 0.0f;  // carrier periods, 0..1
};

class PluckVoice final : public TimedVoice {
 public:
  explicit PluckVoice(const Note& note)
      : TimedVoice(note, Envelope(0.001f, 0.45f, 0.0f, 0.12f)), cutoffEnv_(0.001f, 0.16f, 0.0f, 0.1f) {
    osc_.SetHz(PitchToHz(note.pitch));
    osc2_.SetHz(PitchToHz(note.pitch) * 1.005f);
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n; ++i) {
      float e = cutoffEnv_.Next();
      // At brightness 0.5 this falls from 3750 Hz with the envelope at 1 to 250 Hz at 0.
      if (t_ % kFilterStride == 0) filter_.Set(250.0f + note_.brightness * 7000.0f * e, 0.45f);
      float a = NextAmp() * 0.14f;
      float v = filter_.LowPass(osc_.Pulse(0.35f) + 0.6f * osc2_.Saw());
      Put(left, right, i, v * a);
    }
    return Alive();
  }

 private:
  Oscillator osc_, osc2_;
  Envelope cutoffEnv_;
  Filter filter_;
};

// Drums run on a fixed length; their "envelope" is the shape below, the gate is unused.
class DrumVoice : public Voice {
 protected:
  // The second generator gets another seed so that voices using both have unlike noise on the left
  // and right, which sounds wide.
  DrumVoice(const Note& note, uint32_t seed, float seconds)
      : note_(note),
        length_(static_cast<int64_t>(seconds * kSampleRate)),
        noise_(seed),
        noise2_(seed + 77777),
        pan_(note.pan) {}
  float Seconds() const { return static_cast<float>(t_) / kSampleRate; }
  // Drum loops test this before each sample and step t_ themselves. A drum that ends inside a
  // block leaves the rest of the block as it was.
  bool More() const { return t_ < length_; }
  // Adds one mono sample to the bus at its place in the stereo field.
  void Put(float* left, float* right, int i, float v) const {
    left[i] += v * pan_.left;
    right[i] += v * pan_.right;
  }
  Note note_;
  int64_t length_;
  int64_t t_ = 0;
  Noise noise_, noise2_;
  Pan pan_;
};

class KickVoice final : public DrumVoice {
 public:
  KickVoice(const Note& note, uint32_t seed) : DrumVoice(note, seed, 0.6f) {}
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n && More(); ++i, ++t_) {
      float s = Seconds();
      // The pitch drops towards 44 Hz, from 164 Hz with the sweep at 1; this fall is what makes a
      // sine sound like a struck drum.
      float hz = 44.0f + 120.0f * sweep_.Next();
      phase_ += hz / kSampleRate;
      if (phase_ >= 1.0f) phase_ -= 1.0f;
      float body = SineOfPhase(phase_) * amp_.Next();
      // A burst of noise fading out in a straight line over the first 4 ms, which gives the
      // beater's click.
      float click = s < 0.004f ? noise_.Next() * (1.0f - s / 0.004f) * 0.4f : 0.0f;
      // Velocity comes after the clip, so softer kicks are quieter but keep the same tone.
      float v = SoftClip(2.2f * (body + click)) * 0.42f * note_.velocity;
      Put(left, right, i, v);
    }
    return More();
  }

 private:
  float phase_ = 0.0f;  // periods, 0..1
  Decay sweep_{0.03f}, amp_{0.22f};
};

class SnareVoice final : public DrumVoice {
 public:
  SnareVoice(const Note& note, uint32_t seed) : DrumVoice(note, seed, 0.45f) {
    tone_.SetHz(190.0f);
    band_.Set(2600.0f, 0.25f);
    high_.Set(5000.0f, 0.1f);
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n && More(); ++i, ++t_) {
      float body = tone_.Sine() * toneAmp_.Next();
      // One noise sample feeds both filters, so the band and the high part are shaped from the
      // same rattle.
      float nz = noise_.Next();
      float rattle = (band_.BandPass(nz) * 1.4f + 0.5f * high_.HighPass(nz)) * noiseAmp_.Next();
      float v = (0.6f * body + rattle) * 0.3f * note_.velocity;
      Put(left, right, i, v);
    }
    return More();
  }

 private:
  Oscillator tone_;
  Filter band_, high_;
  Decay toneAmp_{0.05f}, noiseAmp_{0.13f};
};

class HatVoice final : public DrumVoice {
 public:
  // The note's length only picks open or closed. Anything above 0.1 s gives the full 0.6 s open
  // hat, however long the note is.
  HatVoice(const Note& note, uint32_t seed)
      : DrumVoice(note, seed, note.length > 0.1 ? 0.6f : 0.12f), amp_(note.length > 0.1 ? 0.16f : 0.025f) {
    high_.Set(7500.0f, 0.2f);
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n && More(); ++i, ++t_) {
      float v = high_.HighPass(noise_.Next()) * amp_.Next() * 0.16f * note_.velocity;
      Put(left, right, i, v);
    }
    return More();
  }

 private:
  Decay amp_;
  Filter high_;
};

class CrashVoice final : public DrumVoice {
 public:
  // Rings for 3 s whatever the note's length. Each side has its own noise and a slightly different
  // cutoff, which makes the wash wide.
  CrashVoice(const Note& note, uint32_t seed) : DrumVoice(note, seed, 3.0f) {
    highL_.Set(3500.0f, 0.1f);
    highR_.Set(3700.0f, 0.1f);
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n && More(); ++i, ++t_) {
      float s = Seconds();
      // A rise over 2 ms takes the edge off the first samples, which would otherwise click.
      float a = amp_.Next() * (s < 0.002f ? s / 0.002f : 1.0f) * 0.2f * note_.velocity;
      left[i] += highL_.HighPass(noise_.Next()) * a * pan_.left;
      right[i] += highR_.HighPass(noise2_.Next()) * a * pan_.right;
    }
    return More();
  }

 private:
  Filter highL_, highR_;
  Decay amp_{0.7f};
};

// A falling sub boom under a noise burst whose low-pass sweeps down: the sound of a white flash.
class ImpactVoice final : public DrumVoice {
 public:
  ImpactVoice(const Note& note, uint32_t seed) : DrumVoice(note, seed, 3.5f) {}
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n && More(); ++i, ++t_) {
      float s = Seconds();
      if (t_ % kFilterStride == 0) {
        // Starts at 9180 Hz and is down to about 3490 Hz after 0.35 s.
        float hz = 180.0f + 9000.0f * std::exp(-s / 0.35f);  // once per kFilterStride
        sweepL_.Set(hz, 0.3f);
        sweepR_.Set(hz * 1.07f, 0.3f);
      }
      phase_ += (28.0f + 40.0f * pitch_.Next()) / kSampleRate;
      if (phase_ >= 1.0f) phase_ -= 1.0f;
      float attack = s < 0.003f ? s / 0.003f : 1.0f;
      // The decay sits inside the clip, so the boom is roughest at the start and turns to a clean
      // sine as it fades. Both sides share it, keeping the low end in the centre, while the wash
      // has separate noise for each side.
      float boom = SoftClip(0.75f * SineOfPhase(phase_) * boomAmp_.Next());
      float wash = washAmp_.Next() * 0.35f;
      float v = note_.velocity * attack;
      left[i] += (boom + sweepL_.LowPass(noise_.Next()) * wash) * v * pan_.left;
      right[i] += (boom + sweepR_.LowPass(noise2_.Next()) * wash) * v * pan_.right;
    }
    return More();
  }

 private:
  float phase_ = 0.0f;  // boom periods, 0..1
  Filter sweepL_, sweepR_;
  Decay pitch_{0.25f}, boomAmp_{0.9f}, washAmp_{0.8f};
};

// Noise through a band-pass rising from 300 Hz to 8 kHz over the note, swelling to its end.
class RiserVoice final : public DrumVoice {
 public:
  // The only drum whose duration is the note's own length, so it can end exactly where a crash or
  // section begins. With a length of 0 the loop never runs and the division by total is never
  // reached.
  RiserVoice(const Note& note, uint32_t seed) : DrumVoice(note, seed, static_cast<float>(note.length)) {}
  bool Render(float* left, float* right, int n) override {
    float total = static_cast<float>(note_.length);
    for (int i = 0; i < n && More(); ++i, ++t_) {
      float x = Seconds() / total;  // 0..1
      if (t_ % kFilterStride == 0) {
        // A power of x raises the pitch by equal ratios in equal times: 300 Hz at the start, about
        // 1560 Hz halfway and 8100 Hz at the end.
        float hz = 300.0f * std::pow(27.0f, x);
        bandL_.Set(hz, 0.55f);
        bandR_.Set(hz * 1.1f, 0.55f);
      }
      // The last 1.5 % of the note fades to nothing, which is 60 ms of a 4 s riser. Without it the
      // sound would be cut off at its loudest.
      float tail = x > 0.985f ? (1.0f - x) / 0.015f : 1.0f;
      float a = x * x * tail * 0.35f * note_.velocity;
      left[i] += bandL_.BandPass(noise_.Next()) * a * pan_.left;
      right[i] += bandR_.BandPass(noise2_.Next()) * a * pan_.right;
    }
    return More();
  }

 private:
  Filter bandL_, bandR_;
};

// A square that jumps between octaves every few milliseconds, held in steps and cut to 16 levels:
// the sound of a machine losing its place.
class GlitchVoice final : public TimedVoice {
 public:
  GlitchVoice(const Note& note, uint32_t seed)
      : TimedVoice(note, Envelope(0.001f, static_cast<float>(note.length), 0.0f, 0.02f)), noise_(seed) {
    // Samples each value is held: brightness 0.5 gives 9 and 1 gives 16, so a brighter note sounds
    // coarser here. The 2 also keeps the modulo in Render from dividing by zero.
    hold_ = 2 + static_cast<int>(note.brightness * 14);
  }
  bool Render(float* left, float* right, int n) override {
    for (int i = 0; i < n; ++i) {
      // A new octave every 1200 samples, about 27 ms, from one below the note to two above for
      // noise in -1..1. The first pick comes at t_ = 0 and gives the oscillator its first
      // frequency.
      if (t_ % 1200 == 0) osc_.SetHz(PitchToHz(note_.pitch + 12.0f * std::floor(noise_.Next() * 2.0f + 1.0f)));
      float a = NextAmp() * 0.12f;
      if (t_ % hold_ == 0)
        heldValue_ = std::round(osc_.Pulse(0.5f) * 0.8f * 8.0f) / 8.0f;
      else
        osc_.Pulse(0.5f);
      // The oscillator is also stepped on samples whose value is thrown away, so holding coarsens
      // the wave without lowering its pitch.
      Put(left, right, i, heldValue_ * a);
    }
    return Alive();
  }

 private:
  Noise noise_;
  Oscillator osc_;
  int hold_;
  float heldValue_ = 0.0f;
};

}  // namespace

// Filters the summed pads in place. The two filters carry their state from call to call, so blocks
// must come in time order.
void PadFilter::Process(float* left, float* right, int n, int64_t firstSample) {
  for (int i = 0; i < n; i += kFilterStride) {
    // The sweep follows the show's clock, so every span of the piece hears the same one.
    float lfo = SineOfPhase(0.13f * static_cast<float>(firstSample + i) / kSampleRate);
    // Brightness is squared for finer control at the dark end: 0.3 gives 740 Hz and 0.5 gives 1700
    // Hz. The sweep then moves the two sides in opposite directions by up to a quarter.
    float cutoff = 200.0f + brightness_ * brightness_ * 6000.0f;
    left_.Set(cutoff * (1.0f + 0.25f * lfo), 0.3f);
    right_.Set(cutoff * (1.0f - 0.25f * lfo), 0.3f);
    // The min covers a block that isn't a multiple of 16: with n = 100 the last round starts at 96
    // and filters 4 samples.
    for (int k = i; k < std::min(n, i + kFilterStride); ++k) {
      left[k] = left_.LowPass(left[k]);
      right[k] = right_.LowPass(right[k]);
    }
  }
}

// The seed varies phases and noise from note to note, and the same seed must be passed for the
// same note or spans would not match where they meet. A new instrument needs a case here, since
// the mixer uses the result without testing for null.
std::unique_ptr<Voice> MakeVoice(Instrument instrument, const Note& note, uint32_t seed) {
  switch (instrument) {
    case Instrument::Pad: return std::make_unique<PadVoice>(note, seed);
    case Instrument::Drone: return std::make_unique<DroneVoice>(note);
    case Instrument::Bass: return std::make_unique<BassVoice>(note);
    case Instrument::Lead: return std::make_unique<LeadVoice>(note);
    case Instrument::Bell: return std::make_unique<BellVoice>(note);
    case Instrument::Pluck: return std::make_unique<PluckVoice>(note);
    case Instrument::Kick: return std::make_unique<KickVoice>(note, seed);
    case Instrument::Snare: return std::make_unique<SnareVoice>(note, seed);
    case Instrument::Hat: return std::make_unique<HatVoice>(note, seed);
    case Instrument::Crash: return std::make_unique<CrashVoice>(note, seed);
    case Instrument::Impact: return std::make_unique<ImpactVoice>(note, seed);
    case Instrument::Riser: return std::make_unique<RiserVoice>(note, seed);
    case Instrument::Glitch: return std::make_unique<GlitchVoice>(note, seed);
    case Instrument::Count: break;
  }
  return nullptr;
}

// Upper bounds on how long a voice sounds after its held length. The renderer skips notes that
// end, tail included, before a span begins, so too small a value would cut a ringing note at a
// join, while too large a one only costs time. The default of 4 s covers the longest fixed drum,
// the impact at 3.5 s.
double TailSeconds(Instrument instrument) {
  switch (instrument) {
    case Instrument::Pad: return 6.0;
    case Instrument::Drone: return 12.0;
    case Instrument::Bell: return 7.0;
    default: return 4.0;
  }
}

}  // namespace musicgen
