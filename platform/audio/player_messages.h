// The playback kit's vocabulary: the control requests a player takes, the notifications it
// gives back, and how a notification travels as a window message (0x9000 + code, its two
// arguments in wParam and lParam) so that any thread can post it to the main thread's queue.
#pragma once
#include <cstdint>

#include "platform/types/win_types.h"

namespace xaudio {

// Control requests (code, arguments).
enum Request : int {
  kPlay = 3,       // -: opens the input (the last named file) and the output if needed, plays on
  kPause = 4,      // -: stops the output, keeps the position
  kStop = 5,       // -: stops the output, back to position 0
  kSeek = 6,       // offset, range: to the fraction offset / range of the stream (0 <= offset <= range)
  kOpenInput = 7,  // file name: the MP3 file to play
  kSetMode = 29,   // flags (kModeCloseOutputOnStop)
};
// Mode flag: close the sound device whenever the player stops (a stop request or the end of the
// stream); a pause keeps it open.
constexpr int64_t kModeCloseOutputOnStop = 1;

// Notifications (code, arguments). The kit's codes run from 64 to 106; those not listed here are
// never posted by this kit.
enum NotificationCode : int {
  kNotifyReady = 64,        // -: the player is set up and takes requests
  kNotifyState = 65,        // player state (PlayerState)
  kNotifyRefused = 66,      // the refused request's code: nothing open to apply it to, or a bad argument
  kNotifyInputState = 67,   // 1 open, 0 closed
  kNotifyOutputState = 68,  // 1 open, 0 closed
  kNotifyDuration = 70,     // the input's length in milliseconds
  kNotifyPosition = 76,     // offset, range: the played fraction of the stream
  kNotifyError = 91,        // ErrorKind: the input or the output failed; the player goes on silently
};
constexpr int kFirstNotificationCode = 64;
constexpr int kLastNotificationCode = 106;

enum PlayerState : int { kStopped = 0, kPlaying = 1, kPaused = 2, kEndOfStream = 3 };
enum ErrorKind : int { kInputFailed = 1, kOutputFailed = 2, kDecodeFailed = 3 };

struct Notification {
  int code = 0;       // kFirstNotificationCode .. kLastNotificationCode
  int64_t value = 0;  // first argument (offset, state, length, request code...)
  int64_t range = 0;  // second argument (the position's range); 0 when the code has one argument
};

// Message id base: a notification with code c arrives as window message kMessageBase + c.
constexpr UINT kMessageBase = 0x9000;

}  // namespace xaudio
