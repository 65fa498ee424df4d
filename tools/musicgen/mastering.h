// The master's last stage: the whole piece brought to a streaming loudness by one gain, with a
// true-peak limiter (4x oversampled, look-ahead, smooth release) holding its peaks under a ceiling
// that survives lossy encoding. One gain for the whole piece keeps the sections' dynamics; only
// the peaks the gain pushes over the ceiling are turned down, for a few milliseconds each.
#pragma once
#include <vector>

namespace musicgen {

struct MasterTarget {
  double loudness = -14.0;   // LUFS, integrated (ITU-R BS.1770 gating)
  double truePeakDb = -2.0;  // dBTP the limiter holds to: meters and the MP3 encoding see a few tenths more
};

// Integrated loudness of interleaved stereo samples at kSampleRate, LUFS (-70 for silence).
double IntegratedLoudness(const std::vector<float>& stereo);

// Highest true peak (4x oversampled) of interleaved stereo samples, dBTP.
double TruePeakDb(const std::vector<float>& stereo);

// Scales and limits `stereo` in place to the target.
void Master(std::vector<float>& stereo, const MasterTarget& target = {});

}  // namespace musicgen
