// What the command line chose: the setup dialog's choices made ahead (or not), and our own
// run modes. With no options the program is the plain show: dialog, then play.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/win/frame_presenter.h"

// One --shot: the first frame drawn at or after a show time, written as a PNG.
struct ShotRequest {
  double showSeconds = 0;  // >= 0
  std::string file;
};

struct AppOptions {
  // Choices of the setup dialog. noSetup starts with these (or the dialog's defaults) unasked.
  bool noSetup = false;
  std::optional<bool> fullScreen;     // unset: the dialog's default (ticked)
  int modeWidth = 0, modeHeight = 0;  // pixels; 0 = the dialog's default mode
  bool loop = false;
  bool fixVoodoo = false;
  int display = 0;  // driver index

  // Our run modes.
  bool headless = false;           // never open a display
  int fixedStepFps = 0;            // > 0: the fixed-step clock at this rate instead of the real clock
  unsigned threads = 0;            // rasterizer workers; 0 = one per core
  std::vector<ShotRequest> shots;  // --shot, as given: all taken in one pass, then the show stops
  std::string captureFile;         // non-empty: capture the show to this video file
  std::string framesDir;           // non-empty: capture the show as numbered PNG frames in this folder
  double untilSeconds = -1;        // >= 0: end a capture or benchmark at this show time
  bool bench = false;              // play the whole show headless and report frame times per part
  std::string benchFramesFile;     // non-empty: the benchmark writes every frame's time to this CSV file
  std::string benchChartFile;      // non-empty: the benchmark draws its frame-time chart into this PNG file

  // The viewer's comforts.
  bool noAudio = false;     // no soundtrack at all
  double startSeconds = 0;  // > 0: begin at this show time, replayed as a seek is
  FrameScaling scaling = FrameScaling::kFit;
  int vsync = -1;           // -1: unset (always); 0: never; 1: always
  bool modeSwitch = false;  // full screen switches the display's mode (else the desktop's own)
};
