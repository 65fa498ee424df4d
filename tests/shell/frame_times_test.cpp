// The whole-show benchmark's statistics and files: percentiles by nearest rank, one summary per
// stretch of a part plus the show, the CSV of every frame, and the chart's budget lines, bands
// and frame columns where the times say they are.
#include "shell/frame_times.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/frame_time_chart.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(FrameTimes, PercentilesAreNearestRank) {
  struct Case {
    std::vector<double> values;
    double fraction, expected;
  } cases[] = {
      {{}, 0.5, 0},           {{7}, 0.99, 7},         {{4, 1, 3, 2}, 0.5, 2}, {{4, 1, 3, 2}, 0.75, 3},
      {{4, 1, 3, 2}, 1.0, 4}, {{4, 1, 3, 2}, 0.0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Percentile(c.values, c.fraction), c.expected) << c.fraction;
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);
  EXPECT_EQ(Percentile(hundred, 0.99), 99);  // one frame in a hundred is slower
}

TEST(FrameTimes, SummariesFollowThePartsInPlayOrderThenTheShow) {
  FrameTimes times;
  for (int i = 0; i < 100; ++i) times.Add({i * 0.1, 10, i == 50 ? 40.0 : 10.0});
  for (int i = 0; i < 3; ++i) times.Add({10 + i * 0.1, 8, 2.0 + i});
  times.Add({10.3, 10, 5});  // the part comes back (a looped show): a stretch of its own
  std::vector<PartSummary> s = times.Summaries();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].part, 10);
  EXPECT_EQ(s[0].frames, 100);
  EXPECT_DOUBLE_EQ(s[0].meanMs, 10.3);
  EXPECT_EQ(s[0].medianMs, 10);
  EXPECT_EQ(s[0].p99Ms, 10);
  EXPECT_EQ(s[0].worstMs, 40);
  EXPECT_EQ(s[1].part, 8);
  EXPECT_EQ(s[1].medianMs, 3);
  EXPECT_DOUBLE_EQ(s[1].FramesPerSecond(), 1000 / 3.0);
  EXPECT_EQ(s[2].part, 10);
  EXPECT_EQ(s[2].frames, 1);
  EXPECT_EQ(s[3].part, -1);
  EXPECT_EQ(s[3].frames, 104);
  EXPECT_EQ(s[3].worstMs, 40);
}

TEST(FrameTimes, CsvHoldsEveryFrameAndAFailureLeavesNoFile) {
  FrameTimes times;
  times.Add({0.0167, 10, 12.5});
  times.Add({34.5, 8, 3.25});
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  std::string path = (scratch / "frames.csv").string();
  ASSERT_EQ(times.WriteCsv(path), "");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "show_s,part,frame_ms\n0.0167,10,12.5000\n34.5000,8,3.2500\n");
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"frames.csv"});  // and no partial file beside it

  EXPECT_EQ(times.WriteCsv("/nonexistent-dir/frames.csv"),
            "cannot write /nonexistent-dir/frames.csv: No such file or directory");
}

// The pixel at (x, y) of a chart.
struct Pixel {
  uint8_t r, g, b;
};
Pixel At(const ChartPicture& p, int x, int y) {
  const uint8_t* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
  return {px[0], px[1], px[2]};
}

TEST(FrameTimeChart, BudgetsBandsAndFramesAreWhereTheTimesSay) {
  // Two parts of 10 s each: 5 ms frames, then 12 ms frames with one 25 ms frame in the middle.
  FrameTimes times;
  for (int i = 0; i <= 1000; ++i) times.Add({i * 0.01, 10, 5});
  for (int i = 1; i <= 1000; ++i) times.Add({10 + i * 0.01, 8, i == 500 ? 25.0 : 12.0});
  ChartPicture p = DrawFrameTimeChart(times, "640x480, 8 threads");
  ASSERT_EQ(p.rgb.size(), static_cast<size_t>(p.width) * p.height * 3);

  // Find, in a column of each part, the rows the frames were drawn at: the 12 ms part's frames
  // lie higher than the 5 ms part's.
  auto frameRow = [&](int x) {
    for (int y = 0; y < p.height; ++y) {
      Pixel c = At(p, x, y);
      if (c.r == 120 && c.g == 200 && c.b == 255) return y;
    }
    return -1;
  };
  int quarter = p.width / 4, threeQuarters = p.width * 3 / 4 - 40;
  int fast = frameRow(quarter), slow = frameRow(threeQuarters);
  ASSERT_GT(fast, 0);
  ASSERT_GT(slow, 0);
  EXPECT_LT(slow, fast);

  // The 60 Hz line (dashed, amber) lies between the 12 ms frames and the top, the 144 Hz one
  // (green) between the 5 ms and 12 ms frames.
  auto lineRow = [&](Pixel color) {
    for (int y = 0; y < p.height; ++y)
      for (int x = p.width / 3; x < p.width / 3 + 8; ++x) {
        Pixel c = At(p, x, y);
        if (c.r == color.r && c.g == color.g && c.b == color.b) return y;
      }
    return -1;
  };
  int line60 = lineRow({250, 190, 60}), line144 = lineRow({110, 220, 120});
  ASSERT_GT(line60, 0);
  ASSERT_GT(line144, 0);
  EXPECT_LT(line60, slow);
  EXPECT_LT(slow, line144);
  EXPECT_LT(line144, fast);
  // The 25 ms frame is above the 60 Hz budget: that stretch of its column is drawn in red.
  bool over = false;
  for (int x = p.width / 2; x < p.width * 7 / 8 && !over; ++x)
    for (int y = 0; y < line60; ++y) {
      Pixel c = At(p, x, y);
      over = over || (c.r == 255 && c.g == 110 && c.b == 90);
    }
  EXPECT_TRUE(over);
  // The second part's band is shaded.
  Pixel band = At(p, p.width * 3 / 4 + 30, line60 - 20);
  EXPECT_EQ(band.r, 30);
}

TEST(FrameTimeChart, AShortStretchIsALineOverSecondsMarkedOnItsAxis) {
  // Ten seconds of the show, a frame every half second: the frames lie columns apart (and under
  // the budget lines, which would be drawn over the line where it crossed them).
  FrameTimes times;
  for (int i = 0; i <= 20; ++i) times.Add({241 + i * 0.5, 7, i % 2 ? 3.0 : 6.0});
  ChartPicture p = DrawFrameTimeChart(times, "a short stretch");
  const int plotBottom = p.height - 44;
  // Every column between the first frame and the last holds some of the line.
  int first = -1, last = -1, empty = 0;
  for (int x = 0; x < p.width; ++x) {
    bool line = false;
    for (int y = 0; y < plotBottom && !line; ++y) {
      Pixel c = At(p, x, y);
      line = c.r == 120 && c.g == 200 && c.b == 255;
    }
    if (line) {
      if (first < 0) first = x;
      empty += last >= 0 ? x - last - 1 : 0;
      last = x;
    }
  }
  ASSERT_GE(first, 0);
  EXPECT_GT(last - first, p.width / 2);
  EXPECT_EQ(empty, 0) << "columns without the line between two frames";
  // A tick each second, 241 to 251 s: eleven below the plot.
  int ticks = 0;
  for (int x = 0; x < p.width; ++x) {
    Pixel c = At(p, x, plotBottom + 2);
    ticks += c.r == 210 && c.g == 214 && c.b == 224;
  }
  EXPECT_EQ(ticks, 11);
}

TEST(FrameTimeChart, IsWrittenAsPng) {
  FrameTimes times;
  for (int i = 0; i < 50; ++i) times.Add({i * 0.1, 7, 4.0 + i % 3});
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  std::string path = (scratch / "chart.png").string();
  ASSERT_EQ(WriteFrameTimeChart(path, times, "chart"), "");
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_NE(WriteFrameTimeChart("/nonexistent-dir/chart.png", times, "chart"), "");
  FrameTimes none;
  EXPECT_EQ(DrawFrameTimeChart(none, "empty").rgb.size(), 1600u * 640 * 3) << "no frames: an empty chart, no crash";
}

}  // namespace
