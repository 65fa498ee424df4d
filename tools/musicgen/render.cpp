// The mixer: voices into instrument buses, buses through gains and effect sends into the master,
// the master through the fades and a soft limiter. Work is done in blocks of kBlock samples.
#include "tools/musicgen/render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "tools/musicgen/dsp.h"
#include "tools/musicgen/effects.h"
#include "tools/musicgen/voices.h"

namespace musicgen {
namespace {

constexpr int kBlock = 256;             // samples
constexpr double kPreroll = 6.0;        // seconds a span starts before its first sample
constexpr double kFadeIn = 3.0;         // seconds at the start of the piece
constexpr double kFadeOutFrom = 429.0;  // seconds: the last chord dies from here to the end

struct Channel {
  float gain;
  float reverb;  // send, 0..1
  float delay;   // send, 0..1
  float duck;    // 0..1: how far each kick pushes the channel down
};

Channel ChannelOf(Instrument instrument) {
  switch (instrument) {
    case Instrument::Pad: return {1.3f, 0.55f, 0.0f, 0.5f};
    case Instrument::Drone: return {0.55f, 0.3f, 0.0f, 0.3f};
    case Instrument::Bass: return {0.6f, 0.05f, 0.0f, 0.45f};
    case Instrument::Lead: return {1.15f, 0.35f, 0.3f, 0.15f};
    case Instrument::Bell: return {1.1f, 0.6f, 0.35f, 0.2f};
    case Instrument::Pluck: return {0.85f, 0.3f, 0.4f, 0.35f};
    case Instrument::Kick: return {0.8f, 0.03f, 0.0f, 0.0f};
    case Instrument::Snare: return {0.95f, 0.3f, 0.0f, 0.0f};
    case Instrument::Hat: return {0.8f, 0.1f, 0.1f, 0.1f};
    case Instrument::Crash: return {0.6f, 0.4f, 0.0f, 0.0f};
    case Instrument::Impact: return {0.9f, 0.6f, 0.0f, 0.0f};
    case Instrument::Riser: return {0.5f, 0.5f, 0.2f, 0.0f};
    case Instrument::Glitch: return {0.7f, 0.2f, 0.5f, 0.2f};
    case Instrument::Count: break;
  }
  return {0.0f, 0.0f, 0.0f, 0.0f};
}

int64_t ToSample(double seconds) { return static_cast<int64_t>(std::llround(seconds * kSampleRate)); }

float MasterGain(double seconds) {
  float g = 1.0f;
  if (seconds < kFadeIn) g = static_cast<float>(seconds / kFadeIn);
  if (seconds > kFadeOutFrom)
    g = static_cast<float>(std::max(0.0, (kPieceLength - seconds) / (kPieceLength - kFadeOutFrom)));
  return 1.25f * g * g;  // the mix sits about 2 dB under the soft limit's knee
}

// The kick pushes the pads, bass and arpeggios down for a moment and lets them swell back: the
// pumping of dance music. Depth(i) is 1 just after a kick, falling to 0 over about 0.3 s.
class KickDucker {
 public:
  KickDucker(const std::vector<Note>& kicks, int64_t start) : kicks_(kicks) {
    for (int i = 0; i < kShape; ++i) shape_[i] = std::exp(-static_cast<float>(i) / (0.07f * kSampleRate));
    Advance(start);
  }
  // Fills depth[0..n) for the block starting at sample `block`.
  void Fill(float* depth, int64_t block, int n) {
    for (int i = 0; i < n; ++i) {
      Advance(block + i + 1);
      int64_t since = block + i - last_;
      depth[i] = since >= 0 && since < kShape ? shape_[since] : 0.0f;
    }
  }

 private:
  static constexpr int kShape = kSampleRate * 3 / 10;
  // Moves past every kick starting before `sample`.
  void Advance(int64_t sample) {
    while (next_ < kicks_.size() && ToSample(kicks_[next_].start) < sample) last_ = ToSample(kicks_[next_++].start);
  }
  const std::vector<Note>& kicks_;
  size_t next_ = 0;
  int64_t last_ = -kShape;
  float shape_[kShape];
};

// The notes of one instrument as they start and die within a span.
struct InstrumentState {
  Instrument instrument;
  Channel channel;
  const std::vector<Note>* notes;
  size_t next = 0;  // first note not yet started
  std::vector<std::unique_ptr<Voice>> voices;
  PadFilter padFilter;  // used by the pads only
  float left[kBlock], right[kBlock];
};

}  // namespace

std::vector<float> RenderSpan(const Score& score, int64_t first, int64_t end) {
#if defined(__SSE__)
  // Decaying filters and echoes reach denormal floats, which the processor handles hundreds of
  // times slower; flush them to zero (far below anything a 16-bit sample can hold).
  _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
  int64_t start = std::max<int64_t>(0, first - ToSample(kPreroll));
  std::vector<std::unique_ptr<InstrumentState>> instruments;
  std::vector<float> scratch(kBlock * 2);
  for (int i = 0; i < kInstrumentCount; ++i) {
    auto state = std::make_unique<InstrumentState>();
    state->instrument = static_cast<Instrument>(i);
    state->channel = ChannelOf(state->instrument);
    state->notes = &score.notes[i];
    // Voices still sounding at the span's start are played from their own start, unheard.
    double tail = TailSeconds(state->instrument);
    for (; state->next < state->notes->size(); ++state->next) {
      const Note& note = (*state->notes)[state->next];
      int64_t noteStart = ToSample(note.start);
      if (noteStart >= start) break;
      if (ToSample(note.start + note.length + tail) <= start) continue;
      auto voice = MakeVoice(state->instrument, note, static_cast<uint32_t>(state->next));
      for (int64_t done = noteStart; done < start;) {
        int n = static_cast<int>(std::min<int64_t>(kBlock, start - done));
        voice->Render(scratch.data(), scratch.data() + kBlock, n);
        done += n;
      }
      state->voices.push_back(std::move(voice));
      state->padFilter.SetBrightness(note.brightness);
    }
    instruments.push_back(std::move(state));
  }

  StereoDelay delay(3 * kBeat / 2, 0.42f);
  Reverb reverb;
  auto ducker = std::make_unique<KickDucker>(score[Instrument::Kick], start);
  float duckDepth[kBlock];
  std::vector<float> out(static_cast<size_t>(end - first) * 2);
  for (int64_t block = start; block < end; block += kBlock) {
    int n = static_cast<int>(std::min<int64_t>(kBlock, end - block));
    float dry[2][kBlock] = {}, reverbSend[2][kBlock] = {}, delaySend[2][kBlock] = {};
    ducker->Fill(duckDepth, block, n);
    for (auto& state : instruments) {
      std::fill_n(state->left, n, 0.0f);
      std::fill_n(state->right, n, 0.0f);
      for (size_t v = 0; v < state->voices.size();) {
        if (state->voices[v]->Render(state->left, state->right, n))
          ++v;
        else
          state->voices.erase(state->voices.begin() + static_cast<long>(v));
      }
      // Notes starting in this block begin at their own sample within it.
      bool startedHere = false;
      for (; state->next < state->notes->size(); ++state->next) {
        const Note& note = (*state->notes)[state->next];
        int64_t offset = ToSample(note.start) - block;
        if (offset >= n) break;
        auto voice = MakeVoice(state->instrument, note, static_cast<uint32_t>(state->next));
        state->padFilter.SetBrightness(note.brightness);
        startedHere = true;
        if (voice->Render(state->left + offset, state->right + offset, n - static_cast<int>(offset)))
          state->voices.push_back(std::move(voice));
      }
      if (state->voices.empty() && !startedHere) continue;
      if (state->instrument == Instrument::Pad) state->padFilter.Process(state->left, state->right, n, block);
      const Channel& c = state->channel;
      for (int i = 0; i < n; ++i) {
        float g = c.gain * (1.0f - c.duck * duckDepth[i]);
        float l = state->left[i] * g, r = state->right[i] * g;
        dry[0][i] += l, dry[1][i] += r;
        reverbSend[0][i] += l * c.reverb, reverbSend[1][i] += r * c.reverb;
        delaySend[0][i] += l * c.delay, delaySend[1][i] += r * c.delay;
      }
    }
    for (int i = 0; i < n; ++i) {
      float echoL = 0.0f, echoR = 0.0f;
      delay.Process(delaySend[0][i], delaySend[1][i], echoL, echoR);
      float l = dry[0][i] + echoL, r = dry[1][i] + echoR;
      reverb.Process(reverbSend[0][i] + 0.3f * echoL, reverbSend[1][i] + 0.3f * echoR, l, r);
      int64_t s = block + i;
      if (s < first) continue;
      float g = MasterGain(static_cast<double>(s) / kSampleRate);
      out[static_cast<size_t>(s - first) * 2] = SoftClip(l * g);
      out[static_cast<size_t>(s - first) * 2 + 1] = SoftClip(r * g);
    }
  }
  return out;
}

std::vector<float> RenderPiece(const Score& score, unsigned threads) {
  // Cuts at section changes, where a difference in the reverb's tail would hide best anyway.
  const double cuts[] = {0.0, 57.5, 107.0, 156.0, 210.0, 240.4, 297.0, 346.0, kPieceLength};
  constexpr size_t kSpans = std::size(cuts) - 1;
  int64_t total = ToSample(kPieceLength);
  std::vector<float> piece(static_cast<size_t>(total) * 2);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < kSpans;) {
      int64_t first = ToSample(cuts[i]), end = std::min(total, ToSample(cuts[i + 1]));
      std::vector<float> span = RenderSpan(score, first, end);
      std::copy(span.begin(), span.end(), piece.begin() + first * 2);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < std::clamp(threads, 1u, static_cast<unsigned>(kSpans)); ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return piece;
}

}  // namespace musicgen
