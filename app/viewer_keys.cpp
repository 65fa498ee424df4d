/*
 * Maps a key-down message to at most one viewer command. Anything else yields kNone, which tells
 * the caller to leave the key alone.
 */
#include "app/viewer_keys.h"

#include "platform/win/desktop.h"

ViewerKey ViewerKeyOf(UINT message, WPARAM key, LPARAM modifiers) {
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return {};
  // Alt shows either as a system key message or as a flag in the modifiers.
  bool alt = message == WM_SYSKEYDOWN || (modifiers & kKeyAlt) != 0;
  double jump = (modifiers & kKeyShift) ? 30.0 : 5.0;
  // With Alt held only Return counts, so Alt+F11 or Alt+Left gives no command.
  if (alt) return key == VK_RETURN ? ViewerKey{ViewerCommand::kFullScreen} : ViewerKey{};
  switch (key) {
    case VK_F11: return {ViewerCommand::kFullScreen};
    case VK_SPACE: return {ViewerCommand::kPause};
    case 'M': return {ViewerCommand::kMute};
    case VK_F12: return {ViewerCommand::kScreenshot};
    case VK_F1: return {ViewerCommand::kOverlay};
    case VK_RIGHT: return {ViewerCommand::kForward, jump};
    case VK_LEFT: return {ViewerCommand::kBack, jump};
    case VK_NEXT: return {ViewerCommand::kNextPart};
    case VK_PRIOR: return {ViewerCommand::kPreviousPart};
    case VK_HOME: return {ViewerCommand::kRestart};
    default: return {};
  }
}
