// The piece as data: notes for each instrument, laid out by the sections of the show (times in
// seconds of show time, 120 beats a minute, D minor). The renderer turns it into sound.
#pragma once
#include <array>
#include <vector>

namespace musicgen {

constexpr double kBeat = 0.5;           // seconds per beat (120 beats a minute)
constexpr double kBar = 4 * kBeat;      // seconds per bar
constexpr double kPieceLength = 437.0;  // seconds; the show's end

enum class Instrument {
  Pad,    // slow detuned saws through a low-pass: the chords
  Drone,  // low held root under the opening and the breakdown
  Bass,   // pulse and saw with a snappy filter
  Lead,   // the theme: detuned saws with vibrato
  Bell,   // FM chimes
  Pluck,  // short filtered pulses: arpeggios
  Kick,
  Snare,
  Hat,     // length above 0.1 s makes it an open hat
  Crash,   // cymbal wash on the flashes
  Impact,  // boom and noise sweep on the big flashes
  Riser,   // noise swelling into a flash or a section
  Glitch,  // crushed blips for the glyph rain
  Count
};
constexpr int kInstrumentCount = static_cast<int>(Instrument::Count);

struct Note {
  double start = 0;         // seconds of show time
  double length = 0;        // seconds the key is held (the release follows)
  float pitch = 0;          // MIDI note number (60 = middle C); drums use it as a tuning
  float velocity = 1;       // 0..1
  float pan = 0;            // -1 (left) .. 1 (right)
  float brightness = 0.5f;  // 0..1: how far the voice's filter opens
};

struct Score {
  std::array<std::vector<Note>, kInstrumentCount> notes;  // each sorted by start
  std::vector<Note>& operator[](Instrument i) { return notes[static_cast<int>(i)]; }
  const std::vector<Note>& operator[](Instrument i) const { return notes[static_cast<int>(i)]; }
};

// The whole piece. The same call always gives the same score.
Score ComposeShowScore();

// The show's part bounds in seconds, from 0 to the end, in play order.
const std::vector<double>& SectionBounds();

}  // namespace musicgen
