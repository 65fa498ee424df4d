// Loudness by ITU-R BS.1770 (K-weighting, 400 ms blocks every 100 ms, absolute and relative
// gates), true peaks by 4x oversampling with a windowed-sinc interpolator, and the limiter's gain
// curve worked out over the whole piece at once (it may look as far ahead as it likes).
#include "tools/musicgen/mastering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "tools/musicgen/dsp.h"

namespace musicgen {
namespace {

constexpr int kOversample = 4;
constexpr int kTapsPerPhase = 16;
constexpr int kLookAhead = kSampleRate / 1000 * 2;  // samples (2 ms) the gain starts falling before a peak
constexpr double kReleaseSeconds = 0.08;            // time constant of the gain's return to 1

double ToDb(double amplitude) { return amplitude > 1e-9 ? 20.0 * std::log10(amplitude) : -180.0; }

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of the K-weighting at kSampleRate: the head's high shelf and the high pass.
std::array<Biquad, 2> KWeighting() {
  double k = std::tan(M_PI * 1681.974450955533 / kSampleRate), q = 0.7071752369554196;
  double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  k = std::tan(M_PI * 38.13547087602444 / kSampleRate), q = 0.5003270373238773;
  a0 = 1.0 + k / q + k * k;
  Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  return {shelf, highPass};
}

// Interpolator taps of phase p (1..3: the points a quarter, half and three quarters past a sample).
std::array<std::array<float, kTapsPerPhase>, kOversample> InterpolatorTaps() {
  std::array<std::array<float, kTapsPerPhase>, kOversample> taps{};
  constexpr int n = kOversample * kTapsPerPhase;
  for (int p = 0; p < kOversample; ++p)
    for (int k = 0; k < kTapsPerPhase; ++k) {
      double x = (k - kTapsPerPhase / 2 + 1) - static_cast<double>(p) / kOversample;  // in samples
      double sinc = x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
      double w =
          0.42 + 0.5 * std::cos(M_PI * x * kOversample / n * 2) + 0.08 * std::cos(2 * M_PI * x * kOversample / n * 2);
      taps[p][static_cast<size_t>(k)] = static_cast<float>(sinc * w);
    }
  return taps;
}

// The highest absolute value, over both channels, of the signal between sample i - 1 and sample i
// (the oversampled points and sample i itself): frames (stereo samples) long.
std::vector<float> PeakEnvelope(const std::vector<float>& stereo) {
  const auto taps = InterpolatorTaps();
  const size_t frames = stereo.size() / 2;
  constexpr size_t kBefore = kTapsPerPhase / 2, kAfter = kTapsPerPhase / 2 - 1;  // samples the window reaches
  std::vector<float> peak(frames, 0.0f);
  std::vector<float> channel(frames + kBefore + kAfter, 0.0f);  // one channel, zeros past both ends
  for (int c = 0; c < 2; ++c) {
    for (size_t i = 0; i < frames; ++i) channel[kBefore + i] = stereo[2 * i + static_cast<size_t>(c)];
    for (size_t i = 0; i < frames; ++i) {
      // Samples i - kBefore .. i + kAfter (window[-k] is sample i + kAfter - k).
      const float* window = channel.data() + i + kBefore + kAfter;
      float m = std::fabs(*(window - kAfter));
      for (int p = 1; p < kOversample; ++p) {
        float y = 0;
        for (int k = 0; k < kTapsPerPhase; ++k) y += taps[static_cast<size_t>(p)][static_cast<size_t>(k)] * window[-k];
        m = std::max(m, std::fabs(y));
      }
      peak[i] = std::max(peak[i], m);
    }
  }
  return peak;
}

// The gain each frame needs so that gain x peak stays at or under `ceiling` (linear), falling
// kLookAhead frames before a peak, held through it and released smoothly after it.
std::vector<float> LimiterGain(const std::vector<float>& peak, float ceiling) {
  const size_t n = peak.size();
  std::vector<float> need(n);
  for (size_t i = 0; i < n; ++i) need[i] = peak[i] > ceiling ? ceiling / peak[i] : 1.0f;
  // The least need within kLookAhead frames on either side (a sliding minimum).
  std::vector<float> held(n);
  std::deque<size_t> window;
  for (size_t i = 0; i < n + kLookAhead; ++i) {
    if (i < n) {
      while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
      window.push_back(i);
    }
    if (i < static_cast<size_t>(kLookAhead)) continue;
    size_t centre = i - kLookAhead;
    while (window.front() + 2 * kLookAhead < i) window.pop_front();
    held[centre] = need[window.front()];
  }
  // Release: the gain climbs back towards 1, never above what is held.
  const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * kSampleRate)));
  float g = 1.0f;
  for (size_t i = 0; i < n; ++i) held[i] = g = std::min(held[i], g + (1.0f - g) * release);
  // Attack: a moving average over kLookAhead frames centred on each; within the held span
  // around a peak it cannot rise above the peak's need.
  std::vector<float> gain(n);
  const long half = kLookAhead / 2;
  double sum = 0;
  long count = 0;
  for (long i = -half; i < static_cast<long>(n) + half; ++i) {
    long enter = i + half, leave = i - half - 1;
    if (enter < static_cast<long>(n)) sum += held[static_cast<size_t>(enter)], ++count;
    if (leave >= 0) sum -= held[static_cast<size_t>(leave)], --count;
    if (i >= 0 && i < static_cast<long>(n)) gain[static_cast<size_t>(i)] = static_cast<float>(sum / count);
  }
  return gain;
}

std::vector<float> Scaled(const std::vector<float>& stereo, const std::vector<float>& gain, float scale) {
  std::vector<float> out(stereo.size());
  for (size_t i = 0; i < gain.size(); ++i) {
    out[2 * i] = stereo[2 * i] * scale * gain[i];
    out[2 * i + 1] = stereo[2 * i + 1] * scale * gain[i];
  }
  return out;
}

}  // namespace

double IntegratedLoudness(const std::vector<float>& stereo) {
  const size_t frames = stereo.size() / 2;
  const size_t step = kSampleRate / 10;  // 100 ms: a block is four steps
  std::vector<double> stepPower;         // sum of both channels' weighted squares per step
  std::array<std::array<Biquad, 2>, 2> filters = {KWeighting(), KWeighting()};
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      double y = filters[c][1].Run(filters[c][0].Run(stereo[2 * i + c]));
      sum += y * y;
    }
    if ((i + 1) % step == 0) stepPower.push_back(sum), sum = 0;
  }
  std::vector<double> blocks;  // mean power of each 400 ms block
  for (size_t b = 0; b + 4 <= stepPower.size(); ++b)
    blocks.push_back((stepPower[b] + stepPower[b + 1] + stepPower[b + 2] + stepPower[b + 3]) / (4.0 * step));
  auto loudness = [](double power) { return power > 0 ? -0.691 + 10.0 * std::log10(power) : -180.0; };
  auto gatedMean = [&](double gate) {
    double total = 0;
    size_t count = 0;
    for (double p : blocks)
      if (loudness(p) > gate) total += p, ++count;
    return count ? total / static_cast<double>(count) : 0.0;
  };
  double relativeGate = loudness(gatedMean(-70.0)) - 10.0;
  double integrated = loudness(gatedMean(std::max(-70.0, relativeGate)));
  return std::max(-70.0, integrated);
}

double TruePeakDb(const std::vector<float>& stereo) {
  std::vector<float> peak = PeakEnvelope(stereo);
  return ToDb(peak.empty() ? 0.0 : *std::max_element(peak.begin(), peak.end()));
}

void Master(std::vector<float>& stereo, const MasterTarget& target) {
  const std::vector<float> peak = PeakEnvelope(stereo);  // of the unscaled piece: scale x peak after
  const float ceiling = static_cast<float>(std::pow(10.0, target.truePeakDb / 20.0));
  // The limiter takes a little loudness off the peaks: adjust the gain until the limited piece
  // meets the target (each round lands within a few hundredths of a LU of the last).
  double gainDb = target.loudness - IntegratedLoudness(stereo);
  std::vector<float> out;
  for (int round = 0; round < 4; ++round) {
    float scale = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    std::vector<float> scaledPeak(peak.size());
    for (size_t i = 0; i < peak.size(); ++i) scaledPeak[i] = peak[i] * scale;
    out = Scaled(stereo, LimiterGain(scaledPeak, ceiling), scale);
    double miss = target.loudness - IntegratedLoudness(out);
    if (std::fabs(miss) < 0.02) break;
    gainDb += miss;
  }
  stereo = std::move(out);
}

}  // namespace musicgen
