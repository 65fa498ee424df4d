// The pattern writers. Bars start at the span's start, so a pattern always begins on its
// section's first beat, whatever the section's place in the show.
#include "tools/musicgen/patterns.h"

#include <algorithm>
#include <cmath>

namespace musicgen {
namespace {

// Expands chord progressions and step strings into timed notes, which each writer appends to its
// instrument's list in the score. The pitched writers look up the chord by the time since the
// span's start. Pads, bass, arpeggios, drums and melodies draw velocity variation from one shared
// noise sequence, so adding, removing or reordering their notes changes the velocities of those
// written later. Finish() has to come last, because the writers append in call order and not by
// time.
constexpr double kSixteenth = kBeat / 4;

// MIDI number of the chord's root in the octave starting at `octaveC`.
int RootIn(const Chord& chord, int octaveC) { return octaveC + chord.root; }

// Indexes past 2 climb by octaves: for a minor chord on root 2 with octaveC 48, index 4 is the
// third an octave up, 48 + 2 + 3 + 12 = 65. The index must not be negative.
int ChordTone(const Chord& chord, int index, int octaveC) {
  const int steps[3] = {0, chord.Third(), 7};
  return RootIn(chord, octaveC) + steps[index % 3] + 12 * (index / 3);
}

}  // namespace

// The progression repeats: with four chords of two bars each, a time nine bars in falls in slot 4
// and gets chord 0 again. The 1e-6 keeps a time that rounding left just short of a boundary from
// getting the previous chord. The progression must not be empty, and t must not lie before the
// span.
Chord Composer::ChordAt(const Progression& chords, double barsPerChord, const Span& span, double t) {
  auto slot = static_cast<size_t>(std::floor((t - span.from + 1e-6) / (barsPerChord * kBar)));
  return chords[slot % chords.size()];
}

void Composer::Pads(const Span& span, const Progression& chords, double barsPerChord, float velocity, Ramp brightness) {
  const float pans[4] = {-0.55f, -0.15f, 0.2f, 0.55f};
  for (double t = span.from; t < span.to - 1e-6; t += barsPerChord * kBar) {
    Chord chord = ChordAt(chords, barsPerChord, span, t);
    // The last chord is cut at the span's end when the span is not a whole number of slots.
    double length = std::min(barsPerChord * kBar, span.to - t);
    const int tones[4] = {ChordTone(chord, 0, 48), ChordTone(chord, 1, 48), ChordTone(chord, 2, 48),
                          ChordTone(chord, 3, 48)};
    for (int i = 0; i < 4; ++i)
      Add(Instrument::Pad, {t, length, static_cast<float>(tones[i]), Vary(velocity), pans[i], brightness.At(span, t)});
  }
}

void Composer::Bass(const Span& span, const Progression& chords, double barsPerChord, std::string_view steps,
                    float gate, float velocity, Ramp brightness) {
  for (double bar = span.from; bar < span.to - 1e-6; bar += kBar) {
    for (size_t s = 0; s < steps.size(); ++s) {
      double t = bar + static_cast<double>(s) * kSixteenth;
      // Rests are skipped before Vary() is called, so they use up no noise.
      if (steps[s] == '.' || t >= span.to - 1e-6) continue;
      Chord chord = ChordAt(chords, barsPerChord, span, t);
      int pitch = RootIn(chord, 36) + (steps[s] == '1' ? 12 : steps[s] == '5' ? 7 : 0);
      if (pitch > 45) pitch -= 12;  // keep the line between A1 and A2
      float accent = s % 4 == 0 ? 1.0f : 0.8f;
      Add(Instrument::Bass,
          {t, gate * kSixteenth, static_cast<float>(pitch), Vary(velocity * accent), 0.0f, brightness.At(span, t)});
    }
  }
}

void Composer::Arpeggio(Instrument instrument, const Span& span, const Progression& chords, double barsPerChord,
                        double stepBeats, std::string_view order, int octave, float velocity, Ramp brightness) {
  size_t i = 0;
  // The index also advances on rests and does not restart at the bar, so an order whose length
  // does not fit the bar shifts against it.
  for (double t = span.from; t < span.to - 1e-6; t += stepBeats * kBeat, ++i) {
    char step = order[i % order.size()];
    if (step == '.') continue;
    Chord chord = ChordAt(chords, barsPerChord, span, t);
    int tone = ChordTone(chord, step - '0', octave);
    float pan = 0.45f * std::sin(static_cast<float>(i) * 0.7f);
    Add(instrument,
        {t, stepBeats * kBeat * 0.8, static_cast<float>(tone), Vary(velocity), pan, brightness.At(span, t)});
  }
}

void Composer::Drums(Instrument instrument, const Span& span, std::string_view bar, float velocity) {
  // The string's length sets the grid: 32 characters give steps half as long as 16 do.
  double step = kBar / static_cast<double>(bar.size());
  for (double start = span.from; start < span.to - 1e-6; start += kBar) {
    for (size_t s = 0; s < bar.size(); ++s) {
      double t = start + static_cast<double>(s) * step;
      char c = bar[s];
      if (c == '.' || t >= span.to - 1e-6) continue;
      float v = c == 'o' ? 0.55f : 1.0f;
      double length = c == 'O' ? 0.3 : 0.05;
      float pan = instrument == Instrument::Hat ? 0.3f : 0.0f;
      Add(instrument, {t, length, 60.0f, Vary(velocity * v), pan, 0.5f});
    }
  }
}

void Composer::Melody(Instrument instrument, double start, const std::vector<MelodyNote>& notes, float transpose,
                      float velocity, float brightness, double stretch) {
  // Stretch scales both position and length: at 2, a one-beat note on beat 2 starts four beats in
  // and lasts 1.84.
  for (const MelodyNote& n : notes)
    Add(instrument, {start + n.beat * kBeat * stretch, n.beats * kBeat * stretch * 0.92, n.pitch + transpose,
                     Vary(velocity), 0.05f, brightness});
}

void Composer::Accent(double t, float weight, double riseSeconds) {
  // The riser ends exactly where the impact starts. Weight 0.5 gives velocities of 0.7 for the
  // riser, 0.5 for the impact and 0.75 for the crash.
  if (riseSeconds > 0) Add(Instrument::Riser, {t - riseSeconds, riseSeconds, 60.0f, 0.4f + 0.6f * weight, 0.0f, 0.5f});
  Add(Instrument::Impact, {t, 2.0, 40.0f, weight, 0.0f, 0.5f});
  Add(Instrument::Crash, {t, 2.0, 60.0f, 0.5f + 0.5f * weight, -0.2f, 0.5f});
}

void Composer::Finish() {
  // A stable sort keeps notes with equal starts, such as the tones of a pad chord, in the order
  // they were added.
  for (auto& notes : score_.notes)
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
}

}  // namespace musicgen
