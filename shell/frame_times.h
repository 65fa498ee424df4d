// Every frame's time of a whole-show benchmark, and what people comparing machines read from
// them: for each part (and the whole show) the mean, median, 99th percentile and worst frame, and
// a CSV file of all the frames (show time, part, frame ms).
#pragma once
#include <string>
#include <vector>

struct FrameTime {
  double showSeconds = 0;   // the show time the frame was drawn for
  int part = 0;             // the parts table's id of the part on screen
  double milliseconds = 0;  // wall time from the frame before to this one
};

struct PartSummary {
  int part = 0;  // -1: the whole show
  long frames = 0;
  double meanMs = 0, medianMs = 0, p99Ms = 0, worstMs = 0;
  double FramesPerSecond() const { return meanMs > 0 ? 1000 / meanMs : 0; }
};

// The value below which the given fraction (0..1) of values lie, by nearest rank (so always one
// of the values); 0 for none.
double Percentile(std::vector<double> values, double fraction);

class FrameTimes {
 public:
  void Add(const FrameTime& frame) { frames_.push_back(frame); }
  const std::vector<FrameTime>& Frames() const { return frames_; }
  // One summary per stretch of consecutive frames of one part, in play order, then the whole show.
  std::vector<PartSummary> Summaries() const;
  // Writes every frame as a CSV row ("show_s,part,frame_ms" first), as a partial file renamed onto
  // path, so a failure leaves none. Returns "" or why it failed.
  std::string WriteCsv(const std::string& path) const;

 private:
  std::vector<FrameTime> frames_;  // in play order
};
