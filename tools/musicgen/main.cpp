// musicgen --wav FILE: synthesizes the show's soundtrack, mastered to its loudness and peak
// ceiling, into a 16-bit stereo WAV file. The samples depend only on the program, never on the
// machine or its thread count.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tools/musicgen/analysis.h"
#include "tools/musicgen/dsp.h"
#include "tools/musicgen/mastering.h"
#include "tools/musicgen/render.h"
#include "tools/musicgen/score.h"
#include "tools/musicgen/wav_file.h"

// Parses the options, then renders the composed score, masters it in place, writes the WAV file
// and prints a summary. One sample buffer passes through all the stages, so mastering has to come
// before the write, and the optional report measures the same mastered samples that were written.
// Usage errors return 2 before any rendering starts, and a failed write returns 1 with the
// writer's message.
int main(int argc, char** argv) {
  std::string wav;
  bool report = false;
  unsigned threads = std::thread::hardware_concurrency();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // As the last argument, --wav has no value, fails this test and is reported as an unknown
    // option; --threads behaves the same way.
    if (a == "--wav" && i + 1 < argc) {
      wav = argv[++i];
    } else if (a == "--threads" && i + 1 < argc) {
      threads = static_cast<unsigned>(std::stoul(argv[++i]));
    } else if (a == "--report") {
      report = true;
    } else if (a == "--help") {
      std::printf(
          "usage: musicgen --wav FILE [--threads N] [--report]\n"
          "Writes the show's soundtrack (44.1 kHz, 16-bit stereo) to FILE; --report prints\n"
          "the level and balance of each section and the rise at each flash.\n");
      return 0;
    } else {
      std::fprintf(stderr, "musicgen: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (wav.empty()) {
    std::fprintf(stderr, "musicgen: --wav FILE is required\n");
    return 2;
  }
  auto begin = std::chrono::steady_clock::now();
  std::vector<float> samples = musicgen::RenderPiece(musicgen::ComposeShowScore(), threads);
  musicgen::Master(samples);
  std::string error;
  if (!musicgen::WriteWav(wav, samples, musicgen::kSampleRate, error)) {
    std::fprintf(stderr, "musicgen: %s\n", error.c_str());
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // The buffer holds two floats per frame, so 88200 values count as 1.0 s.
  std::printf("musicgen: %.1f s of music in %.2f s on %u threads\n",
              static_cast<double>(samples.size() / 2) / musicgen::kSampleRate, seconds, threads);
  // These measurements go over the whole piece again, after the elapsed time was taken, so they do
  // not count in it.
  if (report)
    std::printf("integrated loudness %.1f LUFS, true peak %.2f dBTP\n", musicgen::IntegratedLoudness(samples),
                musicgen::TruePeakDb(samples));
  if (report)
    std::fputs(musicgen::ReportOnPiece(samples, musicgen::SectionBounds(), musicgen::AccentTimes()).c_str(), stdout);
  return 0;
}
