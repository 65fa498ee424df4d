// The viewer's keys: which key press asks for which comfort (pause, seek, screenshot...). The show
// itself knows only Escape; every key named here is taken before the show sees it.
#pragma once
#include "platform/types/win_types.h"

enum class ViewerCommand {
  kNone,
  kFullScreen,    // Alt+Enter, F11
  kPause,         // Space
  kMute,          // M
  kScreenshot,    // F12
  kOverlay,       // F1
  kForward,       // Right: 5 s, with Shift 30 s
  kBack,          // Left: 5 s, with Shift 30 s
  kNextPart,      // Page Down
  kPreviousPart,  // Page Up
  kRestart,       // Home
};

struct ViewerKey {
  ViewerCommand command = ViewerCommand::kNone;
  double seconds = 0;  // the jump of kForward / kBack
};

// message: WM_KEYDOWN or WM_SYSKEYDOWN; key: the virtual key; modifiers: the message's lParam.
ViewerKey ViewerKeyOf(UINT message, WPARAM key, LPARAM modifiers);
