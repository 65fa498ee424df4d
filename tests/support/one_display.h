// The machine most tests and benchmarks run the show on: one display offering the given 16-bit
// modes (640 x 480 unless told), and the options of a show started without the setup dialog in a
// window of one of those sizes.
#pragma once
#include <vector>

#include "app/app_options.h"
#include "platform/d3d/ddraw.h"

inline DisplayCatalogue OneDisplay(std::vector<DisplayMode> modes = {{640, 480, 16}}) {
  DisplayCatalogue catalogue;
  DisplayInfo display;
  display.description = "test display";
  display.modes = std::move(modes);
  catalogue.displays.push_back(display);
  return catalogue;
}

// No dialog, windowed, width x height pixels (a mode OneDisplay was given); with the soundtrack
// unless the caller turns noAudio on.
inline AppOptions WindowedShow(int width, int height) {
  AppOptions options;
  options.noSetup = true;
  options.fullScreen = false;
  options.modeWidth = width;
  options.modeHeight = height;
  return options;
}
