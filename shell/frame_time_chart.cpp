#include "shell/frame_time_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "app/info_overlay.h"
#include "platform/win/bitmap_font.h"
#include "platform/png/png_file.h"

namespace {

struct Color {
  uint8_t r, g, b;
};
constexpr Color kBackground{18, 20, 26}, kBandShade{30, 34, 44}, kGrid{52, 56, 66}, kText{210, 214, 224},
    kFrames{120, 200, 255}, kOverBudget{255, 110, 90}, k60Hz{250, 190, 60}, k144Hz{110, 220, 120};

constexpr double kBudget60Ms = 1000.0 / 60, kBudget144Ms = 1000.0 / 144;

// Plot area margins, pixels.
constexpr int kLeft = 70, kRight = 90, kTop = 64, kBottom = 44;  // the budgets are named in the right margin

class Canvas {
 public:
  explicit Canvas(ChartPicture& p) : p_(p) {}
  void Fill(int x0, int y0, int x1, int y1, Color c) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, p_.width), y1 = std::min(y1, p_.height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t* px = &p_.rgb[(static_cast<size_t>(y) * p_.width + x) * 3];
        px[0] = c.r, px[1] = c.g, px[2] = c.b;
      }
  }
  // Text in the bitmap font at whole-pixel scale; returns its width in pixels.
  int Text(int x, int y, const std::string& text, Color c, int scale) {
    for (size_t i = 0; i < text.size(); ++i) {
      const char* const* rows = GlyphRows(static_cast<unsigned char>(text[i]));
      if (!rows) continue;
      int gx = x + static_cast<int>(i) * kCellWidth * scale;
      for (int r = 0; r < kGlyphRows; ++r)
        for (int col = 0; col < kGlyphColumns; ++col)
          if (rows[r][col] == '#')
            Fill(gx + col * scale, y + r * scale, gx + (col + 1) * scale, y + (r + 1) * scale, c);
    }
    return TextWidth(text, scale);
  }
  static int TextWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * kCellWidth * scale;
  }

 private:
  ChartPicture& p_;
};

// A round step of the time axis giving about five lines up to top.
double GridStep(double top) {
  for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0})
    if (top / step <= 8) return step;
  return 1000;
}

// A round step of the show-time axis giving at most ten ticks over span seconds.
double TimeStep(double span) {
  for (double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0})
    if (span / step <= 10) return step;
  return 300;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ChartPicture DrawFrameTimeChart(const FrameTimes& times, const std::string& title, int width, int height) {
  ChartPicture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  Canvas canvas(picture);
  canvas.Fill(0, 0, width, height, kBackground);
  const std::vector<FrameTime>& frames = times.Frames();
  int plotW = width - kLeft - kRight, plotH = height - kTop - kBottom;
  int plotBottom = kTop + plotH;

  // The milliseconds axis reaches a little past the 60 Hz budget, or past all frames but the
  // slowest twentieth (a part's first frame, which loads its pictures, or a stall of a busy
  // machine would flatten all the others; those are drawn to the top).
  std::vector<double> ms;
  for (const FrameTime& f : frames) ms.push_back(f.milliseconds);
  double top = std::max(kBudget60Ms * 1.25, Percentile(ms, 0.95) * 1.25);
  double step = GridStep(top);
  top = std::ceil(top / step) * step;
  double start = frames.empty() ? 0 : frames.front().showSeconds;
  double end = frames.empty() ? 1 : std::max(frames.back().showSeconds, start + 1e-3);
  auto xOf = [&](double seconds) { return kLeft + static_cast<int>((seconds - start) / (end - start) * (plotW - 1)); };
  auto yOf = [&](double milliseconds) {
    return plotBottom - 1 - static_cast<int>(std::min(milliseconds, top) / top * (plotH - 1));
  };

  // The parts: bands of alternate shade, then their names at their top, each in the first of
  // three rows where it does not run into the name before it (a short part's name may reach over
  // the next band).
  struct Band {
    int x0, x1, part;
  };
  std::vector<Band> bands;
  for (size_t i = 0, first = 0; i < frames.size(); ++i) {
    if (i + 1 < frames.size() && frames[i + 1].part == frames[i].part) continue;
    int x1 = i + 1 < frames.size() ? xOf(frames[i + 1].showSeconds) : kLeft + plotW;
    bands.push_back({xOf(frames[first].showSeconds), x1, frames[i].part});
    first = i + 1;
  }
  for (size_t b = 1; b < bands.size(); b += 2) canvas.Fill(bands[b].x0, kTop, bands[b].x1, plotBottom, kBandShade);
  constexpr int kNameRows = 3, kNameScale = 2, kRowHeight = 22;
  int rowEnds[kNameRows] = {0, 0, 0};
  for (const Band& band : bands) {
    const char* name = PartName(band.part);
    if (*name == '\0') continue;  // the quit step's single frame
    int row = 0;
    while (row + 1 < kNameRows && rowEnds[row] > band.x0) ++row;
    int y = kTop + 4 + row * kRowHeight, nameWidth = Canvas::TextWidth(name, kNameScale);
    int x = std::min(band.x0 + 4, kLeft + plotW - nameWidth);  // the last names end at the plot's edge
    canvas.Fill(band.x0, y - 2, band.x0 + 1, y + kGlyphRows * kNameScale, kText);
    canvas.Text(x, y, name, kText, kNameScale);
    rowEnds[row] = x + nameWidth + 8;
  }

  // Grid lines and their milliseconds.
  for (double v = 0; v <= top + 1e-9; v += step) {
    int y = yOf(v);
    canvas.Fill(kLeft, y, kLeft + plotW, y + 1, kGrid);
    std::string label = Format("%.0f", v);
    canvas.Text(kLeft - 8 - Canvas::TextWidth(label, 1), y - 4, label, kText, 1);
  }
  canvas.Text(6, kTop - 16, "ms", kText, 1);
  // Show-time ticks at a round step (a minute over the whole show, a second over ten).
  double tick = TimeStep(end - start);
  for (double n = std::ceil(start / tick - 1e-9); n * tick <= end + 1e-9; ++n) {
    int x = xOf(n * tick);
    canvas.Fill(x, plotBottom, x + 1, plotBottom + 5, kText);
    std::string label = Format(tick < 1 ? "%.1f s" : "%.0f s", n * tick);
    canvas.Text(x - Canvas::TextWidth(label, 1) / 2, plotBottom + 9, label, kText, 1);
  }

  // The frames, as a line from each to the next: each column of the plot spans the fastest to
  // the slowest time the line passes through in it (where frames lie columns apart, the line
  // between them is drawn too, so a short stretch reads as a line, not as scattered dots).
  std::vector<double> lo(static_cast<size_t>(plotW), -1), hi(static_cast<size_t>(plotW), -1);
  auto mark = [&](int column, double milliseconds) {
    auto c = static_cast<size_t>(std::clamp(column, 0, plotW - 1));
    lo[c] = lo[c] < 0 ? milliseconds : std::min(lo[c], milliseconds);
    hi[c] = std::max(hi[c], milliseconds);
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    int column = xOf(frames[i].showSeconds) - kLeft;
    mark(column, frames[i].milliseconds);
    if (i == 0) continue;
    int previous = xOf(frames[i - 1].showSeconds) - kLeft;
    for (int c = previous + 1; c < column; ++c)
      mark(c, frames[i - 1].milliseconds + (frames[i].milliseconds - frames[i - 1].milliseconds) * (c - previous) /
                                               static_cast<double>(column - previous));
  }
  for (int c = 0; c < plotW; ++c) {
    if (hi[static_cast<size_t>(c)] < 0) continue;
    int y0 = yOf(hi[static_cast<size_t>(c)]), y1 = yOf(lo[static_cast<size_t>(c)]);
    canvas.Fill(kLeft + c, y0, kLeft + c + 1, y1 + 1, kFrames);
    if (hi[static_cast<size_t>(c)] > kBudget60Ms) {  // the part above the budget stands out
      int yBudget = yOf(kBudget60Ms);
      canvas.Fill(kLeft + c, y0, kLeft + c + 1, std::min(y1, yBudget) + 1, kOverBudget);
    }
  }

  // The budgets, named at the right: the 60 Hz one above its line, the 144 Hz one below, so
  // that the names stay apart however close the lines.
  for (auto [budget, color, name, above] :
       {std::tuple{kBudget60Ms, k60Hz, "60 Hz", true}, std::tuple{kBudget144Ms, k144Hz, "144 Hz", false}}) {
    int y = yOf(budget);
    for (int x = kLeft; x < kLeft + plotW; x += 8) canvas.Fill(x, y, std::min(x + 5, kLeft + plotW), y + 1, color);
    canvas.Text(kLeft + plotW + 6, above ? y - 10 : y + 3, std::string(name) + Format(" %.1f ms", budget), color, 1);
  }
  canvas.Fill(kLeft, kTop, kLeft + 1, plotBottom, kText);
  canvas.Fill(kLeft, plotBottom, kLeft + plotW, plotBottom + 1, kText);
  canvas.Text(kLeft, 14, title, kText, 2);
  canvas.Text(kLeft + plotW - Canvas::TextWidth("show time", 1), height - 14, "show time", kText, 1);
  return picture;
}

std::string WriteFrameTimeChart(const std::string& path, const FrameTimes& times, const std::string& title) {
  ChartPicture p = DrawFrameTimeChart(times, title);
  return WritePng(path, p.rgb, p.width, p.height);
}
