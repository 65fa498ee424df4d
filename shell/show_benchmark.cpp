#include "shell/show_benchmark.h"

#include <algorithm>

#include "app/demo_app.h"
#include "show/show_director.h"

bool ShowBenchmark::FramePresented(DemoApp& app, double showTime) {
  auto now = std::chrono::steady_clock::now();
  int part = app.Director()->currentPart;
  if (started_) {
    double seconds = std::chrono::duration<double>(now - last_).count();
    if (parts_.empty() || parts_.back().part != part) parts_.push_back(PartTimes{part});
    PartTimes& p = parts_.back();
    ++p.frames;
    p.total += seconds;
    p.slowest = std::max(p.slowest, seconds);
  }
  started_ = true;
  last_ = now;
  return until_ < 0 || showTime < until_;
}

void ShowBenchmark::Report(FILE* out, unsigned threads) const {
  std::fprintf(out, "%-6s %8s %10s %10s %9s   (%u rasterizer threads)\n", "part", "frames", "mean ms", "worst ms", "fps",
               threads);
  PartTimes all;
  for (const PartTimes& p : parts_) {
    std::fprintf(out, "%-6d %8ld %10.3f %10.3f %9.1f\n", p.part, p.frames, 1000 * p.total / std::max(1L, p.frames),
                 1000 * p.slowest, p.total > 0 ? p.frames / p.total : 0.0);
    all.frames += p.frames;
    all.total += p.total;
    all.slowest = std::max(all.slowest, p.slowest);
  }
  std::fprintf(out, "%-6s %8ld %10.3f %10.3f %9.1f\n", "show", all.frames, 1000 * all.total / std::max(1L, all.frames),
               1000 * all.slowest, all.total > 0 ? all.frames / all.total : 0.0);
}
