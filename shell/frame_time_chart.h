// The frame-time chart of a whole-show benchmark as a PNG: every frame's time over show time,
// the parts as named bands, and lines at the 60 and 144 Hz frame budgets, lettered with the
// show's own bitmap font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/frame_times.h"

struct ChartPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top first, 3 bytes a pixel
};

// title: the chart's heading (the run's size and threads). The milliseconds axis reaches past
// all but the rarest slowest frames; those are drawn to its top, above the 60 Hz budget in red.
ChartPicture DrawFrameTimeChart(const FrameTimes& times, const std::string& title, int width = 1600, int height = 640);
// Draws the chart and writes it to path; returns "" or why it failed.
std::string WriteFrameTimeChart(const std::string& path, const FrameTimes& times, const std::string& title);
