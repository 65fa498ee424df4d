// quillon: parses our options, opens the desktop (or runs headless), describes the machine to the
// 3D layer, and runs the show.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "shell/command_line.h"
#include "shell/frame_sequence.h"
#include "shell/entry.h"
#include "shell/progress_line.h"
#include "shell/screenshot_listener.h"
#include "shell/frame_time_chart.h"
#include "shell/show_benchmark.h"
#include "shell/stop_signals.h"
#include "shell/video_capture.h"
#include "shell/version.h"
#include "app/setup_choice.h"
#include "app/soundtrack_file.h"
#include "platform/clock/show_clock.h"
#include "platform/crt/message_text.h"
#include "platform/files/partial_file.h"
#include "platform/resources/resource_table.h"
#include "platform/d3d/display_catalogue.h"
#include "render/driver_list.h"

namespace {

// The step of a seek's replay: the --shot and --capture step; the whole show replays in under a second.
constexpr int kSeekStepsPerSecond = 60;

// The displays and device the 3D layer offers: SDL's displays (or the off-screen target), each
// also offering the size the command line asked for.
DisplayCatalogue DescribeMachine(const Desktop& desktop, const AppOptions& options) {
  DeviceSettings settings;
  settings.threads = options.threads;
  DisplayCatalogue catalogue = BuildDisplayCatalogue(desktop, settings);
  // Headless, any render size is a mode of the off-screen target.
  if (options.headless && options.modeWidth > 0)
    for (DisplayInfo& display : catalogue.displays) {
      display.modes.push_back(DisplayMode{options.modeWidth, options.modeHeight, 16});
      display.modes = SixteenBitModes(display.modes);
    }
  return catalogue;
}

// A --display or --mode the machine does not offer is a usage error: refused before any window.
int RefuseUnofferedChoice(const DisplayCatalogue& catalogue, const AppOptions& options) {
  std::string unoffered;
  try {
    DriverList drivers;
    drivers.Enumerate(catalogue);
    unoffered = UnofferedChoice(drivers, options);
  } catch (const MessageText&) {
    return 0;  // no driver at all: the show reports that itself
  }
  if (unoffered.empty()) return 0;
  std::fprintf(stderr, "quillon: %s\n", unoffered.c_str());
  return 2;
}

// Why a headless run drew nothing: its --start lies past the show's end, where the replay to it stopped.
std::string EndsBeforeStart(double lastShowTime, double start) {
  char why[96];
  std::snprintf(why, sizeof why, "the show ends at %.2f s, before --start %g", lastShowTime, start);
  return why;
}

int Shot(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options,
         const StopSignals& stop) {
  ProgressLine progress;
  ScreenshotListener shot(options.shots, stop.Flag(), &progress);
  auto begin = std::chrono::steady_clock::now();
  int status = RunShow(desktop, clock, catalogue, options, &shot);
  if (status != 0) {
    progress.Clear();
    return status;
  }
  if (!shot.Written()) {
    progress.Clear();
    std::string why =
        !shot.Error().empty() ? shot.Error() : "the show ended at " + std::to_string(shot.LastShowTime()) + " s";
    std::fprintf(stderr, "quillon: no screenshot written: %s\n", why.c_str());
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::string line;
  char part[64];
  for (const ScreenshotListener::Shot& taken : shot.Shots()) {
    std::snprintf(part, sizeof part, " (the frame at %.3f s)", taken.takenAt);
    line += (line.empty() ? "" : ", ") + taken.request.file + part;
  }
  std::snprintf(part, sizeof part, ", in %.2f s", seconds);
  line += part;
  progress.Finish(line);
  return 0;
}

int Capture(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options,
            const StopSignals& stop) {
  CaptureSettings settings;
  settings.file = options.captureFile;
  settings.fps = options.fixedStepFps;
  settings.start = options.startSeconds;
  settings.until = options.untilSeconds;
  settings.soundtrack = FindSoundtrack(ProgramFile());
  if (settings.soundtrack.empty()) settings.soundtrack = kSoundtrackFile;  // said missing by its own name
  settings.interrupted = stop.Flag();
  VideoCapture capture(settings);
  std::string error;
  if (!capture.Prepare(&error)) {
    std::fprintf(stderr, "quillon: %s\n", error.c_str());
    return 1;
  }
  AppOptions drawing = options;
  drawing.threads = CaptureDrawingThreads(options.threads);
  int status = RunShow(desktop, clock, catalogue, drawing, &capture);
  if (!capture.Finish(status == 0, &error)) {
    if (capture.Frames() == 0 && capture.LastShowTime() < options.startSeconds && !stop.Raised())
      error = EndsBeforeStart(capture.LastShowTime(), options.startSeconds);
    std::fprintf(stderr, "quillon: no video written: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Frames(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options,
           const StopSignals& stop) {
  FrameSequenceSettings settings;
  settings.folder = options.framesDir;
  settings.fps = options.fixedStepFps;
  settings.start = options.startSeconds;
  settings.until = options.untilSeconds;
  settings.interrupted = stop.Flag();
  settings.writers = options.threads;
  FrameSequence frames(settings);
  std::string error;
  if (!frames.Prepare(&error)) {
    std::fprintf(stderr, "quillon: %s\n", error.c_str());
    return 1;
  }
  int status = RunShow(desktop, clock, catalogue, options, &frames);
  frames.Finish();
  frames.RemoveUnusedFolder();
  if (!frames.Error().empty()) {
    std::fprintf(stderr, "quillon: frames stopped after %ld: %s\n", frames.Frames(), frames.Error().c_str());
    return 1;
  }
  if (frames.Frames() == 0 && frames.LastShowTime() < options.startSeconds) {
    std::fprintf(stderr, "quillon: no frames written: %s\n",
                 EndsBeforeStart(frames.LastShowTime(), options.startSeconds).c_str());
    return 1;
  }
  std::fprintf(stderr, "%s: %ld frames\n", options.framesDir.c_str(), frames.Frames());
  return status;
}

// Why a file cannot be written where it is named (tried as its writers begin: a partial file
// beside it), or an empty text when it can.
std::string CannotWrite(const std::string& file) {
  PartialFile probe(file);
  return probe.Made() ? "" : "cannot write " + file + ": " + probe.Why();
}

int Bench(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options,
          const StopSignals& stop) {
  // A file the results cannot go to is refused before the show is run for them.
  for (const std::string* file : {&options.benchFramesFile, &options.benchChartFile}) {
    std::string why = file->empty() ? "" : CannotWrite(*file);
    if (!why.empty()) {
      std::fprintf(stderr, "quillon: %s\n", why.c_str());
      return 1;
    }
  }
  ShowBenchmark bench(options.untilSeconds, stop.Flag());
  int status = RunShow(desktop, clock, catalogue, options, &bench);
  if (stop.Raised()) {
    std::fprintf(stderr, "quillon: benchmark interrupted\n");
    return 1;
  }
  if (!bench.Drawn() && bench.LastShowTime() < options.startSeconds) {
    std::fprintf(stderr, "quillon: nothing timed: %s\n",
                 EndsBeforeStart(bench.LastShowTime(), options.startSeconds).c_str());
    return 1;
  }
  if (bench.Times().Frames().empty() && status == 0) {
    std::fprintf(
        stderr,
        "quillon: nothing timed: one frame was drawn (at %.2f s), and a frame is timed from the one before it\n",
        bench.LastShowTime());
    return 1;
  }
  unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  bench.Report(stdout, threads);
  bool written = true;
  auto write = [&](const std::string& file, const std::string& error) {
    if (error.empty()) return;
    std::fprintf(stderr, "quillon: no %s written: %s\n", file.c_str(), error.c_str());
    written = false;
  };
  if (!options.benchFramesFile.empty()) write(options.benchFramesFile, bench.Times().WriteCsv(options.benchFramesFile));
  if (!options.benchChartFile.empty()) {
    char title[96];
    std::snprintf(title, sizeof title, "Frame times, %dx%d, %u threads, %d steps a second", bench.FrameWidth(),
                  bench.FrameHeight(), threads, options.fixedStepFps);
    write(options.benchChartFile, WriteFrameTimeChart(options.benchChartFile, bench.Times(), title));
  }
  return written ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine command = ParseCommandLine(argc, argv);
  if (command.exitStatus >= 0) {
    std::fprintf(stderr, "quillon: %s\n", command.error.c_str());
    return command.exitStatus;
  }
  if (command.help) {
    std::fputs(HelpText().c_str(), stdout);
    std::fputs(SoundtrackHelp(ProgramFile()).c_str(), stdout);
    return 0;
  }
  if (command.version) {
    std::printf("quillon %s\n", QuillonVersion());
    return 0;
  }
  if (command.resources) {
    ListResources(stdout, ProgramResources());
    return 0;
  }
  const AppOptions& options = command.options;
  Desktop desktop(DesktopOptions{.headless = options.headless});
  if (!desktop.HasDisplay() && !options.headless) {
    std::fprintf(stderr,
                 "quillon: no display (%s); use --capture FILE.mp4 or --shot SECONDS FILE.png to render without one.\n",
                 desktop.NoDisplayReason().c_str());
    return 1;
  }
  // Headless runs step; on a display the viewer's clock follows real time (or the step asked for)
  // and can pause and replay for a seek.
  RealClock realTime;
  std::unique_ptr<Clock> clock;
  if (options.headless)
    clock = std::make_unique<FixedStepClock>(options.fixedStepFps);
  else if (options.fixedStepFps > 0)
    clock = std::make_unique<ShowClock>(nullptr, options.fixedStepFps);
  else
    clock = std::make_unique<ShowClock>(&realTime, kSeekStepsPerSecond);
  DisplayCatalogue catalogue = DescribeMachine(desktop, options);
  if (int status = RefuseUnofferedChoice(catalogue, options)) return status;
  if (!options.headless) return RunShow(desktop, *clock, catalogue, options);
  StopSignals stop;
  if (!options.shots.empty()) return Shot(desktop, *clock, catalogue, options, stop);
  if (!options.captureFile.empty()) return Capture(desktop, *clock, catalogue, options, stop);
  if (!options.framesDir.empty()) return Frames(desktop, *clock, catalogue, options, stop);
  if (options.bench) return Bench(desktop, *clock, catalogue, options, stop);
  return RunShow(desktop, *clock, catalogue, options);
}
