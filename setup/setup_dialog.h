// The setup dialog: a modal window shown before anything else, where the user picks the driver,
// the 16-bit display mode, full screen or window, looping and the compatibility option, or quits.
// Drawn with Dear ImGui in an SDL window of its own, laid out like the original dialog, and driven
// by the mouse or the keyboard (SetupDialogState). Between inputs it waits, drawing nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "setup/setup_dialog_state.h"

struct DialogPicture {
  std::vector<uint8_t> rgb;  // rows of R, G, B
  int width = 0, height = 0;
};

class SetupDialog {
 public:
  // drivers: the render device's catalogue. picture: the title picture (may be empty).
  // preset: the initial choices (the command line's, else the dialog's defaults).
  SetupDialog(const DriverList& drivers, DialogPicture picture, const DialogPreset& preset = {});

  // Shows the dialog until Start (true, *choice set) or Quit / Escape / closing (false, *choice
  // untouched). Needs SDL's video; throws a MessageText when its window cannot be made.
  // onFrame (tests) is called before each turn, drawn or waited.
  bool Run(const std::string& caption, SetupChoice* choice, const std::function<void(int frame)>& onFrame = {});

  // Window-pixel centre of a control, for tests that click it: "Loop Demo", "&Start", ...
  static void ControlCentre(const std::string& text, int* x, int* y);

  const SetupDialogState& State() const { return state_; }

 private:
  void Draw(void* picture, bool* start, bool* quit);  // one ImGui frame of the dialog's controls
  void List(DialogControl control, const char* id, float x, float y, bool enabled);
  void CheckBox(DialogControl control, const char* label, bool* ticked);
  void Button(DialogControl control, const char* text, bool* pressed);

  SetupDialogState state_;
  DialogPicture picture_;
  std::string problem_;  // shown when Start cannot proceed
};
