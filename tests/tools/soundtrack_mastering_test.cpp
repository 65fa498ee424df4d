// The soundtrack's master: the limiter holds a loud signal under its ceiling by a smooth gain (the
// wave keeps its shape, as a clipper's would not) and leaves the quiet parts as they were; and the
// build's soundtrack, measured by ffmpeg's EBU R128 meter, is at the streaming loudness with its
// true peak under -1 dBTP, its loudness range (the sections' dynamics) kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/musicgen/dsp.h"
#include "tools/musicgen/mastering.h"

namespace {

// ffmpeg's summary of a file: integrated loudness (LUFS), loudness range (LU), true peak (dBTP).
struct R128 {
  double integrated = 0, range = 0, truePeak = 0;
  bool read = false;
};

R128 Measure(const std::string& file) {
  R128 m;
  std::string command = "ffmpeg -hide_banner -nostats -i '" + file + "' -af ebur128=peak=true -f null - 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return m;
  char line[512];
  int found = 0;
  bool summary = false;
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s = line;
    if (s.find("Summary:") != std::string::npos) summary = true;
    if (!summary) continue;
    for (auto [format, value] :
         {std::pair{" I: %lf LUFS", &m.integrated}, {" LRA: %lf LU", &m.range}, {" Peak: %lf dBFS", &m.truePeak}})
      if (std::sscanf(line, format, value) == 1) ++found;
  }
  pclose(pipe);
  m.read = found == 3;
  return m;
}

std::vector<float> Sine(double seconds, float amplitude, float hz) {
  std::vector<float> stereo(static_cast<size_t>(seconds * musicgen::kSampleRate) * 2);
  for (size_t i = 0; i < stereo.size() / 2; ++i)
    stereo[2 * i] = stereo[2 * i + 1] =
        amplitude * std::sin(2.0f * musicgen::kPi * hz * static_cast<float>(i) / musicgen::kSampleRate);
  return stereo;
}

}  // namespace

TEST(SoundtrackMaster, TheLimiterTurnsALoudPassageDownWithoutBendingItsWave) {
  // 4 s that set the loudness, with a hit of 20 ms at 2 s that the loudness gain pushes over the
  // ceiling.
  constexpr float kQuiet = 0.1f, kLoud = 1.0f;
  std::vector<float> piece = Sine(4, kQuiet, 440), hit = Sine(0.02, kLoud, 440);
  std::copy(hit.begin(), hit.end(), piece.begin() + 2 * 2 * musicgen::kSampleRate);
  const std::vector<float> original = piece;
  musicgen::Master(piece, musicgen::MasterTarget{-14.0, -1.0});
  EXPECT_LE(musicgen::TruePeakDb(piece), -0.99);
  EXPECT_NEAR(musicgen::IntegratedLoudness(piece), -14.0, 0.05);
  // Within each passage (away from where the gain moves) one steady gain: output over input is
  // the same at every sample away from the zero crossings, so the wave keeps its shape.
  auto gains = [&](double from, double to, float amplitude) {
    double lo = 1e9, hi = -1e9;
    for (size_t i = static_cast<size_t>(from * musicgen::kSampleRate);
         i < static_cast<size_t>(to * musicgen::kSampleRate); ++i)
      if (std::fabs(original[2 * i]) > 0.5f * amplitude) {
        double r = piece[2 * i] / original[2 * i];
        lo = std::min(lo, r), hi = std::max(hi, r);
      }
    return std::pair{lo, hi};
  };
  auto [quietLo, quietHi] = gains(0.5, 1.5, kQuiet);
  auto [loudLo, loudHi] = gains(2.004, 2.016, kLoud);
  EXPECT_NEAR(quietLo / quietHi, 1.0, 1e-3);
  EXPECT_NEAR(loudLo / loudHi, 1.0, 1e-3) << "the loud wave is bent";
  // The quiet passage is raised by the loudness gain (about 5 dB); the hit is held under
  // the ceiling (-1 dBTP: about 0.89).
  EXPECT_GT(quietLo, 1.2);
  EXPECT_NEAR(loudHi * kLoud, 0.89, 0.02);
}

TEST(SoundtrackMaster, TheBuildsSoundtrackMeetsItsLoudnessAndPeakCeiling) {
  struct File {
    std::string path;
    double tolerance;  // LU around -14 (the MP3 encoder takes off a few tenths)
  } files[] = {{QUILLON_BINARY_DIR "/tools/musicgen/wb-quillon.wav", 0.15},
               {QUILLON_BINARY_DIR "/sfx/wb-quillon.mp3", 0.5}};
  for (const File& f : files) {
    SCOPED_TRACE(f.path);
    R128 m = Measure(f.path);
    ASSERT_TRUE(m.read);
    EXPECT_NEAR(m.integrated, -14.0, f.tolerance);
    EXPECT_LE(m.truePeak, -1.0);
    EXPECT_GE(m.range, 4.0);  // the unmastered piece's 4.9 LU: the quiet and loud sections stay apart
  }
}
