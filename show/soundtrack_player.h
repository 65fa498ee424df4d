// The soundtrack player: the kit's player with a hidden window that receives its notifications,
// handled on the main thread by the main loop. The ready notification opens the soundtrack and
// starts it; requests go out through Send. Without the kit (version mismatch) or its player, every
// request is dropped and the show runs silently. Main thread only.
#pragma once
#include <cstdint>

#include "show/player_handlers.h"
#include "platform/audio/xaudio.h"
#include "platform/win/desktop.h"

class SoundtrackPlayer : public PlayerHandlers {
 public:
  // Checks the kit's version (a mismatch shows "Xaudio DLL API version mismatch" and leaves no
  // window and no player), creates the hidden window and the kit's player for it.
  SoundtrackPlayer(Desktop& desktop, HINSTANCE instance);
  // Destroys the hidden window, then deletes the kit's player.
  ~SoundtrackPlayer() override;
  SoundtrackPlayer(const SoundtrackPlayer&) = delete;
  SoundtrackPlayer& operator=(const SoundtrackPlayer&) = delete;

  // The kit's send call on the player (codes in platform/audio/player_messages.h); the result is
  // ignored, a null player drops the request.
  void Send(int code, int64_t value = 0, int64_t range = 0);
  void Send(int code, const char* text);

  // Ready: normal priority, open the file named in fileName, close the output on stop, play.
  void OnPlayerReady(const xaudio::Notification& notification) override;
  // Position: keeps the offset in lastPosition.
  void OnPosition(const xaudio::Notification& notification) override;
  // Duration: keeps the soundtrack's length (for the viewer's seek).
  void OnInputDuration(const xaudio::Notification& notification) override { durationMs = notification.value; }

  xaudio::Player* player = nullptr;   // null when the kit failed to set up
  HWND hiddenWindow = nullptr;        // receives the kit's notification messages
  HWND mainWindow = nullptr;          // the show's window, told by the start sequence
  char fileName[204] = {};            // the soundtrack's path, written by the start sequence
  int32_t lastPosition = 0;           // offset of the latest position notification
  int64_t durationMs = 0;             // the open soundtrack's length; 0 until known
  uint64_t notificationsHandled = 0;  // kit messages the hidden window has taken (ours: tests)

 private:
  Desktop& desktop_;
};

// Names of the hidden window and its class.
extern const char kHiddenWindowClass[];
extern const char kHiddenWindowTitle[];
