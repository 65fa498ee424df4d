// The headless runs as the user starts them, in-process: the latency of a shot at 60, 240 and
// 420 s of show time (start-up, preload, replay and the one frame drawn, at 640 x 480), and a
// capture at 1920 x 1080 (and 3840 x 2160) to a real H.264 and AAC file beside the draw-only rate
// of the same frames in the same run (capture_vs_draw: 1 when capturing costs nothing on top of
// drawing), with the processor time a frame costs each (draw_cpu_ms, capture_cpu_ms).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "app/soundtrack_file.h"
#include "shell/entry.h"
#include "shell/screenshot_listener.h"
#include "shell/video_capture.h"
#include "tests/support/one_display.h"

namespace {

namespace fs = std::filesystem;
using Clocked = std::chrono::steady_clock;

AppOptions Headless(int width, int height) {
  AppOptions options = WindowedShow(width, height);
  options.headless = true;
  options.fixedStepFps = 60;
  return options;
}

void BM_ShotLatency(benchmark::State& state) {
  const double showSeconds = static_cast<double>(state.range(0));
  const fs::path file = fs::temp_directory_path() / "quillon-bench-shot.png";
  Desktop desktop(DesktopOptions{.headless = true, .messageBoxes = false});
  DisplayCatalogue catalogue = OneDisplay();
  for (auto _ : state) {
    FixedStepClock clock(60);
    ScreenshotListener shot({{showSeconds, file.string()}});
    RunShow(desktop, clock, catalogue, Headless(640, 480), &shot);
    if (!shot.Written()) state.SkipWithError(shot.Error().c_str());
  }
  fs::remove(file);
}
BENCHMARK(BM_ShotLatency)->Arg(60)->Arg(240)->Arg(420)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Processor time of every thread of this process, in seconds.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times the presented frames from the first to the last, handing each to a capture (or none).
class FrameRate final : public FrameListener {
 public:
  FrameRate(double until, VideoCapture* capture) : until_(until), capture_(capture) {}
  bool FramePresented(DemoApp& app, double showTime) override {
    if (frames_++ == 0) {
      first_ = Clocked::now();
      firstProcessor_ = ProcessorSeconds();
    }
    bool more = capture_ ? capture_->Presented(app, showTime) : true;
    return more && showTime < until_;
  }
  // Frames a second up to now (after the capture's Finish: including its last writes).
  double PerSecond() const { return (frames_ - 1) / std::chrono::duration<double>(Clocked::now() - first_).count(); }
  // Milliseconds of processor time a frame up to now, every thread's (spinning workers' too).
  double ProcessorMsPerFrame() const { return (ProcessorSeconds() - firstProcessor_) * 1e3 / (frames_ - 1); }
  long frames_ = 0;

 private:
  double until_;
  VideoCapture* capture_;
  Clocked::time_point first_;
  double firstProcessor_ = 0;
};

void BM_CaptureVsDraw(benchmark::State& state) {
  constexpr double kStart = 200, kUntil = 210;  // the tower and ghost: scene, overlays and fog
  const fs::path file = fs::temp_directory_path() / "quillon-bench-capture.mp4";
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Desktop desktop(DesktopOptions{.headless = true, .messageBoxes = false});
  DisplayCatalogue catalogue = OneDisplay({{width, height, 16}});
  AppOptions options = Headless(width, height);
  options.startSeconds = kStart;
  double draw = 0, capture = 0, drawProcessor = 0, captureProcessor = 0;
  for (auto _ : state) {
    FixedStepClock drawClock(60);
    FrameRate drawn(kUntil, nullptr);
    RunShow(desktop, drawClock, catalogue, options, &drawn);
    draw = drawn.PerSecond();
    drawProcessor = drawn.ProcessorMsPerFrame();

    CaptureSettings settings;
    settings.file = file.string();
    settings.start = kStart;
    settings.until = kUntil;
    settings.soundtrack = FindSoundtrack(ProgramFile());
    VideoCapture video(settings);
    std::string error;
    if (!video.Prepare(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    FixedStepClock captureClock(60);
    FrameRate captured(kUntil, &video);
    AppOptions drawing = options;  // as the program captures
    drawing.threads = CaptureDrawingThreads(options.threads);
    int status = RunShow(desktop, captureClock, catalogue, drawing, &captured);
    if (!video.Finish(status == 0, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    capture = captured.PerSecond();
    captureProcessor = captured.ProcessorMsPerFrame();
  }
  state.counters["draw_fps"] = draw;
  state.counters["capture_fps"] = capture;
  state.counters["capture_vs_draw"] = draw > 0 ? capture / draw : 0;
  // What a frame costs the machine: the bound of a capture is the cores over capture_cpu_ms.
  state.counters["draw_cpu_ms"] = drawProcessor;
  state.counters["capture_cpu_ms"] = captureProcessor;
  fs::remove(file);
}
BENCHMARK(BM_CaptureVsDraw)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
