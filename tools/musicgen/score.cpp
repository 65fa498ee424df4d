// The piece, section by section along the show: the dark opening under the poem, the pulse of the
// cave, fuller drums through the cemetery and the gallery, the tower's breakdown, the theme with
// the title logo, chimes over the water, the glyph rain's glitches, the drive through the city and
// the calm outro ending on a held chord. Accents fall where the show's flashes peak.
#include <cmath>

#include "tools/musicgen/patterns.h"
#include "tools/musicgen/score.h"

namespace musicgen {
namespace {

// Writes the whole soundtrack as notes at fixed show times, one function for each section.
// ComposeShowScore runs the sections in show order through one Composer, and each asks it for
// chords, bass lines, drum patterns and melodies over a span, or adds single notes by hand. The
// progressions and the theme are shared: several sections reuse the same chords or cut bars out of
// the same melody, so an edit to them is heard in more than one place. Times are absolute seconds,
// so moving a section means changing its spans, its hand-placed notes and SectionBounds together.
const Chord Dm{2, true}, Gm{7, true}, Bb{10, false}, F{5, false}, C{0, false}, A{9, false};

// At two bars a chord, four chords take 16 s, and many entries sit on that grid: City starts at
// 297 and brings in the theme at 313, one full round later.
const Progression kNight = {Dm, Bb, F, C};   // i VI III VII
const Progression kGrave = {Dm, Gm, Bb, A};  // i iv VI V
const Progression kTower = {Dm, C, Bb, C};   // i VII VI VII
// Eight chords at one bar each take 16 s, exactly the 32 beats of kThemeMelody, so chords and tune
// come round together.
const Progression kTheme = {Dm, Bb, F, C, Dm, Bb, Gm, A};

// The main theme: eight bars over kTheme, one chord a bar.
const std::vector<MelodyNote> kThemeMelody = {
    {0, 1, 69},    {1, 1, 74},      {2, 1.5, 77}, {3.5, 0.5, 76},  // Dm
    {4, 2, 74},    {6, 1, 72},      {7, 1, 74},                    // Bb
    {8, 1.5, 69},  {9.5, 0.5, 72},  {10, 1, 77},  {11, 1, 79},     // F
    {12, 3, 76},   {15, 1, 72},                                    // C
    {16, 1, 69},   {17, 1, 74},     {18, 1, 77},  {19, 1, 81},     // Dm
    {20, 1.5, 79}, {21.5, 0.5, 77}, {22, 2, 74},                   // Bb
    {24, 1, 70},   {25, 1, 74},     {26, 1, 79},  {27, 1, 77},     // Gm
    {28, 2, 76},   {30, 1, 73},     {31, 1, 69},                   // A
};

// Keeps the notes that start in [fromBeat, toBeat) and shifts them so that fromBeat becomes beat
// 0. Only the start is tested: a note already sounding at fromBeat is dropped, and one that starts
// inside keeps its full length even if it runs past toBeat. Bars(kThemeMelody, 16, 32) turns the
// note at beat 21.5 into one at 5.5.
std::vector<MelodyNote> Bars(const std::vector<MelodyNote>& melody, double fromBeat, double toBeat) {
  std::vector<MelodyNote> out;
  for (const MelodyNote& n : melody)
    if (n.beat >= fromBeat && n.beat < toBeat) out.push_back({n.beat - fromBeat, n.beats, n.pitch});
  return out;
}

// Read as the sixteen sixteenths of a bar, characters 0, 4, 8 and 12 are the four beats; the hits
// at 4 and 12 in kBackbeat are then beats two and four.
const char kFourFloor[] = "x...x...x...x...";
const char kBackbeat[] = "....x.......x...";
const char kFill[] = "....x.....x.xxxx";
const char kOffHats[] = "..x...x...x...x.";
const char kSixteenHats[] = "oxoxoxoxoxoxoxOx";

void Opening(Composer& c) {  // 0 .. 34: the poem
  Span s{0, 34};
  c.Pads(s, kNight, 2, 0.7f, {0.12f, 0.42f});
  // Held half a second past the section's end, so the drone is still sounding under the crash at
  // 34.
  c.Add(Instrument::Drone, {0.0, 34.5, 38, 0.9f, 0.0f, 0.45f});
  // The step of 4 s is the two bars each chord lasts. The six rounds run from 8 to 28, and the
  // offsets of 1.0 and 2.5 s keep both bells inside their own chord.
  for (double t = 8; t < 32; t += 4) {  // a bell answers each chord, from the second line on
    Chord ch = Composer::ChordAt(kNight, 2, s, t);
    // Seven semitones above the root is the fifth: over Dm, with root 2, this gives 72 + 2 + 7 =
    // 81. The second bell answers on the other side with the chord's third.
    c.Add(Instrument::Bell, {t + 1.0, 1.5, static_cast<float>(72 + ch.root + 7), 0.45f, 0.4f, 0.5f});
    c.Add(Instrument::Bell, {t + 2.5, 1.5, static_cast<float>(72 + ch.root + ch.Third()), 0.32f, -0.4f, 0.4f});
  }
  // A riser lasts exactly its note length, so 30.0 + 4.0 puts its end on the crash at 34. The 60
  // only fills the pitch field, which the riser and crash voices don't read.
  c.Add(Instrument::Riser, {30.0, 4.0, 60, 0.55f, 0.0f, 0.5f});
  c.Add(Instrument::Crash, {34.0, 2.0, 60, 0.6f, -0.2f, 0.5f});
}

void Cave(Composer& c) {  // 34 .. 57.5: the pulse begins
  Span s{34, 57.5};
  c.Pads(s, kNight, 2, 0.55f, {0.3f, 0.4f});
  c.Bass(s, kNight, 2, "0.0.0.0.0.0.0.0.", 1.6f, 0.85f, {0.2f, 0.65f});
  c.Drums(Instrument::Kick, {34, 42}, "x.......x.......", 0.8f);
  // The drums stop at 57.0, which leaves a short gap before the accent at 57.2.
  c.Drums(Instrument::Kick, {42, 57.0}, kFourFloor, 0.85f);
  c.Drums(Instrument::Hat, {42, 57.0}, kOffHats, 0.5f);
  for (double t = 36; t < 56; t += 4) c.Add(Instrument::Bell, {t + 3.25, 1.0, 86, 0.25f, 0.6f, 0.7f});  // crystals
  c.Accent(57.2, 1.0, 1.2);
}

void Cemetery(Composer& c) {  // 57.5 .. 107: full drums, then the fog closes
  Span s{57.5, 107};
  Span drums{57.5, 105};
  c.Pads(s, kGrave, 2, 0.5f, {0.35f, 0.5f});
  c.Bass({57.5, 105}, kGrave, 2, "0.0.1.0.0.0.1.5.", 1.5f, 0.85f, {0.45f, 0.7f});
  c.Drums(Instrument::Kick, drums, kFourFloor, 0.9f);
  // The snare is added bar by bar so that every eighth bar can be a fill. Counting from 57.5, bar
  // 7 spans 71.5 to 73.5 and bar 15 spans 87.5 to 89.5, so the fills lead into the arpeggio and
  // the lament. The 1e-6 keeps a rounding error in the running sum from adding one more bar at the
  // end.
  for (double bar = drums.from; bar < drums.to - 1e-6; bar += kBar) {
    bool fill = static_cast<int>((bar - drums.from) / kBar) % 8 == 7;
    c.Drums(Instrument::Snare, {bar, bar + kBar}, fill ? kFill : kBackbeat, 0.8f);
  }
  c.Drums(Instrument::Hat, drums, "..x...x...x...xO", 0.55f);
  c.Arpeggio(Instrument::Pluck, {73.5, 105}, kGrave, 2, 0.25, "0120312031203102", 60, 0.55f, {0.2f, 0.75f});
  // A mourning line over the graves, two bars a chord.
  const std::vector<MelodyNote> lament = {{0, 2, 74},  {2, 1, 77},  {3, 1, 76},  {4, 2, 74},  {6, 2, 69},   // Dm
                                          {8, 2, 70},  {10, 1, 74}, {11, 1, 79}, {12, 2, 77}, {14, 2, 74},  // Gm
                                          {16, 3, 77}, {19, 1, 74}, {20, 2, 70}, {22, 2, 72},               // Bb
                                          {24, 2, 73}, {26, 2, 76}, {28, 3, 81}, {31, 1, 79}};              // A
  // 89.5 is 32 s after the section starts, two full rounds of kGrave, so the line's first bar
  // meets Dm. Its 32 beats end at 105.5.
  c.Melody(Instrument::Lead, 89.5, lament, 0, 0.5f, 0.4f);
  c.Add(Instrument::Riser, {104.0, 3.0, 60, 0.5f, 0.0f, 0.5f});
  c.Add(Instrument::Crash, {107.0, 2.0, 60, 0.55f, 0.2f, 0.5f});
}

void Gallery(Composer& c) {  // 107 .. 156: pictures, each change a flash
  Span s{107, 156};
  c.Pads(s, kNight, 2, 0.5f, {0.4f, 0.55f});
  c.Drums(Instrument::Kick, {107, 111}, "x.......x.......", 0.7f);
  c.Accent(112.1, 0.9, 2.0);
  Span drums{113, 155};
  c.Bass(drums, kNight, 2, "0.01.0.00.01.0.1", 1.4f, 0.85f, {0.5f, 0.75f});
  c.Drums(Instrument::Kick, drums, kFourFloor, 0.95f);
  c.Drums(Instrument::Snare, drums, kBackbeat, 0.85f);
  c.Drums(Instrument::Hat, drums, kSixteenHats, 0.5f);
  c.Melody(Instrument::Lead, 123, Bars(kThemeMelody, 0, 16), -12, 0.5f, 0.35f);
  c.Melody(Instrument::Lead, 139, Bars(kThemeMelody, 16, 32), -12, 0.55f, 0.4f);
  const double changes[] = {123.0, 126.0, 128.5, 131.6, 134.2, 137.1, 140.0, 142.7, 145.5, 148.2};
  // Comparing doubles with == works here because t is a copy of the very literal it is compared
  // with. If the 145.5 in the table changes, this one must change too, or the softer accent is
  // lost.
  for (double t : changes) c.Accent(t, t == 145.5 ? 0.3f : 0.5f);
  c.Accent(150.8, 0.8, 1.5);  // the castle in black and white
}

void Tower(Composer& c) {  // 156 .. 210: the breakdown
  Span s{156, 210};
  c.Pads(s, kTower, 2, 0.6f, {0.18f, 0.4f});
  c.Add(Instrument::Drone, {156.0, 50.0, 38, 0.7f, 0.0f, 0.35f});
  c.Bass({156, 202}, kTower, 2, "0...............", 12.0f, 0.7f, {0.15f, 0.3f});
  // The heartbeat and the low bass both end at 202, where the steady kick and the riser take over.
  c.Drums(Instrument::Kick, {160, 202}, "x..x............", 0.5f);  // a heartbeat
  // The ghost: a slow line high up, lost in its echoes.
  const std::vector<MelodyNote> ghost = {{0, 4, 81},  {4, 2, 79},  {6, 2, 77},  {8, 6, 76}, {16, 3, 74},
                                         {19, 1, 76}, {20, 4, 77}, {24, 4, 72}, {28, 4, 74}};
  c.Melody(Instrument::Lead, 164, ghost, 0, 0.45f, 0.25f);
  c.Melody(Instrument::Lead, 196, ghost, -12, 0.4f, 0.3f, 0.5);
  c.Accent(184.61, 0.9, 1.0);
  c.Accent(190.11, 0.9);
  c.Drums(Instrument::Hat, {198, 210}, kSixteenHats, 0.4f);
  c.Drums(Instrument::Kick, {202, 210}, kFourFloor, 0.8f);
  // The snare roll thickens in three stages, with denser patterns over shorter spans and velocity
  // climbing from 0.5 to 0.8, up to the theme's entry at 210.
  c.Drums(Instrument::Snare, {206, 208}, "x.x.x.x.x.x.x.x.", 0.5f);
  c.Drums(Instrument::Snare, {208, 209}, "xxxxxxxxxxxxxxxx", 0.65f);
  c.Drums(Instrument::Snare, {209, 210}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0.8f);
  c.Add(Instrument::Riser, {202.0, 8.0, 60, 0.8f, 0.0f, 0.5f});
}

void Theme(Composer& c) {  // 210 .. 240.4: the title logo, the loudest part
  Span s{210, 240.4};
  c.Pads(s, kTheme, 1, 0.6f, {0.55f, 0.7f});
  c.Bass(s, kTheme, 1, "0.01.0.10.01.0.1", 1.3f, 0.95f, {0.7f, 0.85f});
  c.Drums(Instrument::Kick, s, kFourFloor, 1.0f);
  c.Drums(Instrument::Snare, s, kBackbeat, 0.95f);
  c.Drums(Instrument::Hat, {210, 218}, kOffHats, 0.6f);
  c.Drums(Instrument::Hat, {218, 240.4}, kSixteenHats, 0.65f);
  c.Melody(Instrument::Lead, 210, kThemeMelody, 0, 0.85f, 0.7f);
  // The repeat leaves out the last bar: 28 beats take 14 s and end at 240.0, just inside the
  // section, while all 32 would run on to 242 under the water's chords.
  c.Melody(Instrument::Lead, 226, Bars(kThemeMelody, 0, 28), 0, 0.9f, 0.85f);
  c.Melody(Instrument::Lead, 226, Bars(kThemeMelody, 0, 28), -5, 0.45f, 0.6f);  // a fourth below
  c.Arpeggio(Instrument::Pluck, {218, 240.4}, kTheme, 1, 0.25, "0124210241202142", 60, 0.5f, {0.5f, 0.9f});
  c.Add(Instrument::Crash, {210.0, 2.0, 60, 0.9f, 0.2f, 0.5f});
  c.Accent(219.21, 1.0, 1.0);
  c.Accent(226.01, 0.9);
  c.Accent(233.4, 0.9, 0.4);
  c.Accent(240.4, 1.0, 1.0);
}

void Water(Composer& c) {  // 240.4 .. 287: airy chimes, the greetings
  Span s{240.4, 287};
  c.Pads(s, kGrave, 2, 0.45f, {0.55f, 0.4f});
  c.Bass({240.4, 285}, kGrave, 2, "0...............", 7.0f, 0.65f, {0.15f, 0.15f});
  c.Arpeggio(Instrument::Bell, {242.4, 284.4}, kGrave, 2, 0.5, "3456453423456745", 60, 0.42f, {0.45f, 0.65f});
  c.Drums(Instrument::Hat, {248.4, 282.4}, "..o...o...o...o.", 0.45f);
  c.Drums(Instrument::Kick, {256.4, 280.4}, "x.........x.....", 0.5f);
  const double flashes[] = {247.01, 250.01, 254.51, 261.01, 268.21, 270.01, 272.01, 275.01};
  // Each flash gets a crash and three chimes tuned to the chord sounding at that moment.
  for (double t : flashes) {
    Chord ch = Composer::ChordAt(kGrave, 2, s, t);
    c.Add(Instrument::Crash, {t, 2.0, 60, 0.45f, 0.3f, 0.5f});
    // The pitch offsets for i = 0, 1, 2 are 0, the third, and 2 * 3.5 = 7, which is the fifth. The
    // chimes start 0.03 s apart and move from left to right, with pans of -0.5, 0 and 0.5.
    for (int i = 0; i < 3; ++i)  // a struck chord of chimes
      c.Add(Instrument::Bell, {t + 0.03 * i, 2.0, static_cast<float>(84 + ch.root + (i == 1 ? ch.Third() : i * 3.5f)),
                               0.5f, -0.5f + 0.5f * i, 0.8f});
  }
  c.Add(Instrument::Impact, {247.01, 2.0, 40, 0.45f, 0.0f, 0.5f});
}

void GlyphRain(Composer& c) {  // 287 .. 297: the machine stutters
  // A reference to the composer's own generator, so each draw moves it on for whoever draws next.
  // A step takes seven draws when a glitch sounds and four when not; adding, removing or
  // reordering one changes everything random after it.
  Noise& dice = c.Humanize();
  const float scale[] = {62, 65, 67, 69, 70, 72, 74, 77};
  for (double t = 287.0; t < 297.0 - 1e-6; t += kBeat / 4) {
    float r = 0.5f + 0.5f * dice.Next();
    if (r > 0.35f) {
      // The factor 7.99 instead of 8 keeps the index within the eight entries even when the draw
      // is exactly 1. A scaled draw of 0.5 gives 3.995, hence index 3 and pitch 69. The pan and
      // brightness draws that follow sit in a braced list, where C++ guarantees left to right
      // order.
      float pitch = scale[static_cast<int>((0.5f + 0.5f * dice.Next()) * 7.99f)];
      c.Add(Instrument::Glitch,
            {t, kBeat / 4 * (r > 0.8f ? 2 : 1), pitch, 0.7f, dice.Next() * 0.8f, 0.5f + 0.5f * dice.Next()});
    }
    // Position within the bar in sixteenths; t = 288.5 gives 12. Rounding rather than truncating
    // keeps a quotient slightly below a whole number from landing on the step before.
    int step = static_cast<int>(std::lround((t - 287.0) / (kBeat / 4))) % 16;
    bool stutter = (0.5f + 0.5f * dice.Next()) > 0.7f;
    // Kicks keep the four beats whatever the dice say, and a stutter adds softer ones between
    // them. A stutter that falls on a beat softens that kick as well.
    if (step % 4 == 0 || stutter) c.Add(Instrument::Kick, {t, 0.05, 60, stutter ? 0.6f : 0.9f, 0.0f, 0.5f});
    if (step == 4 || step == 12) c.Add(Instrument::Snare, {t, 0.05, 60, 0.85f, 0.0f, 0.5f});
    // Four snare hits kBeat / 16 apart, about 31 ms, fill this one sixteenth. Only odd steps roll,
    // so a roll never covers the backbeat at 4 and 12.
    if (stutter && step % 2 == 1)
      for (int k = 0; k < 4; ++k) c.Add(Instrument::Snare, {t + k * kBeat / 16, 0.03, 60, 0.5f, 0.2f, 0.5f});
    c.Add(Instrument::Hat, {t, 0.05, 60, 0.3f + 0.2f * dice.Next(), 0.4f * dice.Next(), 0.5f});
  }
  c.Arpeggio(Instrument::Pluck, {287, 297}, kNight, 1, 0.25, "0.2.1..30.2..1.3", 60, 0.45f, {0.8f, 0.3f});
  c.Bass({287, 297}, kNight, 1, "0..0..0.0..0.00.", 1.0f, 0.8f, {0.6f, 0.6f});
  c.Add(Instrument::Riser, {295.0, 2.0, 60, 0.7f, 0.0f, 0.5f});
}

void City(Composer& c) {  // 297 .. 395: the long drive
  Span s{297, 395};
  // The drums rest between the two spans, from 345 to 353, while the pads and hats play on and the
  // bass drops to long notes. The riser at 349 ends on the crash that opens the second span.
  Span first{297, 345}, second{353, 393};
  c.Pads(s, kNight, 2, 0.5f, {0.4f, 0.6f});
  c.Bass(first, kNight, 2, "0010001000100101", 0.9f, 0.85f, {0.35f, 0.8f});
  c.Bass({345, 353}, kNight, 2, "0.......0.......", 6.0f, 0.7f, {0.25f, 0.35f});
  c.Bass(second, kNight, 2, "0010001000100101", 0.9f, 0.9f, {0.6f, 0.9f});
  for (const Span& d : {first, second}) {
    c.Drums(Instrument::Kick, d, kFourFloor, 1.0f);
    // Bars are counted afresh in each span, so both place their first fill in their own eighth
    // bar, at 311 and at 367.
    for (double bar = d.from; bar < d.to - 1e-6; bar += kBar) {
      bool fill = static_cast<int>((bar - d.from) / kBar) % 8 == 7;
      c.Drums(Instrument::Snare, {bar, bar + kBar}, fill ? kFill : kBackbeat, 0.85f);
    }
  }
  c.Drums(Instrument::Hat, {297, 393}, kSixteenHats, 0.55f);
  c.Add(Instrument::Crash, {297.0, 2.0, 60, 0.8f, 0.2f, 0.5f});
  c.Arpeggio(Instrument::Pluck, {313, 345}, kNight, 2, 0.25, "0120312031203102", 60, 0.5f, {0.3f, 0.8f});
  c.Arpeggio(Instrument::Pluck, {353, 393}, kNight, 2, 0.25, "0241202412024214", 60, 0.5f, {0.5f, 0.9f});
  // The theme over the city's chords: its first half fits kNight note for note.
  c.Melody(Instrument::Lead, 313, Bars(kThemeMelody, 0, 16), 0, 0.75f, 0.6f);
  c.Melody(Instrument::Lead, 329, Bars(kThemeMelody, 0, 16), 12, 0.55f, 0.5f);
  c.Accent(322.31, 1.0, 1.0);
  c.Add(Instrument::Riser, {349.0, 4.0, 60, 0.8f, 0.0f, 0.5f});
  c.Add(Instrument::Crash, {353.0, 2.0, 60, 0.85f, -0.2f, 0.5f});
  c.Melody(Instrument::Lead, 361, Bars(kThemeMelody, 0, 16), 0, 0.8f, 0.75f);
  // The octave-up line at 377 is doubled at its written pitch by the next call.
  c.Melody(Instrument::Lead, 377, Bars(kThemeMelody, 0, 16), 12, 0.7f, 0.8f);
  c.Melody(Instrument::Lead, 377, Bars(kThemeMelody, 0, 16), 0, 0.45f, 0.6f);
}

void Outro(Composer& c) {  // 395 .. 437: the credits, ending on a held chord
  Span s{395, 425};
  c.Pads(s, kGrave, 2, 0.6f, {0.4f, 0.25f});
  c.Bass({395, 425}, kGrave, 2, "0...............", 14.0f, 0.55f, {0.15f, 0.1f});
  c.Add(Instrument::Crash, {395.0, 2.0, 60, 0.5f, 0.2f, 0.5f});
  c.Melody(Instrument::Bell, 401, Bars(kThemeMelody, 0, 16), 0, 0.4f, 0.45f, 1.5);
  // The drone and the last chord are both held to exactly 437, the end of the piece. Their
  // releases are therefore never heard, and the master fade in the renderer brings them to
  // silence.
  c.Add(Instrument::Drone, {413.0, 24.0, 38, 0.6f, 0.0f, 0.3f});
  const float lastChord[] = {50, 57, 62, 64, 65, 69};  // D minor with the ninth
  // The six notes spread evenly across the stereo field, with pans from -0.6 to 0.6 in steps of
  // 0.24.
  for (int i = 0; i < 6; ++i) c.Add(Instrument::Pad, {425.0, 12.0, lastChord[i], 0.55f, -0.6f + 0.24f * i, 0.3f});
  c.Add(Instrument::Bell, {425.0, 4.0, 74, 0.35f, 0.3f, 0.4f});
}

}  // namespace

// These values repeat by hand the times written in the section functions; nothing ties them
// together. Ten sections need eleven bounds, and the last must equal kPieceLength.
const std::vector<double>& SectionBounds() {
  static const std::vector<double> bounds = {0, 34, 57.5, 107, 156, 210, 240.4, 287, 297, 395, 437};
  return bounds;
}

// The renderer walks each instrument's notes in order and stops at the first one that starts too
// late, so the lists must leave here sorted by start. The sections don't add them that way: City's
// two melodies at 377 go in one after the other. Finish therefore has to come after the last
// section.
Score ComposeShowScore() {
  Score score;
  Composer c(score);
  Opening(c);
  Cave(c);
  Cemetery(c);
  Gallery(c);
  Tower(c);
  Theme(c);
  Water(c);
  GlyphRain(c);
  City(c);
  Outro(c);
  c.Finish();
  return score;
}

}  // namespace musicgen
