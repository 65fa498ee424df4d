/*
 * Condenses recorded frame times into statistics and writes them out as CSV. Summaries cuts the
 * frames into runs of one part and passes each run, then the whole show, to Summarise, which
 * relies on Percentile. WriteCsv works from the same frames and reports failure as text, empty on
 * success.
 */
#include "shell/frame_times.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/files/partial_file.h"

// Nearest rank, without interpolation: for 4 values and 0.5 the rank is 2, so index 1, the lower
// middle one. Works on a copy because nth_element reorders it.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size()));
  size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
}

namespace {

PartSummary Summarise(int part, const std::vector<double>& ms) {
  PartSummary s;
  s.part = part;
  s.frames = static_cast<long>(ms.size());
  if (ms.empty()) return s;
  double total = 0;
  for (double m : ms) total += m;
  s.meanMs = total / static_cast<double>(ms.size());
  s.medianMs = Percentile(ms, 0.5);
  s.p99Ms = Percentile(ms, 0.99);
  s.worstMs = *std::max_element(ms.begin(), ms.end());
  return s;
}

}  // namespace

std::vector<PartSummary> FrameTimes::Summaries() const {
  std::vector<PartSummary> summaries;
  std::vector<double> part, all;
  for (size_t i = 0; i < frames_.size(); ++i) {
    part.push_back(frames_[i].milliseconds);
    all.push_back(frames_[i].milliseconds);
    // A run ends where the next part differs: parts 1, 1, 2, 1 give summaries for 1, 2, 1.
    if (i + 1 == frames_.size() || frames_[i + 1].part != frames_[i].part) {
      summaries.push_back(Summarise(frames_[i].part, part));
      part.clear();
    }
  }
  // Part -1 marks the whole show, present even without frames.
  summaries.push_back(Summarise(-1, all));
  return summaries;
}

std::string FrameTimes::WriteCsv(const std::string& path) const {
  PartialFile file(path);
  std::FILE* out = file.Stream();
  if (out == nullptr) return "cannot write " + path + ": " + file.Why();
  bool written = std::fputs("show_s,part,frame_ms\n", out) >= 0;
  for (const FrameTime& f : frames_)
    written = written && std::fprintf(out, "%.4f,%d,%.4f\n", f.showSeconds, f.part, f.milliseconds) > 0;
  if (!written) return "cannot write " + path + ": " + std::strerror(errno);
  if (!file.PutInPlace()) return "cannot write " + path + ": " + file.Why();
  return "";
}
