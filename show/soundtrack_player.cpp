// The player wrapper's set-up, its hidden window's procedure and the program's two handlers.
#include "show/soundtrack_player.h"

const char kHiddenWindowClass[] = "Xaudio Hidden Window Class";
const char kHiddenWindowTitle[] = "Xaudio Hidden Window";

namespace {

// The kit's notifications, decoded and dispatched; anything else gets the default processing.
LRESULT CALLBACK_HiddenWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until the constructor stores the object, so messages sent while the window is being
  // created get the default processing. It must be tested before self->player is read.
  auto* self = static_cast<SoundtrackPlayer*>(hwnd->userData);
  xaudio::Notification notification;
  if (self == nullptr || message < xaudio::kMessageBase ||
      xaudio::DecodeNotification(self->player, message, wParam, lParam, &notification) != xaudio::kOk)
    return DefWindowProc(hwnd, message, wParam, lParam);
  // Counted before the dispatch, so a handler sees its own notification included; codes without a
  // handler count too.
  ++self->notificationsHandled;
  self->Dispatch(notification);
  return 0;
}

}  // namespace

SoundtrackPlayer::SoundtrackPlayer(Desktop& desktop, HINSTANCE instance) : desktop_(desktop) {
  uint32_t version = xaudio::GetApiVersion(xaudio::kPlayerApi);
  // Compares bits 16-23 with 3 and bits 8-15 with 2 and ignores the lowest byte: 0x030207 passes,
  // 0x030300 does not.
  if (((version >> 16) & 0xFF) != 3 || ((version >> 8) & 0xFF) != 2) {
    desktop_.MessageBox(nullptr, "Xaudio DLL API version mismatch", "Xaudio Error",
                        MB_TOPMOST | MB_SETFOREGROUND | MB_ICONERROR);
    return;
  }
  WNDCLASS windowClass;
  windowClass.style = 0;
  windowClass.lpfnWndProc = CALLBACK_HiddenWindow;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kHiddenWindowClass;
  desktop_.RegisterClass(windowClass);
  // A message-only window: ours never has anything on the screen.
  hiddenWindow = desktop_.CreateWindowEx(0, kHiddenWindowClass, kHiddenWindowTitle, 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, instance, nullptr);
  if (hiddenWindow == nullptr) return;
  // Set before the player is created, so that its notifications find this object.
  hiddenWindow->userData = this;
  // A null player after a failure tells the destructor there is nothing to delete.
  if (xaudio::CreatePlayer(&player, &hiddenWindow) != xaudio::kOk) player = nullptr;
}

SoundtrackPlayer::~SoundtrackPlayer() {
  if (hiddenWindow) {
    desktop_.DestroyWindow(hiddenWindow);
    hiddenWindow->userData = nullptr;
  }
  if (player) xaudio::DeletePlayer(player);
}

void SoundtrackPlayer::Send(int code, int64_t value, int64_t range) { xaudio::SendControl(player, code, value, range); }

// The text goes into a std::string, so it must not be null.
void SoundtrackPlayer::Send(int code, const char* text) { xaudio::SendControl(player, code, std::string(text)); }

// Handler 1, reached through Dispatch for code 64. The file name must be set by then, as the input
// is opened here before play is requested.
void SoundtrackPlayer::OnPlayerReady(const xaudio::Notification&) {
  xaudio::SetPlayerPriority(player, 2);
  Send(xaudio::kOpenInput, fileName);
  Send(xaudio::kSetMode, xaudio::kModeCloseOutputOnStop);
  Send(xaudio::kPlay);
}

void SoundtrackPlayer::OnPosition(const xaudio::Notification& notification) {
  // Each notification overwrites the last one, and the value is narrowed to 32 bits.
  lastPosition = static_cast<int32_t>(notification.value);
}
