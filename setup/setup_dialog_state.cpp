/*
 * Turns key presses into changes of the dialog's lists, check boxes and focus, and reports when
 * one of them means start or quit. Key is the entry: it tries the Alt shortcuts first, then a
 * dropped-down list, then the focused control. Only the focused list can be dropped down, so one
 * flag and one highlight serve all three. Their items and selections live in SetupLists and are
 * reached by control through ItemCount, Selected and Select.
 */
#include "setup/setup_dialog_state.h"

#include <algorithm>

namespace {

constexpr DialogControl kTabOrder[] = {
    DialogControl::kDriver,    DialogControl::kDevice, DialogControl::kResolution, DialogControl::kFullScreen,
    DialogControl::kFixVoodoo, DialogControl::kLoop,   DialogControl::kStart,      DialogControl::kQuit};
constexpr int kControls = static_cast<int>(sizeof kTabOrder / sizeof kTabOrder[0]);

}  // namespace

SetupDialogState::SetupDialogState(const DriverList& drivers, const DialogPreset& preset)
    : fullScreen(preset.fullScreen), loop(preset.loop), fixVoodoo(preset.fixVoodoo), lists_(drivers) {
  // The driver goes first, because selecting one refills the mode list searched below. Index 0
  // needs no call: the lists start on it.
  if (preset.driver > 0 && preset.driver < static_cast<int>(lists_.Drivers().size()))
    lists_.SelectDriver(preset.driver);
  // Width 0 skips the loop and keeps the mode the lists chose. Of several modes of the same size
  // the last one wins.
  for (size_t i = 0; preset.modeWidth > 0 && i < lists_.Modes().size(); ++i) {
    const ModeInfo* m = lists_.Modes()[i].data;
    if (m->width == preset.modeWidth && m->height == preset.modeHeight) lists_.SelectMode(static_cast<int>(i));
  }
}

bool SetupDialogState::IsList(DialogControl control) {
  return control == DialogControl::kDriver || control == DialogControl::kDevice ||
         control == DialogControl::kResolution;
}

int SetupDialogState::ItemCount(DialogControl list) const {
  switch (list) {
    case DialogControl::kDriver: return static_cast<int>(lists_.Drivers().size());
    case DialogControl::kDevice: return static_cast<int>(lists_.Devices().size());
    case DialogControl::kResolution: return static_cast<int>(lists_.Modes().size());
    default: return 0;
  }
}

int SetupDialogState::Selected(DialogControl list) const {
  switch (list) {
    case DialogControl::kDriver: return lists_.SelectedDriver();
    case DialogControl::kDevice: return lists_.SelectedDevice();
    case DialogControl::kResolution: return lists_.SelectedMode();
    default: return -1;
  }
}

void SetupDialogState::Select(DialogControl list, int index) {
  // Selecting the current item again does nothing; for a driver it would refill the lists and lose
  // the chosen mode.
  if (index < 0 || index >= ItemCount(list) || index == Selected(list)) return;
  if (list == DialogControl::kDriver) lists_.SelectDriver(index);
  if (list == DialogControl::kDevice) lists_.SelectDevice(index);
  if (list == DialogControl::kResolution) lists_.SelectMode(index);
}

void SetupDialogState::OpenList() {
  if (!IsList(focus_) || !Enabled(focus_)) return;
  open_ = true;
  highlighted_ = Selected(focus_);
}

void SetupDialogState::CloseList(bool choose) {
  // The highlight is used before it is reset. An empty list opens with highlight -1, which Select
  // refuses.
  if (open_ && choose) Select(focus_, highlighted_);
  open_ = false;
  highlighted_ = -1;
}

void SetupDialogState::MoveFocus(int step) {
  int at = static_cast<int>(std::find(std::begin(kTabOrder), std::end(kTabOrder), focus_) - std::begin(kTabOrder));
  // Adding kControls keeps the remainder from going negative: from the driver list, index 0,
  // Shift+Tab gives (0 - 1 + 8) % 8 = 7, the Quit button. Tab gives 1, the disabled device list,
  // so the loop goes on to 2.
  do at = (at + step + kControls) % kControls;
  while (!Enabled(kTabOrder[at]));
  focus_ = kTabOrder[at];
}

DialogOutcome SetupDialogState::Press(DialogControl control) {
  switch (control) {
    case DialogControl::kFullScreen: fullScreen = !fullScreen; break;
    case DialogControl::kFixVoodoo: fixVoodoo = !fixVoodoo; break;
    case DialogControl::kLoop: loop = !loop; break;
    case DialogControl::kStart: return DialogOutcome::kStart;
    case DialogControl::kQuit: return DialogOutcome::kQuit;
    default: OpenList(); break;
  }
  return DialogOutcome::kNone;
}

DialogOutcome SetupDialogState::Key(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0, shift = (modifiers & KMOD_SHIFT) != 0;
  if (alt && (key == SDLK_s || key == SDLK_q)) {  // "&Start", "&Quit"
    CloseList(false);
    return key == SDLK_s ? DialogOutcome::kStart : DialogOutcome::kQuit;
  }
  // An open list takes the key whole: Enter and Escape only close it and neither start nor quit.
  if (open_) {
    if (alt && (key == SDLK_UP || key == SDLK_DOWN)) key = SDLK_RETURN;  // Alt+arrow closes it as it opened it
    const int count = ItemCount(focus_);
    switch (key) {
      case SDLK_UP: highlighted_ = std::max(0, highlighted_ - 1); break;
      case SDLK_DOWN: highlighted_ = std::min(count - 1, highlighted_ + 1); break;
      case SDLK_HOME: highlighted_ = count > 0 ? 0 : -1; break;
      case SDLK_END: highlighted_ = count - 1; break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: CloseList(true); break;
      case SDLK_ESCAPE: CloseList(false); break;
      case SDLK_TAB:
        // CloseList selects in the focused list, so it must run before the focus moves.
        CloseList(true);
        MoveFocus(shift ? -1 : 1);
        break;
      default: break;
    }
    return DialogOutcome::kNone;
  }
  switch (key) {
    case SDLK_TAB: MoveFocus(shift ? -1 : 1); break;
    case SDLK_SPACE: return Press(focus_);
    case SDLK_F4: OpenList(); break;
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_HOME:
    case SDLK_END:
      if (!IsList(focus_)) break;
      if (alt) {
        OpenList();
      } else {
        const int count = ItemCount(focus_), at = Selected(focus_);
        int to = key == SDLK_UP ? at - 1 : key == SDLK_DOWN ? at + 1 : key == SDLK_HOME ? 0 : count - 1;
        // On an empty list End asks for -1; the inner max keeps clamp's upper bound from falling
        // below its lower one, and Select then refuses index 0.
        Select(focus_, std::clamp(to, 0, std::max(0, count - 1)));
      }
      break;
    case SDLK_RETURN:
    // Enter starts from a list or check box too, not just from the Start button.
    case SDLK_KP_ENTER: return focus_ == DialogControl::kQuit ? DialogOutcome::kQuit : DialogOutcome::kStart;
    case SDLK_ESCAPE: return DialogOutcome::kQuit;
    default: break;
  }
  return DialogOutcome::kNone;
}
