// The setup dialog: a modal window shown before anything else, where the user picks the driver,
// the 16-bit display mode, full screen or window, looping and the compatibility option, or quits.
// Drawn with Dear ImGui in an SDL window of its own, laid out like the original dialog.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/setup_lists.h"

struct DialogPicture {
  std::vector<uint8_t> rgb;  // rows of R, G, B
  int width = 0, height = 0;
};

class SetupDialog {
 public:
  // drivers: the render device's catalogue. picture: the title picture (may be empty).
  SetupDialog(const DriverList& drivers, DialogPicture picture);

  // Shows the dialog until Start (true, *choice set) or Quit / Escape / closing (false, *choice
  // untouched). Needs SDL's video; throws a MessageText when its window cannot be made.
  // onFrame (tests) is called before each drawn frame.
  bool Run(const std::string& caption, SetupChoice* choice, const std::function<void(int frame)>& onFrame = {});

  // Window-pixel centre of a control, for tests that click it: "Loop Demo", "&Start", ...
  static void ControlCentre(const std::string& text, int* x, int* y);

 private:
  SetupLists lists_;
  DialogPicture picture_;
  bool fullScreen_ = true, loop_ = false, fixVoodoo_ = false;
  std::string problem_;  // shown when Start cannot proceed
};
