// The setup dialog's state apart from any drawing: its lists and check boxes, which control has
// the focus, which list is dropped down, and what each key does to them, as a Windows dialog
// has it (Tab order, Space, the arrows, Alt+Down, Enter, Escape and the Alt shortcuts).
#pragma once
#include <SDL_keycode.h>

#include "setup/setup_lists.h"

// The controls that take the focus, in Tab order.
enum class DialogControl { kDriver, kDevice, kResolution, kFullScreen, kFixVoodoo, kLoop, kStart, kQuit };

// What the dialog starts with; the defaults are the dialog's own.
struct DialogPreset {
  bool fullScreen = true, loop = false, fixVoodoo = false;
  int driver = 0;                     // index in the driver list
  int modeWidth = 0, modeHeight = 0;  // pixels; 0: the 640 x 480 mode, else the first
};

// What a key asks of the dialog as a whole.
enum class DialogOutcome { kNone, kStart, kQuit };

class SetupDialogState {
 public:
  // Fills the lists, then applies the preset (a driver or mode the lists do not hold is ignored).
  SetupDialogState(const DriverList& drivers, const DialogPreset& preset);

  // One key press (SDL's key and modifiers). Keys go to a dropped-down list while one is.
  DialogOutcome Key(SDL_Keycode key, Uint16 modifiers);

  SetupLists& Lists() { return lists_; }
  const SetupLists& Lists() const { return lists_; }
  DialogControl Focus() const { return focus_; }
  void SetFocus(DialogControl control) { focus_ = control; }
  // The Device list stays disabled: it never takes the focus.
  static bool Enabled(DialogControl control) { return control != DialogControl::kDevice; }

  // The dropped-down list, if any, and its highlighted item (chosen by Enter, dropped by Escape).
  bool ListOpen(DialogControl list) const { return open_ && focus_ == list; }
  bool AnyListOpen() const { return open_; }
  int Highlighted() const { return highlighted_; }
  // Drops the focused list down (when it is one) with its selected item highlighted.
  void OpenList();
  // Closes the dropped-down list; choose: the highlighted item becomes the list's selection.
  void CloseList(bool choose);

  // The list controls' items and selection by control.
  static bool IsList(DialogControl control);
  int ItemCount(DialogControl list) const;
  int Selected(DialogControl list) const;
  void Select(DialogControl list, int index);

  bool fullScreen = true, loop = false, fixVoodoo = false;

 private:
  void MoveFocus(int step);                    // +1 Tab, -1 Shift+Tab, skipping disabled controls
  DialogOutcome Press(DialogControl control);  // Space on the focused control

  SetupLists lists_;
  DialogControl focus_ = DialogControl::kDriver;
  bool open_ = false;
  int highlighted_ = -1;
};
