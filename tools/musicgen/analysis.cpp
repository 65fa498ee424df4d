// Levels in dB relative to full scale; the bands are split by one-pole filters (below 200 Hz,
// 200 Hz to 3 kHz, above 3 kHz), which is coarse but enough to see what carries a section.
#include "tools/musicgen/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/musicgen/dsp.h"

namespace musicgen {
namespace {

// Turns interleaved stereo samples into a text table of levels, first by section and then by
// accent. Neighbouring bounds delimit a section, which is measured in one pass that feeds the mono
// mix through two low-pass filters. Accents use the same decibel conversion on two short windows.
// Power at or below 1e-12 reads as -120 dB, which keeps silence away from log10(0).
double Db(double power) { return power > 1e-12 ? 10.0 * std::log10(power) : -120.0; }

struct OnePole {
  float coeff, state = 0.0f;
  // At 200 Hz the coefficient is about 0.028, so the state closes 2.8 % of its gap to the input
  // per sample.
  explicit OnePole(float hz) : coeff(1.0f - std::exp(-2.0f * kPi * hz / kSampleRate)) {}
  float Low(float x) { return state += coeff * (x - state); }
};

// Mean power of the mono mix over [from, to) seconds.
double Power(const std::vector<float>& stereo, double from, double to) {
  size_t a = static_cast<size_t>(std::max(0.0, from) * kSampleRate), b = static_cast<size_t>(to * kSampleRate);
  b = std::min(b, stereo.size() / 2);
  double sum = 0;
  for (size_t i = a; i < b; ++i) {
    double m = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
    sum += m * m;
  }
  // A window that is empty or starts past the end of the piece gives 0, which prints as -120 dB.
  return b > a ? sum / static_cast<double>(b - a) : 0.0;
}

}  // namespace

const std::vector<double>& AccentTimes() {
  static const std::vector<double> times = {57.2,   112.1,  123.0, 150.8, 184.61, 190.11,
                                            219.21, 226.01, 233.4, 240.4, 247.01, 322.31};
  return times;
}

std::string ReportOnPiece(const std::vector<float>& stereo, const std::vector<double>& bounds,
                          const std::vector<double>& accents) {
  std::string out = "section (s)        rms dB  peak dB   low   mid  high (dB)\n";
  char line[160];
  for (size_t s = 0; s + 1 < bounds.size(); ++s) {
    size_t a = static_cast<size_t>(bounds[s] * kSampleRate),
           b = std::min(stereo.size() / 2, static_cast<size_t>(bounds[s + 1] * kSampleRate));
    // Fresh filters per section keep the tail of the previous one out of its bands.
    OnePole low(200.0f), midLow(3000.0f);
    double sum = 0, lowSum = 0, midSum = 0, highSum = 0;
    float peak = 0;
    for (size_t i = a; i < b; ++i) {
      float m = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
      peak = std::max({peak, std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1])});
      float l = low.Low(m), belowHigh = midLow.Low(m);
      // The three bands add back up to m sample by sample, though their powers need not add up to
      // the total.
      float mid = belowHigh - l, high = m - belowHigh;
      sum += m * m, lowSum += l * l, midSum += mid * mid, highSum += high * high;
    }
    // The floor of 1 spares an empty section from dividing 0 by 0.
    double n = static_cast<double>(std::max<size_t>(1, b - a));
    std::snprintf(line, sizeof line, "%6.1f - %6.1f  %7.1f  %7.1f %5.1f %5.1f %5.1f\n", bounds[s], bounds[s + 1],
                  Db(sum / n), Db(static_cast<double>(peak) * peak), Db(lowSum / n), Db(midSum / n), Db(highSum / n));
    out += line;
  }
  out += "accent (s)   before dB  at dB  rise dB\n";
  for (double t : accents) {
    // For 57.2 this compares 56.6 to 57.1 s with 57.2 to 57.35 s; the 0.1 s gap keeps the onset
    // out of the level before.
    double before = Db(Power(stereo, t - 0.6, t - 0.1)), at = Db(Power(stereo, t, t + 0.15));
    std::snprintf(line, sizeof line, "%8.2f   %9.1f  %5.1f  %7.1f\n", t, before, at, at - before);
    out += line;
  }
  return out;
}

}  // namespace musicgen
