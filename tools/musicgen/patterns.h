// The composer's tools: chords of D minor, bar-by-bar pattern writers for pads, bass lines,
// arpeggios and drums, melodies given in beats, and the accents laid on the show's flashes.
// Each writer adds notes to a Score for a span of show time (seconds) whose bars count from its
// start; Finish() sorts every instrument's notes by start.
#pragma once
#include <string_view>
#include <vector>

#include "tools/musicgen/dsp.h"
#include "tools/musicgen/score.h"

namespace musicgen {

struct Chord {
  int root;  // pitch class, 0 = C .. 11 = B
  bool minor;
  int Third() const { return minor ? 3 : 4; }
};
using Progression = std::vector<Chord>;

struct Span {
  double from, to;  // seconds of show time
};

// A value that runs linearly from `from` at the span's start to `to` at its end.
struct Ramp {
  float from, to;
  float At(const Span& span, double t) const {
    double x = (t - span.from) / (span.to - span.from);
    return from + (to - from) * static_cast<float>(x < 0 ? 0 : (x > 1 ? 1 : x));
  }
};

// One melody note: where it starts and how long it lasts in beats from the phrase's start.
struct MelodyNote {
  double beat, beats;
  float pitch;  // MIDI
};

class Composer {
 public:
  explicit Composer(Score& score) : score_(score), humanize_(2026) {}

  // The chord sounding at time t when each chord of the progression lasts `barsPerChord` bars.
  static Chord ChordAt(const Progression& chords, double barsPerChord, const Span& span, double t);

  // Held chords: root, third, fifth and octave around D3 for each chord slot.
  void Pads(const Span& span, const Progression& chords, double barsPerChord, float velocity, Ramp brightness);
  // A bass line: `steps` gives, per sixteenth of a bar, the octave offset from the root in the
  // second octave ('0', '1'), the fifth ('5'), or a rest ('.'); each note lasts `gate` sixteenths.
  void Bass(const Span& span, const Progression& chords, double barsPerChord, std::string_view steps, float gate,
            float velocity, Ramp brightness);
  // Arpeggio of chord tones, one note per `stepBeats`; `order` indexes root, third, fifth,
  // octave, tenth... (digits; '.' rests), from `octave` (MIDI number of that octave's C).
  void Arpeggio(Instrument instrument, const Span& span, const Progression& chords, double barsPerChord,
                double stepBeats, std::string_view order, int octave, float velocity, Ramp brightness);
  // Drums from a bar of sixteenths: 'x' full, 'o' soft, 'O' (hats) open, '.' nothing.
  void Drums(Instrument instrument, const Span& span, std::string_view bar, float velocity);
  // A phrase starting at `start` seconds; `transpose` in semitones; beats scaled by `stretch`.
  void Melody(Instrument instrument, double start, const std::vector<MelodyNote>& notes, float transpose,
              float velocity, float brightness, double stretch = 1.0);
  void Add(Instrument instrument, const Note& note) { score_[instrument].push_back(note); }
  // A flash: an impact (weight 0..1), a crash, and for heavy ones a riser of `riseSeconds` into it.
  void Accent(double t, float weight, double riseSeconds = 0.0);

  void Finish();
  Noise& Humanize() { return humanize_; }

 private:
  float Vary(float velocity) { return velocity * (0.92f + 0.08f * humanize_.Next()); }
  Score& score_;
  Noise humanize_;
};

}  // namespace musicgen
