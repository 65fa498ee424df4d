/*
 * Each presented frame is timed by the wall clock from the one before and stored with its show
 * time and current part. Report prints a row for each summary of those times.
 */
#include "shell/show_benchmark.h"

#include "app/demo_app.h"
#include "platform/win/presenters.h"
#include "show/show_director.h"

bool ShowBenchmark::FramePresented(DemoApp& app, double showTime) {
  auto now = std::chrono::steady_clock::now();
  // The first frame has none before it and only sets last_, so 100 frames drawn give 99 times.
  if (started_)
    times_.Add({showTime, app.Director()->currentPart, std::chrono::duration<double, std::milli>(now - last_).count()});
  started_ = true;
  last_ = now;
  if (auto* frame = dynamic_cast<OffscreenPresenter*>(app.window ? app.window->Presenter() : nullptr)) {
    width_ = frame->Width();
    height_ = frame->Height();
  }
  if (stop_ && *stop_) return false;
  // The frame that reaches until_ has already been timed above.
  return until_ < 0 || showTime < until_;
}

void ShowBenchmark::Report(FILE* out, unsigned threads) const {
  std::fprintf(out, "%-6s %8s %10s %10s %10s %10s %9s   (%u rasterizer threads)\n", "part", "frames", "mean ms",
               "median ms", "99th ms", "worst ms", "fps", threads);
  for (const PartSummary& s : times_.Summaries()) {
    char part[16];
    std::snprintf(part, sizeof part, "%d", s.part);
    std::fprintf(out, "%-6s %8ld %10.3f %10.3f %10.3f %10.3f %9.1f\n", s.part < 0 ? "show" : part, s.frames, s.meanMs,
                 s.medianMs, s.p99Ms, s.worstMs, s.FramesPerSecond());
  }
}
